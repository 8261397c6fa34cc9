#pragma once
// Keyword help of a language: its help entry names either a file to open or a
// command line with "%K" where the keyword goes. The decision and the command's
// argument list are worked out here, without starting anything, so that no
// keyword can ever be read as shell syntax.

#include <functional>
#include <string>
#include <vector>

namespace tarvel {

// Longest help entry after expansion; a longer one is refused, never cut.
inline constexpr std::size_t kMaxHelpEntryLength = 4096;

// Replaces every %NAME% whose variable is set with its value (lookup returns
// false for an unset one). Unset names, a lone "%" and "%%" stay as written.
std::string ExpandEnvironmentReferences(const std::string &text,
                                        const std::function<bool(const std::string &, std::string &)> &lookup);
// The lookup of the process environment.
bool LookupEnvironment(const std::string &name, std::string &value);

// Splits a command line into arguments: blanks separate them; double and
// single quotes group blanks into one argument and are removed; outside
// single quotes a backslash takes the next character literally. False, with
// a reason, for an unterminated quote or a trailing backslash.
bool SplitCommandLine(const std::string &commandLine, std::vector<std::string> &arguments, std::string &error);

// Replaces the first "%K" (exact case) of the first argument that holds one
// with the keyword; the keyword stays part of that single argument. False when
// no argument holds "%K".
bool SubstituteKeyword(std::vector<std::string> &arguments, const std::string &keyword);

struct TKeywordHelpAction {
    enum class Kind { None, OpenFile, StartProgram, Error };
    Kind What = Kind::None;
    std::string File;                   // OpenFile: the existing file
    std::string Program;                // StartProgram: the first argument
    std::vector<std::string> Arguments; // StartProgram: the rest, keyword in place
    std::string Message;                // Error: what went wrong
};

// What keyword help does for a help entry and a keyword: nothing for an empty
// entry; open the file it names once expanded; else run it as a command.
TKeywordHelpAction PlanKeywordHelp(const std::string &helpEntry, const std::string &keyword,
                                   const std::function<bool(const std::string &, std::string &)> &lookup,
                                   const std::function<bool(const std::string &)> &isFile);

} // namespace tarvel

/*
 * Turns a language's help entry into a TKeywordHelpAction without running anything.
 * PlanKeywordHelp expands %NAME% references through the given lookup, refuses an over-long result,
 * and checks with isFile whether the whole text names a file. Otherwise it splits the text into
 * arguments with shell-like quoting and places the keyword into an argument after the program. The
 * keyword goes in only after splitting, so its blanks or quotes can never form new arguments.
 */
#include "settings/KeywordHelp.h"

#include <cstdlib>

namespace tarvel {

namespace {

// Two characters, sizeof minus the terminating zero, are replaced by the keyword.
const char kKeywordMark[] = "%K";

// These four characters separate arguments outside quotes.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

// Each reference is the text between a "%" and the next "%". An empty name or an unset variable
// keeps the text up to the second "%", and the search resumes there.
std::string ExpandEnvironmentReferences(const std::string &text,
                                        const std::function<bool(const std::string &, std::string &)> &lookup)
{
    std::string result;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t open = text.find('%', pos);
        if (open == std::string::npos)
            break;
        const std::size_t close = text.find('%', open + 1);
        if (close == std::string::npos)
            break;
        const std::string name = text.substr(open + 1, close - open - 1);
        std::string value;
        if (!name.empty() && lookup(name, value)) {
            result.append(text, pos, open - pos);
            result += value;
            pos = close + 1;
        } else {
            // Not a known variable: keep the first "%" and look again from the
            // second, which may open the next reference ("50%%HOME%").
            result.append(text, pos, close - pos);
            pos = close;
        }
    }
    // Whatever follows the last expanded reference or an unmatched "%" is copied unchanged.
    result.append(text, pos, std::string::npos);
    return result;
}

bool LookupEnvironment(const std::string &name, std::string &value)
{
    const char *found = std::getenv(name.c_str());
    if (!found)
        return false;
    value = found;
    return true;
}

bool SplitCommandLine(const std::string &commandLine, std::vector<std::string> &arguments, std::string &error)
{
    arguments.clear();
    std::string current;
    bool inArgument = false;
    char quote = 0;
    for (std::size_t i = 0; i < commandLine.size(); ++i) {
        const char c = commandLine[i];
        if (quote == '\'') {
            if (c == '\'')
                quote = 0;
            else
                current += c;
            continue;
        }
        if (c == '\\') {
            if (i + 1 >= commandLine.size()) {
                error = "the command line ends with a backslash";
                return false;
            }
            current += commandLine[++i];
            inArgument = true;
            continue;
        }
        if (quote == '"') {
            if (c == '"')
                quote = 0;
            else
                current += c;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
            inArgument = true; // "" is an empty argument
        } else if (IsBlank(c)) {
            // A run of blanks adds nothing, and only text or a pair of quotes marks an argument as
            // started.
            if (inArgument)
                arguments.push_back(std::move(current));
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (quote) {
        error = std::string("a ") + quote + " quote is not closed";
        return false;
    }
    if (inArgument)
        arguments.push_back(std::move(current));
    return true;
}

bool SubstituteKeyword(std::vector<std::string> &arguments, const std::string &keyword)
{
    for (std::string &argument : arguments) {
        const std::size_t at = argument.find(kKeywordMark);
        if (at != std::string::npos) {
            argument.replace(at, sizeof(kKeywordMark) - 1, keyword);
            return true;
        }
    }
    return false;
}

// The steps run in this order: an empty entry gives None, then the text is expanded, checked for
// length, tried as a file, split, and finally checked for a program.
TKeywordHelpAction PlanKeywordHelp(const std::string &helpEntry, const std::string &keyword,
                                   const std::function<bool(const std::string &, std::string &)> &lookup,
                                   const std::function<bool(const std::string &)> &isFile)
{
    using Kind = TKeywordHelpAction::Kind;
    TKeywordHelpAction action;
    if (helpEntry.empty())
        return action;
    const std::string expanded = ExpandEnvironmentReferences(helpEntry, lookup);
    if (expanded.size() > kMaxHelpEntryLength) {
        action.What = Kind::Error;
        action.Message = "The help entry is longer than " + std::to_string(kMaxHelpEntryLength) + " characters.";
        return action;
    }
    // The whole expanded entry is tried as a file before any splitting, so a path with blanks
    // opens as a file.
    if (isFile(expanded)) {
        action.What = Kind::OpenFile;
        action.File = expanded;
        return action;
    }
    std::vector<std::string> arguments;
    std::string error;
    if (!SplitCommandLine(expanded, arguments, error)) {
        action.What = Kind::Error;
        action.Message = "Cannot run the help command " + expanded + ": " + error + ".";
        return action;
    }
    // For example, "" alone or "" x splits into a first argument that is empty.
    if (arguments.empty() || arguments.front().empty()) {
        action.What = Kind::Error;
        action.Message = "The help command " + expanded + " names no program.";
        return action;
    }
    // The keyword goes into the arguments only: it must never choose the program.
    action.What = Kind::StartProgram;
    action.Program = arguments.front();
    action.Arguments.assign(arguments.begin() + 1, arguments.end());
    // When no argument holds "%K", the program runs with its arguments as written, without the
    // keyword.
    SubstituteKeyword(action.Arguments, keyword);
    return action;
}

} // namespace tarvel

#pragma once
// The regular-expression engine: PCRE2 on the UTF-8 bytes in place, JIT
// compiled, tolerant of invalid sequences in the text. "^" and "$" match at
// line breaks (LF, CR or CR LF); \w, \d and \b follow Unicode properties.
//
// Replacement syntax: $0 to $9 and ${number} or ${name} substitute a group
// (an unset group gives nothing), $$ is a dollar sign; \n, \t and \\ are a
// line feed, a tab and a backslash. Anything else is copied as typed.

#include "search/SearchEngine.h"

#include <memory>
#include <vector>

namespace tarvel {

class TEditRegexSearch : public TSearchEngine {
public:
    TEditRegexSearch();
    ~TEditRegexSearch() override;

    bool Compile(std::string_view pattern, bool matchCase, std::string &error) override;
    bool SetReplacement(std::string_view replacement, std::string &error) override;
    void AppendReplacement(std::string_view text, const TSearchMatch &m, std::string &out) override;
    bool ReplacementKeepsMatch(std::string_view text, const TSearchMatch &m) override;

    int GroupCount() const;

protected:
    TMatchResult MatchFrom(std::string_view text, std::size_t from, TSearchMatch &m) override;

private:
    struct Impl;
    struct Piece {
        std::string Literal;
        int Group = -1; // -1: the literal
    };
    // Makes the match data hold m's groups, matching again when the last
    // search ended elsewhere.
    bool groupsFor(std::string_view text, const TSearchMatch &m);
    TMatchResult run(std::string_view text, std::size_t from, bool anchored);

    std::unique_ptr<Impl> d;
    std::vector<Piece> fPieces;
};

} // namespace tarvel

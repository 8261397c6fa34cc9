#pragma once
// The plain engine: the search text is looked for as it stands, the
// replacement inserted as typed.

#include "search/SearchEngine.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tarvel {

class TEditSearch : public TSearchEngine {
public:
    bool Compile(std::string_view pattern, bool matchCase, std::string &error) override;
    bool SetReplacement(std::string_view replacement, std::string &error) override;
    void AppendReplacement(std::string_view text, const TSearchMatch &m, std::string &out) override;
    bool ReplacementKeepsMatch(std::string_view text, const TSearchMatch &m) override;

protected:
    TMatchResult MatchFrom(std::string_view text, std::size_t from, TSearchMatch &m) override;

private:
    // Case-insensitive: the text's characters are folded one by one and
    // compared with the folded pattern, so nothing is copied.
    bool foldedMatchAt(std::string_view text, std::size_t pos, std::size_t &end) const;

    std::string fPattern;
    std::string fReplacement;
    bool fMatchCase = true;
    std::vector<char32_t> fFolded;
    // Where a match can begin: an ASCII case variant of the pattern's first
    // character, or the first two bytes of a longer one. Checking two bytes
    // keeps every other Cyrillic letter from being a candidate.
    std::array<bool, 256> fAsciiStarts{};
    std::vector<bool> fPairStarts;
};

} // namespace tarvel

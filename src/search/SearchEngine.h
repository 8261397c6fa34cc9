#pragma once
// Searching the document's UTF-8 bytes in place. An engine finds raw matches;
// the base class adds what every engine shares: the whole-word rule, the
// scope limits, the step after an empty match and the backward walk.

#include <cstddef>
#include <string>
#include <string_view>

namespace tarvel {

struct TSearchMatch {
    std::size_t Start = 0;
    std::size_t End = 0;
    bool Empty() const { return Start == End; }
};

enum class TMatchResult { NotFound, Found, Failed };

// The byte offset one character after pos: a whole UTF-8 sequence, one byte
// of an invalid one, and CR LF as a unit so that an empty match between the
// two cannot happen.
std::size_t NextCharPos(std::string_view text, std::size_t pos);
// Where the search goes on after m: its end, or one character further when
// it was empty, so that a pattern like "^" or "x*" cannot match twice in one
// place.
std::size_t PosAfterMatch(std::string_view text, const TSearchMatch &m);
// A word is a run of letters, digits and underscore by Unicode property.
bool IsWordChar(char32_t c);
// Whether [start, end) begins and ends on word boundaries: no word goes on
// across either edge.
bool IsWholeWord(std::string_view text, std::size_t start, std::size_t end);

class TSearchEngine {
public:
    virtual ~TSearchEngine() = default;

    // Prepares the pattern; false with a message for the user when it cannot
    // be searched for. An empty pattern is refused.
    virtual bool Compile(std::string_view pattern, bool matchCase, std::string &error) = 0;
    // Prepares the replacement text for the compiled pattern.
    virtual bool SetReplacement(std::string_view replacement, std::string &error) = 0;
    // Appends the replacement of m (a match this engine found in text).
    virtual void AppendReplacement(std::string_view text, const TSearchMatch &m, std::string &out) = 0;
    // Whether replacing m would leave the text as it is, so the run may skip
    // it without asking.
    virtual bool ReplacementKeepsMatch(std::string_view text, const TSearchMatch &m) = 0;

    // Why the last search failed (TMatchResult::Failed).
    const std::string &LastError() const { return fError; }

    void SetWholeWord(bool value) { fWholeWord = value; }
    bool WholeWord() const { return fWholeWord; }

    // The first match that starts at or after from and ends at or before
    // limit. from must lie on a character boundary.
    TMatchResult FindForward(std::string_view text, std::size_t from, std::size_t limit, TSearchMatch &m);
    // The match that starts last at or after low (and at or before
    // maxStart) and ends at or before high.
    TMatchResult FindBackward(std::string_view text, std::size_t low, std::size_t high, TSearchMatch &m,
                              std::size_t maxStart = std::string_view::npos);

protected:
    // The leftmost match starting at or after from, no rule applied.
    virtual TMatchResult MatchFrom(std::string_view text, std::size_t from, TSearchMatch &m) = 0;
    TMatchResult fail(std::string message);

    std::string fError;

private:
    bool fWholeWord = false;
};

} // namespace tarvel

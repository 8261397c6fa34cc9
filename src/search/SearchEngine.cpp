#include "search/SearchEngine.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>

namespace tarvel {

namespace {

// The first backward window; it doubles until a match turns up, so a match
// near the caret is found without scanning the text before it.
constexpr std::size_t FirstBackwardWindow = 64 * 1024;

bool isContinuationByte(unsigned char b) { return (b & 0xC0) == 0x80; }

// The nearest character boundary at or after pos (a UTF-8 sequence is at
// most four bytes, so at most three continuation bytes are passed).
std::size_t boundaryAtOrAfter(std::string_view text, std::size_t pos)
{
    for (int i = 0; i < 3 && pos < text.size() && isContinuationByte(static_cast<unsigned char>(text[pos])); ++i)
        ++pos;
    return pos;
}

UChar32 charBefore(std::string_view text, std::size_t pos)
{
    if (pos == 0)
        return U_SENTINEL;
    const auto *s = reinterpret_cast<const uint8_t *>(text.data());
    int32_t i = static_cast<int32_t>(std::min<std::size_t>(pos, INT32_MAX));
    const int32_t start = i > 4 ? i - 4 : 0;
    UChar32 c;
    U8_PREV(s, start, i, c);
    return c;
}

UChar32 charAt(std::string_view text, std::size_t pos)
{
    if (pos >= text.size())
        return U_SENTINEL;
    const auto *s = reinterpret_cast<const uint8_t *>(text.data() + pos);
    const int32_t length = static_cast<int32_t>(std::min<std::size_t>(text.size() - pos, 4));
    int32_t i = 0;
    UChar32 c;
    U8_NEXT(s, i, length, c);
    return c;
}

bool isWordAt(UChar32 c) { return c >= 0 && IsWordChar(static_cast<char32_t>(c)); }

} // namespace

std::size_t NextCharPos(std::string_view text, std::size_t pos)
{
    if (pos >= text.size())
        return text.size() + 1;
    if (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n')
        return pos + 2;
    const auto *s = reinterpret_cast<const uint8_t *>(text.data() + pos);
    const int32_t length = static_cast<int32_t>(std::min<std::size_t>(text.size() - pos, 4));
    int32_t i = 0;
    UChar32 c;
    U8_NEXT(s, i, length, c); // an ill-formed sequence counts as its maximal bad prefix
    return pos + static_cast<std::size_t>(std::max(i, 1));
}

std::size_t PosAfterMatch(std::string_view text, const TSearchMatch &m)
{
    return m.Empty() ? NextCharPos(text, m.End) : m.End;
}

bool IsWordChar(char32_t c)
{
    const auto u = static_cast<UChar32>(c);
    return c == U'_' || u_isalpha(u) || u_isdigit(u);
}

bool IsWholeWord(std::string_view text, std::size_t start, std::size_t end)
{
    const bool startInWord = isWordAt(charBefore(text, start)) && isWordAt(charAt(text, start));
    const bool endInWord = isWordAt(charBefore(text, end)) && isWordAt(charAt(text, end));
    return !startInWord && !endInWord;
}

TMatchResult TSearchEngine::fail(std::string message)
{
    fError = std::move(message);
    return TMatchResult::Failed;
}

TMatchResult TSearchEngine::FindForward(std::string_view text, std::size_t from, std::size_t limit, TSearchMatch &m)
{
    limit = std::min(limit, text.size());
    while (from <= limit) {
        const TMatchResult r = MatchFrom(text, from, m);
        if (r != TMatchResult::Found)
            return r;
        if (m.Start > limit)
            return TMatchResult::NotFound;
        if (m.End <= limit && (!fWholeWord || IsWholeWord(text, m.Start, m.End)))
            return TMatchResult::Found;
        // A later start may still give a match that fits.
        from = NextCharPos(text, m.Start);
    }
    return TMatchResult::NotFound;
}

TMatchResult TSearchEngine::FindBackward(std::string_view text, std::size_t low, std::size_t high, TSearchMatch &m,
                                         std::size_t maxStart)
{
    high = std::min(high, text.size());
    if (low > high || low > maxStart)
        return TMatchResult::NotFound;
    // Starts at or after startBound are out of bounds or were looked at by
    // an earlier window.
    std::size_t startBound = std::min(high, maxStart) + 1;
    std::size_t window = FirstBackwardWindow;
    for (;;) {
        const std::size_t begin = high - low > window ? boundaryAtOrAfter(text, high - window) : low;
        bool found = false;
        TSearchMatch candidate;
        std::size_t pos = begin;
        while (pos <= high) {
            const TMatchResult r = MatchFrom(text, pos, candidate);
            if (r == TMatchResult::Failed)
                return r;
            if (r == TMatchResult::NotFound || candidate.Start >= startBound)
                break;
            if (candidate.End <= high && (!fWholeWord || IsWholeWord(text, candidate.Start, candidate.End))) {
                m = candidate;
                found = true;
            }
            pos = NextCharPos(text, candidate.Start);
        }
        if (found)
            return TMatchResult::Found;
        if (begin <= low)
            return TMatchResult::NotFound;
        startBound = begin;
        window *= 2;
    }
}

} // namespace tarvel

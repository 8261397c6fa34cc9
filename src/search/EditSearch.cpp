/*
 * Finds the search text in UTF-8 bytes, either exactly or ignoring case. With case matched,
 * Compile stores the pattern and MatchFrom runs a byte search. Ignoring case, Compile folds the
 * pattern into code points and marks the bytes with which a case variant of its first character
 * can begin; MatchFrom skips positions whose bytes cannot start a match and asks foldedMatchAt to
 * check the rest. The replacement is inserted as typed.
 */
#include "search/EditSearch.h"

#include <unicode/uchar.h>
#include <unicode/uniset.h>
#include <unicode/utf8.h>

#include <cstring>

namespace tarvel {

namespace {

// One flag for every pair of bytes, 256 times 256.
constexpr std::size_t PairCount = 1 << 16;

UChar32 fold(UChar32 c)
{
    // ASCII folds without calling ICU; everything else uses ICU's simple case folding, one code
    // point to one.
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
    return u_foldCase(c, U_FOLD_CASE_DEFAULT);
}

// The first byte forms the high half: bytes 0x12 and 0x34 give index 0x1234.
std::size_t pairIndex(uint8_t first, uint8_t second) { return std::size_t(first) << 8 | second; }

} // namespace

bool TEditSearch::Compile(std::string_view pattern, bool matchCase, std::string &error)
{
    fPattern.assign(pattern);
    fMatchCase = matchCase;
    fFolded.clear();
    fAsciiStarts.fill(false);
    // The tables are cleared on every call, so no start marked for an earlier pattern lingers.
    fPairStarts.assign(PairCount, false);
    if (pattern.empty()) {
        error = "The search text is empty.";
        return false;
    }
    // Case-sensitive search needs no folding, so the pattern's UTF-8 is not checked in this mode.
    if (matchCase)
        return true;
    const auto *s = reinterpret_cast<const uint8_t *>(pattern.data());
    const auto length = static_cast<int32_t>(pattern.size());
    for (int32_t i = 0; i < length;) {
        const int32_t at = i;
        UChar32 c;
        U8_NEXT(s, i, length, c);
        if (c < 0) {
            error = "The search text is not valid UTF-8 at byte " + std::to_string(at) + ".";
            return false;
        }
        fFolded.push_back(static_cast<char32_t>(fold(c)));
    }
    // Every character whose fold equals the first one's (Kelvin sign for k,
    // Ё for ё) can begin a match.
    icu::UnicodeSet variants(static_cast<UChar32>(fFolded[0]), static_cast<UChar32>(fFolded[0]));
    variants.closeOver(USET_CASE_INSENSITIVE);
    // closeOver can add strings of several characters; only the single code point ranges are
    // walked, and a code point is kept only when it folds to the first folded character.
    for (int32_t r = 0; r < variants.getRangeCount(); ++r)
        for (UChar32 c = variants.getRangeStart(r); c <= variants.getRangeEnd(r); ++c) {
            if (fold(c) != static_cast<UChar32>(fFolded[0]))
                continue;
            uint8_t bytes[U8_MAX_LENGTH];
            int32_t n = 0;
            UBool bad = false;
            U8_APPEND(bytes, n, U8_MAX_LENGTH, c, bad);
            if (bad)
                continue;
            // A one-byte variant is marked in the ASCII table; a longer one by its first two
            // bytes.
            if (n == 1)
                fAsciiStarts[bytes[0]] = true;
            else
                fPairStarts[pairIndex(bytes[0], bytes[1])] = true;
        }
    return true;
}

bool TEditSearch::SetReplacement(std::string_view replacement, std::string &)
{
    fReplacement.assign(replacement);
    return true;
}

void TEditSearch::AppendReplacement(std::string_view, const TSearchMatch &, std::string &out)
{
    out += fReplacement;
}

bool TEditSearch::ReplacementKeepsMatch(std::string_view, const TSearchMatch &)
{
    // True when the replacement is byte for byte the search text; the matched text is not looked
    // at.
    return fPattern == fReplacement;
}

bool TEditSearch::foldedMatchAt(std::string_view text, std::size_t pos, std::size_t &end) const
{
    const auto *s = reinterpret_cast<const uint8_t *>(text.data());
    const std::size_t size = text.size();
    std::size_t i = pos;
    for (char32_t want : fFolded) {
        if (i >= size)
            return false;
        UChar32 c;
        const auto b = s[i];
        // ASCII bytes are taken as they are, without decoding.
        if (b < 0x80) {
            c = b;
            ++i;
        } else {
            // Decoding never reads past the text's end; an invalid sequence ends the attempt at
            // this position.
            const int32_t length = static_cast<int32_t>(std::min<std::size_t>(size - i, U8_MAX_LENGTH));
            int32_t k = 0;
            U8_NEXT(s + i, k, length, c);
            if (c < 0)
                return false;
            i += static_cast<std::size_t>(k);
        }
        if (static_cast<char32_t>(fold(c)) != want)
            return false;
    }
    end = i;
    return true;
}

TMatchResult TEditSearch::MatchFrom(std::string_view text, std::size_t from, TSearchMatch &m)
{
    // A compiled pattern is never empty, so no match can begin at the very end.
    if (from >= text.size())
        return TMatchResult::NotFound;
    if (fMatchCase) {
        const void *hit = memmem(text.data() + from, text.size() - from, fPattern.data(), fPattern.size());
        if (!hit)
            return TMatchResult::NotFound;
        m.Start = static_cast<std::size_t>(static_cast<const char *>(hit) - text.data());
        m.End = m.Start + fPattern.size();
        return TMatchResult::Found;
    }
    const auto *s = reinterpret_cast<const unsigned char *>(text.data());
    const std::size_t size = text.size();
    for (std::size_t p = from; p < size; ++p) {
        const unsigned char b = s[p];
        // A non-ASCII start needs its second byte as well; with none left the position is skipped.
        if (b < 0x80 ? !fAsciiStarts[b] : p + 1 >= size || !fPairStarts[pairIndex(b, s[p + 1])])
            continue;
        std::size_t end;
        if (foldedMatchAt(text, p, end)) {
            m.Start = p;
            m.End = end;
            return TMatchResult::Found;
        }
    }
    return TMatchResult::NotFound;
}

} // namespace tarvel

#pragma once
// Scanners that many languages share, over a line read in place. Each takes
// the line and a position and returns where its token ends; none reads
// outside the line (At() is 0 there, as at the terminating NUL), and none
// stops inside a UTF-8 sequence.
#include "base/Utf8.h"
#include "highlight/CharSet.h"

#include <cstddef>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarvel::lex {

// Byte at pos; 0 at and past the end of the line.
inline unsigned char At(std::string_view line, std::size_t pos)
{
    return pos < line.size() ? static_cast<unsigned char>(line[pos]) : 0;
}

// Byte before pos; 0 at the start of the line.
inline unsigned char Before(std::string_view line, std::size_t pos)
{
    return pos > 0 ? At(line, pos - 1) : 0;
}

// NUL ends a line's scan as a line break does.
constexpr bool IsLineBreak(unsigned char c) { return c == 0 || c == '\n' || c == '\r'; }

// First position from pos whose byte is not in set (a TCharSet or TCharTable).
template <class Set>
std::size_t SkipWhile(std::string_view line, std::size_t pos, const Set &set)
{
    while (pos < line.size() && set.Contains(static_cast<unsigned char>(line[pos])))
        ++pos;
    return pos;
}

// First position from pos whose byte is not an ASCII letter, digit or
// underscore. Sixteen bytes at a time where the line has them: a word's end
// is then found without a branch per byte.
inline std::size_t SkipWordChars(std::string_view line, std::size_t pos)
{
#if defined(__SSE2__)
    const char *text = line.data();
    while (pos + 16 <= line.size()) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + pos));
        // Signed compares: bytes from 0x80 up are negative and match nothing.
        const auto inRange = [](__m128i v, char lo, char hi) {
            return _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(char(lo - 1))),
                                 _mm_cmplt_epi8(v, _mm_set1_epi8(char(hi + 1))));
        };
        const __m128i folded = _mm_or_si128(c, _mm_set1_epi8(0x20)); // A-Z to a-z
        const __m128i word = _mm_or_si128(_mm_or_si128(inRange(c, '0', '9'), inRange(folded, 'a', 'z')),
                                          _mm_cmpeq_epi8(c, _mm_set1_epi8('_')));
        const unsigned mask = ~unsigned(_mm_movemask_epi8(word)) & 0xFFFFu;
        if (mask)
            return pos + unsigned(__builtin_ctz(mask));
        pos += 16;
    }
#endif
    static constexpr TCharTable kWord(TCharSet::FromPattern("0-9A-Z_a-z"));
    while (pos < line.size() && kWord.Contains(static_cast<unsigned char>(line[pos])))
        ++pos;
    return pos;
}

// First line break (or NUL, or the end) from pos.
inline std::size_t ToLineBreak(std::string_view line, std::size_t pos)
{
    while (!IsLineBreak(At(line, pos)))
        ++pos;
    return pos;
}

// Why a construct's scan stopped.
enum class TStop {
    Closed,    // at its closing delimiter, which the token includes
    LineBreak, // at the end of the line, still open
    Continued, // at a trailing backslash, which the token includes
};

struct TScanEnd {
    std::size_t End;
    TStop Stop;
    bool operator==(const TScanEnd &) const = default;
};

// How a quoted string escapes its delimiter.
enum class TEscape {
    None,                // the first delimiter closes
    Doubled,             // two delimiters stand for one
    BackslashPair,       // a backslash takes the next byte with it
    OddBackslashRun,     // a delimiter after an odd run of backslashes is text
    QuoteAfterBackslash, // a delimiter right after a backslash is text
};

// A string from the opening delimiter at pos to its closing one or the line
// break. With doubledOpener, an opener followed by two more delimiters is
// closed only by a delimiter at offset 3 or more.
inline TScanEnd ScanQuoted(std::string_view line, std::size_t pos, unsigned char delim, TEscape escape,
                           bool doubledOpener = false)
{
    const std::size_t body = doubledOpener && At(line, pos + 1) == delim && At(line, pos + 2) == delim
        ? pos + 3
        : pos + 1;
    std::size_t backslashes = 0; // run ending just before i, counted from body
    for (std::size_t i = body;;) {
        const unsigned char c = At(line, i);
        if (IsLineBreak(c))
            return {i, TStop::LineBreak};
        if (c == delim) {
            switch (escape) {
            case TEscape::Doubled:
                if (At(line, i + 1) == delim) {
                    i += 2;
                    continue;
                }
                break;
            case TEscape::OddBackslashRun:
                if (backslashes % 2) {
                    backslashes = 0;
                    ++i;
                    continue;
                }
                break;
            case TEscape::QuoteAfterBackslash:
                if (i > body && Before(line, i) == '\\') {
                    ++i;
                    continue;
                }
                break;
            default: break;
            }
            return {i + 1, TStop::Closed};
        }
        if (c == '\\') {
            if (escape == TEscape::BackslashPair && !IsLineBreak(At(line, i + 1))) {
                i += 2;
                continue;
            }
            ++backslashes;
        } else {
            backslashes = 0;
        }
        ++i;
    }
}

// The body of a string that a trailing backslash continues on the next line,
// from pos (after the opener, or 0 on the continuation line, where a
// delimiter in the first column closes it). A backslash followed by the
// delimiter or a backslash is taken as a pair.
inline TScanEnd ScanContinuedString(std::string_view line, std::size_t pos, unsigned char delim)
{
    for (;;) {
        const unsigned char c = At(line, pos);
        if (IsLineBreak(c))
            return {pos, TStop::LineBreak};
        if (c == delim)
            return {pos + 1, TStop::Closed};
        if (c == '\\') {
            const unsigned char next = At(line, pos + 1);
            if (next == delim || next == '\\') {
                pos += 2;
                continue;
            }
            if (IsLineBreak(next))
                return {pos + 1, TStop::Continued};
        }
        ++pos;
    }
}

// A block comment's body from pos, the first byte after its opener (so the
// opener's own bytes never close it, as in "/*/"), to the end of closer (one
// or two bytes) or the line break.
inline TScanEnd ScanBlockComment(std::string_view line, std::size_t pos, std::string_view closer)
{
    const unsigned char first = static_cast<unsigned char>(closer[0]);
    const bool pair = closer.size() > 1;
    const unsigned char second = pair ? static_cast<unsigned char>(closer[1]) : 0;
    for (;;) {
        const unsigned char c = At(line, pos);
        if (IsLineBreak(c))
            return {pos, TStop::LineBreak};
        if (c == first && (!pair || At(line, pos + 1) == second))
            return {pos + closer.size(), TStop::Closed};
        ++pos;
    }
}

// A run of number bytes from pos; with stopBeforeRange it ends before "..",
// so 1..5 is a number, a range operator and a number.
inline std::size_t ScanNumberRun(std::string_view line, std::size_t pos, const TCharSet &chars,
                                 bool stopBeforeRange)
{
    for (;;) {
        const unsigned char c = At(line, pos);
        if (!chars.Contains(c) || c == 0)
            return pos;
        if (stopBeforeRange && c == '.' && At(line, pos + 1) == '.')
            return pos;
        ++pos;
    }
}

// A C-family operator from pos: the operator character, the one character
// that may follow it (&& &= ++ += -- -= -> :: << <= >> >= || |= and "x=" for
// ! % * = ^), and the final '=' of <<= and >>=.
inline std::size_t ScanCOperator(std::string_view line, std::size_t pos)
{
    const unsigned char c = At(line, pos);
    const char *follow = "=";
    bool doubledAssign = false;
    switch (c) {
    case '&': follow = "&="; break;
    case '+': follow = "+="; break;
    case '-': follow = "-=>"; break;
    case ':': follow = ":"; break;
    case '<': follow = "=<"; doubledAssign = true; break;
    case '>': follow = "=>"; doubledAssign = true; break;
    case '|': follow = "|="; break;
    default: break;
    }
    const unsigned char next = At(line, ++pos);
    for (const char *f = follow; *f; ++f) {
        if (next != static_cast<unsigned char>(*f))
            continue;
        ++pos;
        if (doubledAssign && next == c && At(line, pos) == '=')
            ++pos;
        break;
    }
    return pos;
}

// A Basic-style comparison from pos: < <= <> > >=.
inline std::size_t ScanComparison(std::string_view line, std::size_t pos)
{
    const unsigned char next = At(line, pos + 1);
    return pos + (next == '=' || (next == '>' && At(line, pos) == '<') ? 2 : 1);
}

// One character no scanner knows: a whole UTF-8 sequence, or one byte that
// starts none. Nothing at the end of the line.
inline std::size_t SkipUnknownChar(std::string_view line, std::size_t pos)
{
    return pos + utf8::SequenceLength(line, pos);
}

} // namespace tarvel::lex

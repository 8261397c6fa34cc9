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

#if defined(__SSE2__)
// First position from pos whose byte stops marks, or the line's end. stops
// takes sixteen loaded bytes and returns a bit for each that ends the run.
// The line is read sixteen bytes at a time (eight in a short line), the last
// ones through the line's final block, so no byte outside the line is read
// and a run's end costs no branch per byte, even near the end of a line.
// Lines under eight bytes are left to the caller: the result is then npos.
template <class Stops>
std::size_t SkipBlocks(std::string_view line, std::size_t pos, Stops stops)
{
    const char *text = line.data();
    const std::size_t size = line.size();
    const auto scan = [&](std::size_t block, auto load) {
        const unsigned blockMask = (1u << block) - 1;
        for (; pos + block <= size; pos += block)
            if (const unsigned mask = stops(load(text + pos)) & blockMask)
                return pos + unsigned(__builtin_ctz(mask));
        if (pos >= size)
            return pos;
        const std::size_t last = size - block;
        const unsigned mask = (stops(load(text + last)) & blockMask) >> (pos - last);
        return mask ? pos + unsigned(__builtin_ctz(mask)) : size;
    };
    constexpr std::size_t kBlock = 16, kShortBlock = 8;
    if (size >= kBlock)
        return scan(kBlock, [](const char *p) { return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p)); });
    if (size >= kShortBlock)
        return scan(kShortBlock, [](const char *p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i *>(p)); });
    return std::string_view::npos;
}
#endif

#if defined(__SSE2__)
// A bit for each of sixteen bytes that is no ASCII letter, digit or
// underscore.
inline unsigned NonWordBytes(__m128i c)
{
    // Signed compares: bytes from 0x80 up are negative and match nothing.
    const auto inRange = [](__m128i v, char lo, char hi) {
        return _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(char(lo - 1))),
                             _mm_cmplt_epi8(v, _mm_set1_epi8(char(hi + 1))));
    };
    const __m128i folded = _mm_or_si128(c, _mm_set1_epi8(0x20)); // A-Z to a-z
    const __m128i word = _mm_or_si128(_mm_or_si128(inRange(c, '0', '9'), inRange(folded, 'a', 'z')),
                                      _mm_cmpeq_epi8(c, _mm_set1_epi8('_')));
    return ~unsigned(_mm_movemask_epi8(word)) & 0xFFFF;
}
#endif

// Control characters and space, but not NUL or the line breaks.
inline constexpr TCharSet kBlankBytes = TCharSet::Range(1, 32) - TCharSet::FromPattern("\n\r");

#if defined(__SSE2__)
// A bit for each of sixteen bytes outside kBlankBytes.
inline unsigned NonBlankBytes(__m128i c)
{
    const __m128i upToSpace = _mm_cmpeq_epi8(_mm_min_epu8(c, _mm_set1_epi8(' ')), c);
    const __m128i breaks = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(c, _mm_setzero_si128()),
                                                     _mm_cmpeq_epi8(c, _mm_set1_epi8('\n'))),
                                        _mm_cmpeq_epi8(c, _mm_set1_epi8('\r')));
    return unsigned(_mm_movemask_epi8(_mm_andnot_si128(breaks, upToSpace))) ^ 0xFFFF;
}
#endif

#if defined(__SSE2__)
// Most runs end within sixteen bytes: one look at them, the line's last
// sixteen near its end. True with pos at the first byte stops marks (or at
// the line's end); false when the run goes on, pos then past the bytes seen.
template <class Stops>
bool StopInFirstBlock(std::string_view line, std::size_t &pos, Stops stops)
{
    const std::size_t size = line.size();
    if (size < 16 || pos >= size)
        return false;
    const std::size_t at = pos + 16 <= size ? pos : size - 16;
    const unsigned mask = stops(_mm_loadu_si128(reinterpret_cast<const __m128i *>(line.data() + at))) >> (pos - at);
    if (mask != 0) {
        pos += unsigned(__builtin_ctz(mask));
        return true;
    }
    if (at != pos) {
        pos = size;
        return true;
    }
    pos += 16;
    return false;
}
#endif

// First position from pos whose byte is not in kBlankBytes, or the line's
// end.
inline std::size_t SkipBlanks(std::string_view line, std::size_t pos)
{
#if defined(__SSE2__)
    if (StopInFirstBlock(line, pos, [](__m128i c) { return NonBlankBytes(c); }))
        return pos;
#endif
    static constexpr TCharTable kBlank(kBlankBytes);
    return SkipWhile(line, pos, kBlank);
}

// SkipWordChars past its first sixteen bytes, and in lines under sixteen.
std::size_t SkipWordCharsRest(std::string_view line, std::size_t pos);

// First position from pos whose byte is not an ASCII letter, digit or
// underscore. Most words end within sixteen bytes: that case is inline and
// small, so a scanner that calls it keeps few registers busy.
inline std::size_t SkipWordChars(std::string_view line, std::size_t pos)
{
#if defined(__SSE2__)
    if (StopInFirstBlock(line, pos, [](__m128i c) { return NonWordBytes(c); }))
        return pos;
#endif
    return SkipWordCharsRest(line, pos);
}

// First position from pos whose byte is one of bytes, or with andBlanks
// also a space or a control character (up to 32, NUL included); or the
// line's end.
template <bool andBlanks, std::size_t N>
std::size_t SkipToStop(std::string_view line, std::size_t pos, const unsigned char (&bytes)[N])
{
#if defined(__SSE2__)
    const std::size_t end = SkipBlocks(line, pos, [&bytes](__m128i c) {
        __m128i hit = _mm_setzero_si128();
        if constexpr (andBlanks)
            hit = _mm_cmpeq_epi8(_mm_min_epu8(c, _mm_set1_epi8(' ')), c);
        for (std::size_t k = 0; k < N; ++k)
            hit = _mm_or_si128(hit, _mm_cmpeq_epi8(c, _mm_set1_epi8(char(bytes[k]))));
        return unsigned(_mm_movemask_epi8(hit));
    });
    if (end != std::string_view::npos)
        return end;
#endif
    for (; pos < line.size(); ++pos) {
        const unsigned char c = static_cast<unsigned char>(line[pos]);
        if (andBlanks && c <= ' ')
            return pos;
        for (unsigned char b : bytes)
            if (c == b)
                return pos;
    }
    return pos;
}

// First position from pos whose byte is one of bytes, or the line's end.
template <std::size_t N>
std::size_t SkipToAny(std::string_view line, std::size_t pos, const unsigned char (&bytes)[N])
{
    return SkipToStop<false>(line, pos, bytes);
}

// First position from pos whose byte is a space or a control character (up
// to 32, NUL included) or one of bytes, or the line's end.
template <std::size_t N>
std::size_t SkipToBlankOrAny(std::string_view line, std::size_t pos, const unsigned char (&bytes)[N])
{
    return SkipToStop<true>(line, pos, bytes);
}

// The bytes that end a line's scan, and what a string stops at besides.
inline constexpr unsigned char kLineBreaks[] = {0, '\n', '\r'};

// First line break (or NUL, or the end) from pos.
inline std::size_t ToLineBreak(std::string_view line, std::size_t pos)
{
    return SkipToAny(line, pos, kLineBreaks);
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
        // Only a delimiter, a backslash or a line break can end the string.
        const std::size_t stop = SkipToAny(line, i, {delim, '\\', 0, '\n', '\r'});
        if (stop != i) {
            backslashes = 0;
            i = stop;
        }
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
        pos = SkipToAny(line, pos, {delim, '\\', 0, '\n', '\r'});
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
        pos = SkipToAny(line, pos, {first, 0, '\n', '\r'});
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

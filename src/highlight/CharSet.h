#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tarvel {

// A set of the 256 byte values, small enough to copy and cheap to test in a
// scanner's inner loop.
class TCharSet {
public:
    constexpr TCharSet() = default;

    // Builds a set from a pattern such as "0-9A-Z_a-z"; a '-' between two
    // characters is a range, anywhere else it stands for itself.
    static constexpr TCharSet FromPattern(std::string_view pattern)
    {
        TCharSet s;
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            const unsigned char lo = static_cast<unsigned char>(pattern[i]);
            if (i + 2 < pattern.size() && pattern[i + 1] == '-') {
                s.AddRange(lo, static_cast<unsigned char>(pattern[i + 2]));
                i += 2;
            } else {
                s.Add(lo);
            }
        }
        return s;
    }
    static constexpr TCharSet Range(unsigned lo, unsigned hi)
    {
        TCharSet s;
        s.AddRange(lo, hi);
        return s;
    }

    constexpr bool Contains(unsigned char c) const { return (fBits[c >> 6] >> (c & 63)) & 1u; }
    constexpr bool operator[](unsigned char c) const { return Contains(c); }
    constexpr void Add(unsigned char c) { fBits[c >> 6] |= std::uint64_t(1) << (c & 63); }
    constexpr void Remove(unsigned char c) { fBits[c >> 6] &= ~(std::uint64_t(1) << (c & 63)); }
    constexpr void AddRange(unsigned lo, unsigned hi)
    {
        for (unsigned c = lo; c <= hi && c < 256; ++c)
            Add(static_cast<unsigned char>(c));
    }
    constexpr void AddChars(std::string_view chars)
    {
        for (char c : chars)
            Add(static_cast<unsigned char>(c));
    }
    constexpr TCharSet &operator|=(const TCharSet &o)
    {
        for (int i = 0; i < 4; ++i)
            fBits[i] |= o.fBits[i];
        return *this;
    }
    constexpr TCharSet &operator-=(const TCharSet &o)
    {
        for (int i = 0; i < 4; ++i)
            fBits[i] &= ~o.fBits[i];
        return *this;
    }
    friend constexpr TCharSet operator|(TCharSet a, const TCharSet &b) { return a |= b; }
    friend constexpr TCharSet operator-(TCharSet a, const TCharSet &b) { return a -= b; }
    constexpr bool operator==(const TCharSet &) const = default;

    constexpr bool Empty() const { return (fBits[0] | fBits[1] | fBits[2] | fBits[3]) == 0; }
    constexpr int Count() const
    {
        int n = 0;
        for (unsigned c = 0; c < 256; ++c)
            n += Contains(static_cast<unsigned char>(c));
        return n;
    }

private:
    std::array<std::uint64_t, 4> fBits{};
};

// Scanning helpers for UTF-8 lines read in place. Malformed input never
// stalls a scanner: a byte that starts no valid sequence counts as one.
namespace utf8 {

constexpr bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length in bytes of the character at pos: 1 for ASCII and for any byte that
// does not start a complete, well-formed sequence within the text; 0 at or
// past the end.
constexpr std::size_t SequenceLength(std::string_view text, std::size_t pos)
{
    if (pos >= text.size())
        return 0;
    const unsigned char c = static_cast<unsigned char>(text[pos]);
    if (c < 0x80)
        return 1;
    std::size_t need;
    unsigned char lo = 0x80, hi = 0xBF; // allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        need = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        need = 3;
        if (c == 0xE0)
            lo = 0xA0; // overlong
        else if (c == 0xED)
            hi = 0x9F; // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        need = 4;
        if (c == 0xF0)
            lo = 0x90;
        else if (c == 0xF4)
            hi = 0x8F;
    } else {
        return 1;
    }
    if (pos + need > text.size())
        return 1;
    const unsigned char c1 = static_cast<unsigned char>(text[pos + 1]);
    if (c1 < lo || c1 > hi)
        return 1;
    for (std::size_t i = 2; i < need; ++i)
        if (!IsContinuation(static_cast<unsigned char>(text[pos + i])))
            return 1;
    return need;
}

// Advances over every byte >= 0x80 from pos: for lexers where non-ASCII text
// counts as letters, a word never ends inside a character.
constexpr std::size_t SkipNonAscii(std::string_view text, std::size_t pos)
{
    while (pos < text.size() && static_cast<unsigned char>(text[pos]) >= 0x80)
        ++pos;
    return pos;
}

} // namespace utf8
} // namespace tarvel

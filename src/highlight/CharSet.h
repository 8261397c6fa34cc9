#pragma once
#include "base/Utf8.h"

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

// The same set as one byte per value: a test is a single load, for the
// innermost loops of scanners.
class TCharTable {
public:
    constexpr explicit TCharTable(const TCharSet &set)
    {
        for (unsigned c = 0; c < 256; ++c)
            fIn[c] = set.Contains(static_cast<unsigned char>(c));
    }
    constexpr bool Contains(unsigned char c) const { return fIn[c]; }

private:
    std::array<bool, 256> fIn{};
};

} // namespace tarvel

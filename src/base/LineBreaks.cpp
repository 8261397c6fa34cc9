#include "base/LineBreaks.h"

#include <cstring>

namespace tarvel {

namespace {

constexpr std::uint64_t Ones = 0x0101010101010101ULL;
constexpr std::uint64_t Low7 = 0x7F7F7F7F7F7F7F7FULL;

// High bit of each byte of word that equals the byte b, no false matches
// (the carry-free form of the zero-byte test).
constexpr std::uint64_t EqualBytes(std::uint64_t word, unsigned char b)
{
    const std::uint64_t x = word ^ (Ones * b);
    return ~(((x & Low7) + Low7) | x | Low7);
}

} // namespace

std::uint64_t CountLineBreakBytes(const char *text, std::size_t n)
{
    std::uint64_t count = 0;
    std::size_t i = 0;
    for (; i + sizeof(std::uint64_t) <= n; i += sizeof(std::uint64_t)) {
        std::uint64_t word;
        std::memcpy(&word, text + i, sizeof word);
        const std::uint64_t marks = (EqualBytes(word, '\n') | EqualBytes(word, '\r')) >> 7;
        // One bit per byte at its bottom: the multiply sums them in the top byte.
        count += (marks * Ones) >> 56;
    }
    for (; i < n; ++i)
        count += text[i] == '\n' || text[i] == '\r';
    return count;
}

} // namespace tarvel

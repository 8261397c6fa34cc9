#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tarvel {

// A quick test before a word list's lookup: for each byte, the lengths (as
// bits) of the listed words that start with it, and of those that end with
// it. Most words fail one of the two tests, so they need no hash and no
// probe. Lengths from 31 up share the last bit.
class TWordShapes {
public:
    // With foldCase, an ASCII letter stands for itself in either case.
    void Add(std::string_view word, bool foldCase)
    {
        if (word.empty())
            return;
        const std::uint32_t bit = LengthBit(word.size());
        Mark(fFirst, static_cast<unsigned char>(word.front()), bit, foldCase);
        Mark(fLast, static_cast<unsigned char>(word.back()), bit, foldCase);
    }
    void Clear()
    {
        fFirst.fill(0);
        fLast.fill(0);
    }
    // Whether line[start, end), not empty, may be a listed word.
    bool Possible(std::string_view line, std::size_t start, std::size_t end) const
    {
        const std::uint32_t bit = LengthBit(end - start);
        return (fFirst[static_cast<unsigned char>(line[start])] & bit)
            && (fLast[static_cast<unsigned char>(line[end - 1])] & bit);
    }

private:
    static constexpr std::size_t kLongWord = 31;
    static constexpr std::uint32_t LengthBit(std::size_t length)
    {
        return std::uint32_t(1) << (length < kLongWord ? length : kLongWord);
    }
    static void Mark(std::array<std::uint32_t, 256> &table, unsigned char c, std::uint32_t bit, bool foldCase)
    {
        table[c] |= bit;
        if (foldCase && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            table[c ^ 0x20u] |= bit;
    }

    std::array<std::uint32_t, 256> fFirst{};
    std::array<std::uint32_t, 256> fLast{};
};

} // namespace tarvel

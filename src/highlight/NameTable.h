#pragma once
// A look-up for short names (the web engine's tags, attributes, references,
// CSS and script words; style sheet properties): a name of up to 8 * Words
// bytes is packed into that many integers, so finding it is one hash and one
// compare of integers, with no byte-wise comparison of a candidate. Markup
// names fit two words; the longer CSS and PHP names take four.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace tarvel {

// A name to look up, read in place: Readable bytes from its start may be
// loaded, so its key is built eight bytes at a time even near its end. Two
// words, so that it travels in registers.
struct TWebName {
    const char *Data;
    std::uint32_t Size;
    std::uint32_t Readable;
    TWebName(std::string_view text, std::size_t readable)
        : Data(text.data()), Size(Clamp(text.size())), Readable(Clamp(std::max(readable, text.size())))
    {
    }
    TWebName(std::string_view text) : TWebName(text, text.size()) {}
    TWebName(const char *text) : TWebName(std::string_view(text)) {}

private:
    // Past the longest name any table holds, a size only needs to stay so.
    static constexpr std::uint32_t Clamp(std::size_t n) { return n < UINT32_MAX ? std::uint32_t(n) : UINT32_MAX; }
};

template <std::size_t Words>
class TNameTable {
public:
    static constexpr std::size_t kMaxLength = 8 * Words;

    // A table without case folds nothing; one with it folds ASCII letters
    // to lower case on both sides.
    explicit TNameTable(bool foldCase) : fFoldCase(foldCase)
    {
        fSlots.resize(kMinSlots);
        fMask = kMinSlots - 1;
    }

    // False when the name is empty, too long or already present.
    bool Add(std::string_view name, int value)
    {
        if (name.empty() || name.size() > kMaxLength || Find(name, -1) != -1)
            return false;
        if ((fCount + 1) * 2 > fSlots.size())
            Grow();
        Insert(KeyOf(name), value);
        ++fCount;
        return true;
    }

    int Find(TWebName name, int notFound) const
    {
        if (name.Size == 0 || name.Size > kMaxLength)
            return notFound;
        const TKey key = KeyOf(name);
        const std::size_t mask = fMask;
        for (std::size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
            const TSlot &slot = fSlots[i];
            if (!slot.Used)
                return notFound;
            if (slot.Key == key)
                return slot.Value;
        }
    }

private:
    struct TKey {
        std::uint64_t Part[Words] = {};
        bool operator==(const TKey &) const = default;
    };
    struct TSlot {
        TKey Key;
        int Value = 0;
        bool Used = false;
    };
    static constexpr std::size_t kMinSlots = 64;

    // Bytes in little-endian order, those past the name zero.
    TKey KeyOf(TWebName name) const
    {
        TKey key;
        const char *text = name.Data;
        const std::size_t size = name.Size;
        for (std::size_t w = 0, at = 0; at < size; ++w, at += 8) {
            const std::size_t left = size - at;
            std::uint64_t part = 0;
            if (std::endian::native == std::endian::little && (left >= 8 || name.Readable - at >= 8)) {
                std::memcpy(&part, text + at, 8);
                if (left < 8)
                    part &= (std::uint64_t(1) << (8 * left)) - 1;
            } else {
                for (std::size_t i = 0; i < left && i < 8; ++i)
                    part |= std::uint64_t(static_cast<unsigned char>(text[at + i])) << (8 * i);
            }
            key.Part[w] = fFoldCase ? FoldLetters(part) : part;
        }
        return key;
    }
    // A-Z to a-z in all eight bytes at once; bytes from 0x80 up stay.
    static constexpr std::uint64_t FoldLetters(std::uint64_t v)
    {
        constexpr std::uint64_t kEach = 0x0101010101010101ull;
        const std::uint64_t seven = v & (0x7F * kEach);
        const std::uint64_t fromA = seven + (0x80 - 'A') * kEach;
        const std::uint64_t pastZ = seven + (0x80 - 'Z' - 1) * kEach;
        return v | ((fromA & ~pastZ & ~v & (0x80 * kEach)) >> 2);
    }
    static std::size_t Hash(const TKey &key)
    {
        std::uint64_t mixed = key.Part[0];
        for (std::size_t w = 1; w < Words; ++w)
            mixed = (mixed ^ key.Part[w]) * 0x9E3779B97F4A7C15ull;
        const std::uint64_t h = mixed * 0xC2B2AE3D27D4EB4Full;
        return static_cast<std::size_t>(h >> 40);
    }
    void Insert(const TKey &key, int value)
    {
        const std::size_t mask = fSlots.size() - 1;
        std::size_t i = Hash(key) & mask;
        while (fSlots[i].Used)
            i = (i + 1) & mask;
        fSlots[i] = {key, value, true};
    }
    void Grow()
    {
        std::vector<TSlot> old(fSlots.size() * 2);
        old.swap(fSlots);
        fMask = fSlots.size() - 1;
        for (const TSlot &slot : old)
            if (slot.Used)
                Insert(slot.Key, slot.Value);
    }

    bool fFoldCase;
    std::vector<TSlot> fSlots;
    std::size_t fMask;
    std::size_t fCount = 0;
};

} // namespace tarvel

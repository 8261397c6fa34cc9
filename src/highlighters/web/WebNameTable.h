#pragma once
// A look-up for the engine's names (tags, attributes, references, CSS and
// script words): a name of up to 8 * Words bytes is packed into that many
// integers, so finding it is one hash and one compare of integers, with no
// byte-wise comparison of a candidate. Markup names fit two words; the
// longer CSS and PHP names take four.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tarvel::web {

template <std::size_t Words>
class TWebNameTable {
public:
    static constexpr std::size_t kMaxLength = 8 * Words;

    // A table without case folds nothing; one with it folds ASCII letters
    // to lower case on both sides.
    explicit TWebNameTable(bool foldCase) : fFoldCase(foldCase) { fSlots.resize(kMinSlots); }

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

    int Find(std::string_view name, int notFound) const
    {
        if (name.empty() || name.size() > kMaxLength)
            return notFound;
        const TKey key = KeyOf(name);
        const std::size_t mask = fSlots.size() - 1;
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

    TKey KeyOf(std::string_view name) const
    {
        TKey key;
        for (std::size_t i = 0; i < name.size(); ++i) {
            std::uint64_t c = static_cast<unsigned char>(name[i]);
            if (fFoldCase && c >= 'A' && c <= 'Z')
                c += 'a' - 'A';
            key.Part[i / 8] |= c << (8 * (i & 7));
        }
        return key;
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
        for (const TSlot &slot : old)
            if (slot.Used)
                Insert(slot.Key, slot.Value);
    }

    bool fFoldCase;
    std::vector<TSlot> fSlots;
    std::size_t fCount = 0;
};

} // namespace tarvel::web

#pragma once
#include "highlight/CharSet.h"

#include <bit>
#include <cstring>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel {

// Keyword lookup for lexers: a hash table of words in buckets of four, each
// word with an integer tag (usually a token kind). A word is looked up where
// it lies in the line: its first eight bytes, read at once, and its length
// make the hash and, for a word that short, the whole comparison. Nothing
// allocates.
//
// Case-insensitive tables fold ASCII letters only; other bytes, including
// every byte of a UTF-8 sequence, must match exactly.
class TKeywordTable {
public:
    explicit TKeywordTable(bool caseSensitive);
    // Builds from a comma-separated list with one tag for all words.
    TKeywordTable(bool caseSensitive, std::string_view commaList, int tag);

    bool CaseSensitive() const { return fCaseSensitive; }

    // Returns false (and changes nothing) when the word is empty or already
    // present under the table's case rule.
    bool Add(std::string_view word, int tag);
    // Adds every word of text; any byte outside wordChars separates words.
    // Returns the number of words that were new.
    int AddList(std::string_view text, int tag, const TCharSet &wordChars);
    int AddList(std::string_view commaList, int tag);
    void Clear();
    std::size_t Count() const { return fEntries.size(); }
    // Length of the longest word: a longer candidate needs no lookup.
    std::size_t MaxLength() const { return fMaxLength; }

    // A word's hash: its length and its first eight bytes (letters folded
    // in a case-insensitive table), so hashing is a few instructions and no
    // loop when the line holds eight bytes from the word's start.
    std::uint32_t Hash(std::string_view word) const { return HashIn(word, 0, word.size()); }
    // Hash of line[start, end); may read line beyond end, never beyond line.
    std::uint32_t HashIn(std::string_view line, std::size_t start, std::size_t end) const
    {
        return Mix(KeyIn(line, start, end), end - start);
    }

    // Walks line from pos while the byte is in wordChars; returns the end
    // of the word and its hash.
    template <class Set> // TCharSet or TCharTable
    std::size_t ScanWord(std::string_view line, std::size_t pos, const Set &wordChars, std::uint32_t &hash) const
    {
        std::size_t end = pos;
        while (end < line.size() && wordChars.Contains(static_cast<unsigned char>(line[end])))
            ++end;
        hash = HashIn(line, pos, end);
        return end;
    }

    // The word's tag, or notFound. hash must be Hash(word).
    int Find(std::string_view word, std::uint32_t hash, int notFound = -1) const
    {
        return Listable(word.size()) ? Lookup(word.data(), word.size(), KeyIn(word, 0, word.size()), hash, notFound)
                                     : notFound;
    }
    int Find(std::string_view word, int notFound = -1) const { return FindIn(word, 0, word.size(), notFound); }
    // The tag of the word line[start, end), or notFound; a word longer than
    // every listed one is not hashed at all. Inline because a lexer calls it
    // for every word, and most words are no keyword.
    int FindIn(std::string_view line, std::size_t start, std::size_t end, int notFound = -1) const
    {
        const std::size_t length = end - start;
        if (!Listable(length))
            return notFound;
        const std::uint64_t key = KeyIn(line, start, end);
        const std::uint32_t hash = Mix(key, length);
        if (length > 8)
            return Lookup(line.data() + start, length, key, hash, notFound);
        // A short word is decided by its own bucket without a branch on what
        // is found there; only a full bucket sends the search on.
        const Slot *cells = fBuckets[hash & fBucketMask].cells;
        int tag = notFound;
        for (unsigned k = 0; k < kBucketSlots; ++k)
            tag = cells[k].key == key && cells[k].length == length ? cells[k].tag : tag;
        if (tag == notFound && cells[kBucketSlots - 1].length != 0)
            return Lookup(line.data() + start, length, key, hash, notFound);
        return tag;
    }
    bool Contains(std::string_view word) const
    {
        const std::uint64_t key = KeyIn(word, 0, word.size());
        return Listable(word.size()) && Locate(word.data(), word.size(), key, Mix(key, word.size()));
    }

    // The stored words in insertion order (folded to lower case in a
    // case-insensitive table).
    std::vector<std::string_view> Words() const;

private:
    // A-Z to a-z in each of eight bytes at once; other bytes stay.
    static constexpr std::uint64_t FoldAsciiLetters(std::uint64_t v)
    {
        constexpr std::uint64_t ones = 0x0101010101010101ull;
        const std::uint64_t low7 = v & (0x7F * ones);
        const std::uint64_t atLeastA = low7 + (0x80 - 'A') * ones;
        const std::uint64_t pastZ = low7 + (0x80 - 'Z' - 1) * ones;
        const std::uint64_t upper = atLeastA & ~pastZ & ~v & (0x80 * ones);
        return v | (upper >> 2);
    }
    // Not empty (an empty slot has length 0) and no longer than the longest.
    bool Listable(std::size_t length) const { return length - 1 < fMaxLength; }
    static std::uint32_t Mix(std::uint64_t key, std::size_t length)
    {
        const std::uint64_t h = (key ^ (std::uint64_t(length) << 56)) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::uint32_t>(h >> 32);
    }
    // The first eight bytes of line[start, end) (fewer when the word is
    // shorter, the rest zero), folded as the table compares them.
    std::uint64_t KeyIn(std::string_view line, std::size_t start, std::size_t end) const
    {
        const std::size_t length = end - start;
        const std::size_t n = length < 8 ? length : 8;
        std::uint64_t v = 0;
        if (std::endian::native == std::endian::little && line.size() >= 8 && n > 0) {
            // Near the line's end the line's last eight bytes are read and
            // shifted down: no branch on where the word lies.
            const std::size_t at = start < line.size() - 8 ? start : line.size() - 8;
            std::memcpy(&v, line.data() + at, 8);
            v >>= 8 * (start - at);
            v &= ~std::uint64_t(0) >> (64 - 8 * n);
        } else {
            for (std::size_t i = 0; i < n; ++i)
                v |= std::uint64_t(static_cast<unsigned char>(line[start + i])) << (8 * i);
        }
        return fCaseSensitive ? v : FoldAsciiLetters(v);
    }

    struct Entry {
        std::uint32_t offset;
        std::uint32_t length;
        int tag;
    };
    // A word's slot holds what decides a match of up to eight bytes, so a
    // lookup compares a bucket's four slots without a branch per slot and
    // reads the stored text only for longer words. length 0 is empty.
    struct Slot {
        std::uint64_t key;
        std::uint32_t length;
        int tag;
    };
    static constexpr std::size_t kBucketSlots = 4;
    struct alignas(64) Bucket {
        Slot cells[kBucketSlots];
    };
    static constexpr std::size_t kMinBuckets = 4;

    const Slot *Locate(const char *word, std::size_t length, std::uint64_t key, std::uint32_t hash) const
    {
        // A full bucket passes its overflow on to the next: the word is in
        // the first bucket from its own that is not full, if anywhere.
        for (std::size_t b = hash & fBucketMask;; b = (b + 1) & fBucketMask) {
            const Slot *cells = fBuckets[b].cells;
            unsigned match = 0;
            for (unsigned k = 0; k < kBucketSlots; ++k)
                match |= unsigned(cells[k].key == key && cells[k].length == length) << k;
            if (match != 0 && length <= 8)
                return cells + std::countr_zero(match);
            // Longer words may share their first eight bytes and their length.
            for (; match != 0; match &= match - 1) {
                const unsigned k = unsigned(std::countr_zero(match));
                if (SameTail(fSlotEntries[b * kBucketSlots + k], word, length))
                    return cells + k;
            }
            if (cells[kBucketSlots - 1].length == 0)
                return nullptr;
        }
    }
    int Lookup(const char *word, std::size_t length, std::uint64_t key, std::uint32_t hash, int notFound) const
    {
        const Slot *slot = Locate(word, length, key, hash);
        return slot ? slot->tag : notFound;
    }
    // Bytes 8 and on of the entry against the word's.
    bool SameTail(std::uint32_t entry, const char *word, std::size_t length) const;
    void Place(std::size_t entry);
    void Rehash(std::size_t bucketCount);

    bool fCaseSensitive;
    const unsigned char *fFold;
    std::string fText; // all words, back to back
    std::vector<Entry> fEntries;
    std::vector<Bucket> fBuckets; // never empty, at most half full
    std::vector<std::uint32_t> fSlotEntries; // per slot, the entry it holds
    std::size_t fBucketMask = 0;
    std::size_t fMaxLength = 0;
};

} // namespace tarvel

#pragma once
#include "highlight/CharSet.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel {

// Keyword lookup for lexers: an open-addressing hash table of words, each with
// an integer tag (usually a token kind). The hash can be computed while the
// lexer walks the word, so classifying a word costs one pass plus one compare
// of a candidate of equal length, and never allocates.
//
// Case-insensitive tables fold ASCII letters only; other bytes, including
// every byte of a UTF-8 sequence, must match exactly.
class TKeywordTable {
public:
    static constexpr std::uint32_t HashStart = 2166136261u;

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

    std::uint32_t HashStep(std::uint32_t hash, unsigned char c) const
    {
        return (hash ^ fFold[c]) * 16777619u;
    }
    std::uint32_t Hash(std::string_view word) const
    {
        std::uint32_t h = HashStart;
        for (char c : word)
            h = HashStep(h, static_cast<unsigned char>(c));
        return h;
    }

    // Walks line from pos while the byte is in wordChars, hashing as it goes;
    // returns the end of the word.
    std::size_t ScanWord(std::string_view line, std::size_t pos, const TCharSet &wordChars,
                         std::uint32_t &hash) const
    {
        std::uint32_t h = HashStart;
        while (pos < line.size() && wordChars.Contains(static_cast<unsigned char>(line[pos]))) {
            h = HashStep(h, static_cast<unsigned char>(line[pos]));
            ++pos;
        }
        hash = h;
        return pos;
    }

    // The word's tag, or notFound. hash must be Hash(word). Inline because a
    // lexer calls it for every word, and most words are no keyword: the slot
    // holds the hash, so a miss is decided without touching the entries.
    int Find(std::string_view word, std::uint32_t hash, int notFound = -1) const
    {
        const Entry *e = FindEntry(word, hash);
        return e ? e->tag : notFound;
    }
    int Find(std::string_view word, int notFound = -1) const { return Find(word, Hash(word), notFound); }
    bool Contains(std::string_view word) const { return FindEntry(word, Hash(word)) != nullptr; }

    // The stored words in insertion order (folded to lower case in a
    // case-insensitive table).
    std::vector<std::string_view> Words() const;

private:
    struct Entry {
        std::uint32_t offset;
        std::uint32_t length;
        std::uint32_t hash;
        int tag;
    };
    struct Slot {
        std::uint32_t hash;
        std::uint32_t entry; // entry index + 1; 0 is empty
    };
    static constexpr std::size_t kMinSlots = 16;

    const Entry *FindEntry(std::string_view word, std::uint32_t hash) const
    {
        for (std::size_t i = hash & fMask;; i = (i + 1) & fMask) {
            const Slot s = fSlots[i];
            if (s.entry == 0)
                return nullptr;
            if (s.hash == hash && SameWord(fEntries[s.entry - 1], word))
                return &fEntries[s.entry - 1];
        }
    }
    bool SameWord(const Entry &e, std::string_view word) const;
    void Rehash(std::size_t slotCount);

    bool fCaseSensitive;
    const unsigned char *fFold;
    std::string fText; // all words, back to back
    std::vector<Entry> fEntries;
    std::vector<Slot> fSlots; // never empty, at most a quarter full
    std::size_t fMask = 0;
};

} // namespace tarvel

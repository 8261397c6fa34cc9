/*
 * Stores keywords in a hash table of fixed-size buckets and finds them by probing bucket after
 * bucket. Words are stored once in fText, folded through a byte table that lowercases ASCII
 * letters when the table is case-insensitive. fEntries keeps insertion order, and each slot
 * carries a copy of its entry's length and tag, with its entry number in fSlotEntries. Add places
 * one new word, or rebuilds every slot through Rehash when the table would pass half full.
 */
#include "highlight/KeywordTable.h"

#include <algorithm>

#include <array>
#include <cstring>

namespace tarvel {

namespace {

// With lower set, only 'A' to 'Z' map to lowercase; every other byte maps to itself.
constexpr std::array<unsigned char, 256> makeFold(bool lower)
{
    std::array<unsigned char, 256> t{};
    for (unsigned c = 0; c < 256; ++c)
        t[c] = static_cast<unsigned char>(lower && c >= 'A' && c <= 'Z' ? c + 32 : c);
    return t;
}

constexpr std::array<unsigned char, 256> kIdentity = makeFold(false);
constexpr std::array<unsigned char, 256> kLower = makeFold(true);

} // namespace

TKeywordTable::TKeywordTable(bool caseSensitive)
    : fCaseSensitive(caseSensitive), fFold(caseSensitive ? kIdentity.data() : kLower.data())
{
    Rehash(kMinBuckets);
}

TKeywordTable::TKeywordTable(bool caseSensitive, std::string_view commaList, int tag)
    : TKeywordTable(caseSensitive)
{
    AddList(commaList, tag);
}

bool TKeywordTable::SameTail(std::uint32_t entry, const char *word, std::size_t length) const
{
    // Compares only from byte 8 onward; the bytes before 8 are not checked here.
    const char *stored = fText.data() + fEntries[entry].offset;
    for (std::size_t k = 8; k < length; ++k)
        if (fFold[static_cast<unsigned char>(word[k])] != static_cast<unsigned char>(stored[k]))
            return false;
    return true;
}

void TKeywordTable::Place(std::size_t entry)
{
    const Entry &e = fEntries[entry];
    const std::string_view word(fText.data() + e.offset, e.length);
    // The probe moves to the next bucket, wrapping through the mask, until it finds a slot of
    // length 0; stored words are never empty, so that length marks a free slot.
    for (std::size_t b = Hash(word) & fBucketMask;; b = (b + 1) & fBucketMask)
        for (std::size_t k = 0; k < kBucketSlots; ++k) {
            Slot &slot = fBuckets[b].cells[k];
            if (slot.length == 0) {
                slot = Slot{KeyIn(word, 0, word.size()), e.length, e.tag};
                fSlotEntries[b * kBucketSlots + k] = static_cast<std::uint32_t>(entry);
                return;
            }
        }
}

void TKeywordTable::Rehash(std::size_t bucketCount)
{
    fBuckets.assign(bucketCount, Bucket{});
    fSlotEntries.assign(bucketCount * kBucketSlots, 0);
    // The mask is only right when bucketCount is a power of two, which kMinBuckets and the
    // doubling in Add have to keep.
    fBucketMask = bucketCount - 1;
    for (std::size_t n = 0; n < fEntries.size(); ++n)
        Place(n);
}

bool TKeywordTable::Add(std::string_view word, int tag)
{
    // Empty words, words too long for the 32-bit length field and duplicates are rejected and
    // return false.
    if (word.empty() || word.size() > 0xFFFFFFFFu || Contains(word))
        return false;
    Entry e{static_cast<std::uint32_t>(fText.size()), static_cast<std::uint32_t>(word.size()), tag};
    for (char c : word)
        fText.push_back(static_cast<char>(fFold[static_cast<unsigned char>(c)]));
    fEntries.push_back(e);
    fMaxLength = std::max(fMaxLength, word.size());
    // Half full at most, so most lookups read one bucket and a miss stops
    // there.
    if (fEntries.size() * 2 > fBuckets.size() * kBucketSlots)
        Rehash(fBuckets.size() * 2);
    else
        Place(fEntries.size() - 1);
    return true;
}

int TKeywordTable::AddList(std::string_view text, int tag, const TCharSet &wordChars)
{
    int added = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        // Any byte outside wordChars separates words. Example: "if, then ,else" yields if, then
        // and else.
        while (i < text.size() && !wordChars.Contains(static_cast<unsigned char>(text[i])))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && wordChars.Contains(static_cast<unsigned char>(text[i])))
            ++i;
        // Duplicates are skipped and not counted in the result.
        if (i > start && Add(text.substr(start, i - start), tag))
            ++added;
    }
    return added;
}

int TKeywordTable::AddList(std::string_view commaList, int tag)
{
    // Bytes 33 to 255 except the comma, so spaces and control characters also separate words.
    TCharSet wordChars = TCharSet::Range(33, 255);
    wordChars.Remove(',');
    return AddList(commaList, tag, wordChars);
}

void TKeywordTable::Clear()
{
    fText.clear();
    fEntries.clear();
    fMaxLength = 0;
    Rehash(kMinBuckets);
}

// Words come back in insertion order and in their folded form.
std::vector<std::string_view> TKeywordTable::Words() const
{
    std::vector<std::string_view> words;
    words.reserve(fEntries.size());
    for (const Entry &e : fEntries)
        words.emplace_back(fText.data() + e.offset, e.length);
    return words;
}

} // namespace tarvel

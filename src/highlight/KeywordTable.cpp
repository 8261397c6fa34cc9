#include "highlight/KeywordTable.h"

#include <algorithm>

#include <array>
#include <cstring>

namespace tarvel {

namespace {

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
    Rehash(kMinSlots);
}

TKeywordTable::TKeywordTable(bool caseSensitive, std::string_view commaList, int tag)
    : TKeywordTable(caseSensitive)
{
    AddList(commaList, tag);
}

bool TKeywordTable::SameWord(const Entry &e, std::string_view word) const
{
    if (e.length != word.size())
        return false;
    const char *stored = fText.data() + e.offset;
    for (std::size_t k = 0; k < word.size(); ++k)
        if (fFold[static_cast<unsigned char>(word[k])] != static_cast<unsigned char>(stored[k]))
            return false;
    return true;
}

void TKeywordTable::Rehash(std::size_t slotCount)
{
    fSlots.assign(slotCount, Slot{0, 0});
    fMask = slotCount - 1;
    for (std::size_t n = 0; n < fEntries.size(); ++n) {
        std::size_t i = fEntries[n].hash & fMask;
        while (fSlots[i].entry != 0)
            i = (i + 1) & fMask;
        fSlots[i] = Slot{fEntries[n].hash, static_cast<std::uint32_t>(n + 1)};
    }
}

bool TKeywordTable::Add(std::string_view word, int tag)
{
    if (word.empty())
        return false;
    const std::uint32_t hash = Hash(word);
    if (FindEntry(word, hash))
        return false;
    Entry e{static_cast<std::uint32_t>(fText.size()), static_cast<std::uint32_t>(word.size()), hash, tag};
    for (char c : word)
        fText.push_back(static_cast<char>(fFold[static_cast<unsigned char>(c)]));
    fEntries.push_back(e);
    fMaxLength = std::max(fMaxLength, word.size());
    // A sparse table makes a miss, the common case in a lexer, one probe.
    if (fEntries.size() * 4 > fSlots.size()) {
        Rehash(fSlots.size() * 2);
    } else {
        std::size_t i = hash & fMask;
        while (fSlots[i].entry != 0)
            i = (i + 1) & fMask;
        fSlots[i] = Slot{hash, static_cast<std::uint32_t>(fEntries.size())};
    }
    return true;
}

int TKeywordTable::AddList(std::string_view text, int tag, const TCharSet &wordChars)
{
    int added = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && !wordChars.Contains(static_cast<unsigned char>(text[i])))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && wordChars.Contains(static_cast<unsigned char>(text[i])))
            ++i;
        if (i > start && Add(text.substr(start, i - start), tag))
            ++added;
    }
    return added;
}

int TKeywordTable::AddList(std::string_view commaList, int tag)
{
    TCharSet wordChars = TCharSet::Range(33, 255);
    wordChars.Remove(',');
    return AddList(commaList, tag, wordChars);
}

void TKeywordTable::Clear()
{
    fText.clear();
    fEntries.clear();
    fMaxLength = 0;
    Rehash(kMinSlots);
}

std::vector<std::string_view> TKeywordTable::Words() const
{
    std::vector<std::string_view> words;
    words.reserve(fEntries.size());
    for (const Entry &e : fEntries)
        words.emplace_back(fText.data() + e.offset, e.length);
    return words;
}

} // namespace tarvel

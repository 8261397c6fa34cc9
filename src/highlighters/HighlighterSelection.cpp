/*
 * Keeps highlighters in a list sorted by case-folded language name, and picks one for a file by
 * testing its extension against each highlighter's DefaultFilter in list order. The filter text is
 * split on "|" and ";" with empty pieces kept. Those same pieces are rebuilt into Qt dialog
 * filters. Extensions are compared in lower case, and an empty extension or file name selects
 * nothing.
 */
#include "highlighters/HighlighterSelection.h"

#include "base/AsciiText.h"
#include "highlight/HighlighterBase.h"
#include "highlighters/TextCase.h"

#include <algorithm>

namespace tarvel {
namespace {

// Only A-Z are folded; bytes 128 and up compare as they stand.
unsigned char FoldAscii(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

// Splits at every sep; keeps empty pieces.
std::vector<std::string_view> Split(std::string_view s, char sep)
{
    // "a;;b" gives "a", "", "b"; an empty input gives one empty piece, and a trailing separator
    // gives an empty last piece.
    std::vector<std::string_view> out;
    for (;;) {
        const std::size_t p = s.find(sep);
        out.push_back(s.substr(0, p));
        if (p == std::string_view::npos)
            return out;
        s.remove_prefix(p + 1);
    }
}

} // namespace

int CompareLanguageNames(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = FoldAscii(a[i]), y = FoldAscii(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    // Equal up to the shorter length, the shorter name sorts first: "C" before "c#".
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

bool HighlighterList::Add(std::string_view languageName, TCustomHighlighter *highlighter)
{
    const auto pos = std::lower_bound(fEntries.begin(), fEntries.end(), languageName,
                                      [](const THighlighterListEntry &e, std::string_view name) {
                                          return CompareLanguageNames(e.LanguageName, name) < 0;
                                      });
    // Because the list is sorted by this same comparison, a name already present can only sit at
    // the lower_bound position, so one check finds duplicates.
    if (pos != fEntries.end() && CompareLanguageNames(pos->LanguageName, languageName) == 0)
        return false;
    fEntries.insert(pos, THighlighterListEntry{std::string(languageName), highlighter});
    return true;
}

int HighlighterList::IndexOf(std::string_view languageName) const
{
    // Linear scan; names are unique, so the first hit is the only one.
    for (std::size_t i = 0; i < fEntries.size(); ++i)
        if (CompareLanguageNames(fEntries[i].LanguageName, languageName) == 0)
            return int(i);
    return -1;
}

void BuildHighlighterList(const std::vector<TCustomHighlighter *> &components, HighlighterList &list, bool append)
{
    if (!append)
        list.Clear();
    // Walking backwards adds the later of two same-named components first, and Add then refuses
    // the earlier one. Null entries are skipped.
    for (auto it = components.rbegin(); it != components.rend(); ++it)
        if (*it)
            list.Add((*it)->LanguageName(), *it);
}

std::string BuildFileFilter(const HighlighterList &list)
{
    std::string result;
    for (const THighlighterListEntry &e : list) {
        const std::string filter = e.Highlighter->DefaultFilter();
        if (filter.empty())
            continue;
        result += filter;
        // result is non-empty here because filter was. A filter already ending in "|" gets no
        // second one, so "A|*.a" then "B|*.b|" gives "A|*.a|B|*.b|".
        if (result.back() != '|')
            result += '|';
    }
    return result;
}

std::vector<std::string> FilterExtensions(std::string_view filter)
{
    std::vector<std::string> extensions;
    const std::size_t bar = filter.find('|');
    if (bar == std::string_view::npos)
        return extensions;
    // The pattern list ends at the next description.
    std::string_view list = filter.substr(bar + 1);
    // With no further "|", find gives npos and the rest is kept: "SQL Files (*.sql)|*.sql" yields
    // ".sql". Patterns not starting with "*", such as "Makefile", claim nothing.
    list = list.substr(0, list.find('|'));
    const std::string patterns = LowerCaseUtf8(list);
    for (std::string_view piece : Split(patterns, ';')) {
        piece = ascii::Trim(piece);
        if (!piece.empty() && piece.front() == '*')
            extensions.emplace_back(piece.substr(1));
    }
    return extensions;
}

bool FilterMatchesExtension(std::string_view filter, std::string_view extension)
{
    // A name without extension is claimed by no language, whatever stray
    // empty pattern a filter holds.
    if (extension.empty())
        return false;
    const std::string ext = LowerCaseUtf8(extension);
    for (const std::string &claimed : FilterExtensions(filter))
        if (claimed == ext)
            return true;
    return false;
}

TCustomHighlighter *HighlighterForExtension(const HighlighterList &list, std::string_view extension)
{
    if (extension.empty())
        return nullptr;
    const std::string ext = LowerCaseUtf8(extension);
    for (const THighlighterListEntry &e : list)
        if (FilterMatchesExtension(e.Highlighter->DefaultFilter(), ext))
            return e.Highlighter;
    return nullptr;
}

std::string_view ExtractFileExt(std::string_view fileName)
{
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos)
        return {};
    const std::size_t slash = fileName.rfind('/');
    // A dot that belongs to a directory, as in "a.d/file", gives no extension; ".bashrc" returns
    // ".bashrc" whole.
    if (slash != std::string_view::npos && slash > dot)
        return {};
    return fileName.substr(dot);
}

TCustomHighlighter *HighlighterForFile(const HighlighterList &list, std::string_view fileName)
{
    if (fileName.empty())
        return nullptr;
    return HighlighterForExtension(list, ExtractFileExt(fileName));
}

TCustomHighlighter *PickHighlighterByName(const HighlighterList &list, TCustomHighlighter *fallback,
                                          std::string_view fileName)
{
    // Tested before the lookup so an untitled document gets nullptr rather than the fallback.
    if (fileName.empty())
        return nullptr;
    if (TCustomHighlighter *hl = HighlighterForFile(list, fileName))
        return hl;
    return fallback;
}

std::string FilterToQtFilter(std::string_view filter)
{
    std::string out;
    const std::vector<std::string_view> parts = Split(filter, '|');
    // Pieces are taken as description and pattern pairs. With "Text Files|*.txt;*.csv|All
    // files|*.*|" there are five pieces; i takes 0 and 2, and the empty fifth piece is left out.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::string_view desc = ascii::Trim(parts[i]);
        std::string patterns;
        for (std::string_view p : Split(parts[i + 1], ';')) {
            p = ascii::Trim(p);
            if (p.empty())
                continue;
            if (!patterns.empty())
                patterns += ' ';
            patterns += p == "*.*" ? std::string_view("*") : p;
        }
        // A pair with no non-blank pattern is dropped, description and all.
        if (patterns.empty())
            continue;
        // "SQL Files (*.sql)" becomes "SQL Files"; a bracket with no "*", as in "C (ANSI)", stays.
        if (!desc.empty() && desc.back() == ')') {
            const std::size_t open = desc.rfind('(');
            if (open != std::string_view::npos && desc.find('*', open) != std::string_view::npos)
                desc = ascii::Trim(desc.substr(0, open));
        }
        if (desc.empty())
            desc = "Files";
        if (!out.empty())
            out += ";;";
        out += desc;
        out += " (";
        out += patterns;
        out += ')';
    }
    return out;
}

} // namespace tarvel

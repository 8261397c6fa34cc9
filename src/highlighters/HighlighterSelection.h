#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Choosing a highlighter by file name and building file-dialog filters.
// A filter has the form "Description|*.a;*.b", possibly followed by further
// "|Description|patterns" pairs.
namespace tarvel {

class TCustomHighlighter;

struct THighlighterListEntry {
    std::string LanguageName;
    TCustomHighlighter *Highlighter = nullptr;
};

// Highlighters by language name: sorted and unique, letter case ignored both
// for the order and for telling names apart.
class HighlighterList {
public:
    using const_iterator = std::vector<THighlighterListEntry>::const_iterator;

    // False, and nothing added, when the name is already present.
    bool Add(std::string_view languageName, TCustomHighlighter *highlighter);
    void Clear() { fEntries.clear(); }
    int IndexOf(std::string_view languageName) const; // -1 when absent

    std::size_t size() const { return fEntries.size(); }
    bool empty() const { return fEntries.empty(); }
    const THighlighterListEntry &operator[](std::size_t i) const { return fEntries[i]; }
    const_iterator begin() const { return fEntries.begin(); }
    const_iterator end() const { return fEntries.end(); }

private:
    std::vector<THighlighterListEntry> fEntries;
};

// ASCII letters compared without case; the order of the language menu.
int CompareLanguageNames(std::string_view a, std::string_view b);

// Adds every highlighter under its LanguageName; when two share a name the
// later one in the list wins. Without append the list is emptied first.
void BuildHighlighterList(const std::vector<TCustomHighlighter *> &components, HighlighterList &list,
                          bool append);

// Every non-empty DefaultFilter in list order, each closed by "|".
std::string BuildFileFilter(const HighlighterList &list);

// extension: with its dot, e.g. ".txt". Only the first pattern list of the
// filter counts, up to the next "|"; a pattern claims the extension when it
// is "*" and the extension. Letter case is ignored.
bool FilterMatchesExtension(std::string_view filter, std::string_view extension);
// What each pattern of that list claims: the text after its "*", in lower
// case (".txt" for "*.TXT").
std::vector<std::string> FilterExtensions(std::string_view filter);

// The first highlighter in list order whose filter matches, or nullptr.
TCustomHighlighter *HighlighterForExtension(const HighlighterList &list, std::string_view extension);

// From the last "." after the last "/", dot included; empty when none.
std::string_view ExtractFileExt(std::string_view fileName);

// nullptr for an empty name or an extension that no language claims.
TCustomHighlighter *HighlighterForFile(const HighlighterList &list, std::string_view fileName);

// The editor's choice for a document: nullptr for an untitled one, otherwise
// the claiming language or the fallback (plain text).
TCustomHighlighter *PickHighlighterByName(const HighlighterList &list, TCustomHighlighter *fallback,
                                          std::string_view fileName);

// The same filter in the form Qt file dialogs take:
// "Text Files|*.txt;*.csv|All files|*.*|" -> "Text Files (*.txt *.csv);;All files (*)".
// A description's own "(*...)" is replaced by the patterns; "*.*" becomes "*"
// because on Linux it would hide files without a dot.
std::string FilterToQtFilter(std::string_view filter);

} // namespace tarvel

/*
 * Works out which MIME types cover the catalogue's highlighters. CatalogueExtensions collects the
 * dotted extensions from every highlighter's default filter, sorted and without duplicates.
 * TextMimeTypesFor reads the parent links from the subclasses text and the globs from the globs2
 * text. It keeps each type whose "*suffix" glob names a wanted extension and which is text, either
 * under "text/" itself or through some chain of parents. PlainTextMimeType always comes first.
 */
#include "highlighters/DesktopMimeTypes.h"

#include "base/AsciiText.h"
#include "highlight/HighlighterBase.h"
#include "highlighters/HighlighterCatalogue.h"

#include <algorithm>
#include <map>
#include <set>

namespace tarvel {

namespace {

// Calls each(line) for every line of a database file but its comments.
template <class Each>
void forEachLine(std::string_view text, Each each)
{
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = ascii::Trim(text.substr(0, end));
        if (!line.empty() && line.front() != '#')
            each(line);
        // A final line without a newline is still read: end is npos, substr takes the rest, and
        // text becomes empty.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
}

bool isTextType(const std::string &type, const std::multimap<std::string, std::string> &parents,
                std::set<std::string> &seen)
{
    if (type.rfind("text/", 0) == 0)
        return true;
    // A type reached again, by a loop or by a second path, returns false; any first visit that had
    // found text would already have returned true.
    if (!seen.insert(type).second)
        return false; // a loop in the database
    const auto [from, to] = parents.equal_range(type);
    for (auto it = from; it != to; ++it)
        if (isTextType(it->second, parents, seen))
            return true;
    return false;
}

} // namespace

std::vector<std::string> CatalogueExtensions(const THighlighterCatalogue &catalogue)
{
    std::set<std::string> found;
    for (const THighlighterInstance &instance : catalogue.Instances()) {
        // Only entries that start with a dot and have more than the dot are kept, dot included, to
        // match the glob suffixes below.
        for (std::string &ext : FilterExtensions(instance.Highlighter->DefaultFilter()))
            if (ext.size() > 1 && ext.front() == '.')
                found.insert(std::move(ext));
    }
    return {found.begin(), found.end()};
}

std::vector<std::string> TextMimeTypesFor(const std::vector<std::string> &extensions, std::string_view globs2,
                                          std::string_view subclasses)
{
    std::multimap<std::string, std::string> parents;
    forEachLine(subclasses, [&](std::string_view line) {
        const std::size_t space = line.find(' ');
        if (space != std::string_view::npos)
            parents.emplace(std::string(line.substr(0, space)), std::string(ascii::Trim(line.substr(space + 1))));
    });
    const std::set<std::string> wanted(extensions.begin(), extensions.end());
    std::set<std::string> types;
    // Lines are "weight:type:glob" with optional flags after another colon.
    forEachLine(globs2, [&](std::string_view line) {
        const std::size_t first = line.find(':');
        // With no first colon, second stays npos, so any line with fewer than two colons is
        // skipped.
        const std::size_t second = first == std::string_view::npos ? first : line.find(':', first + 1);
        if (second == std::string_view::npos)
            return;
        std::string_view glob = line.substr(second + 1);
        glob = glob.substr(0, glob.find(':'));
        // Only "*suffix" globs count: "*.PY" becomes ".py", lower-cased to meet the dotted
        // extensions.
        if (glob.size() < 2 || glob.front() != '*')
            return;
        std::string ext(glob.substr(1));
        for (char &c : ext)
            c = char(ascii::ToLower(static_cast<unsigned char>(c)));
        if (!wanted.count(ext))
            return;
        // The type is the field between the first two colons.
        std::string type(line.substr(first + 1, second - first - 1));
        std::set<std::string> seen;
        if (isTextType(type, parents, seen))
            types.insert(std::move(type));
    });
    // PlainTextMimeType leads and is never repeated; the other types follow in the set's sorted
    // order.
    std::vector<std::string> result{std::string(PlainTextMimeType)};
    for (const std::string &type : types)
        if (type != PlainTextMimeType)
            result.push_back(type);
    return result;
}

} // namespace tarvel

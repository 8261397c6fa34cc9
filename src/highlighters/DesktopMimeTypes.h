#pragma once
// The file types the desktop may hand to the editor: the extensions the
// languages' filters claim, named by the desktop's MIME database.

#include <string>
#include <string_view>
#include <vector>

namespace tarvel {

class THighlighterCatalogue;

inline constexpr std::string_view PlainTextMimeType = "text/plain";

// Every extension of every language's filter (".py"), sorted, each once;
// the pattern for names without one ("*.") is left out.
std::vector<std::string> CatalogueExtensions(const THighlighterCatalogue &catalogue);

// The MIME types that the database (the texts of its "globs2" and
// "subclasses" files) gives for those extensions, keeping only text types:
// text/* and the types that derive from text/plain. text/plain comes first,
// the rest sorted, each once.
std::vector<std::string> TextMimeTypesFor(const std::vector<std::string> &extensions, std::string_view globs2,
                                          std::string_view subclasses);

} // namespace tarvel

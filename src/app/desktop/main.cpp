// Writes the desktop entry: its template with "@MIME_TYPES@" replaced by the
// text types of every extension the languages claim, as the build machine's
// MIME database names them. A missing database gives text/plain alone.
// Usage: tarvel-desktop-entry TEMPLATE MIME_DIR TARGET

#include "base/AtomicFile.h"
#include "base/FileBytes.h"
#include "highlighters/DesktopMimeTypes.h"
#include "highlighters/HighlighterCatalogue.h"

#include <cstdio>
#include <string>

namespace {
const std::string MimeTypesMark = "@MIME_TYPES@";
}

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: tarvel-desktop-entry TEMPLATE MIME_DIR TARGET\n");
        return 2;
    }
    std::string entry, error;
    if (!tarvel::ReadFileBytes(argv[1], entry, error)) {
        std::fprintf(stderr, "tarvel-desktop-entry: %s\n", error.c_str());
        return 1;
    }
    const std::size_t mark = entry.find(MimeTypesMark);
    if (mark == std::string::npos) {
        std::fprintf(stderr, "tarvel-desktop-entry: %s has no %s\n", argv[1], MimeTypesMark.c_str());
        return 1;
    }
    const std::string mimeDir = argv[2];
    std::string globs2, subclasses;
    if (!tarvel::ReadFileBytes(mimeDir + "/globs2", globs2, error) ||
        !tarvel::ReadFileBytes(mimeDir + "/subclasses", subclasses, error))
        std::fprintf(stderr, "tarvel-desktop-entry: warning: %s; only text/plain is claimed\n", error.c_str());

    const tarvel::THighlighterCatalogue catalogue;
    std::string types;
    for (const std::string &type :
         tarvel::TextMimeTypesFor(tarvel::CatalogueExtensions(catalogue), globs2, subclasses))
        types += type + ';';
    entry.replace(mark, MimeTypesMark.size(), types);
    if (!tarvel::WriteFileBytes(argv[3], entry, error)) {
        std::fprintf(stderr, "tarvel-desktop-entry: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

/*
 * Implements the tokens command, which runs a highlighter over one file and prints its tokens and
 * line states through DumpTokens. The highlighter comes from --language, matched against the
 * catalogue's names, or else from the file's name. Unlike export there is no plain-text fallback,
 * so a file of unknown kind is an error. A --settings INI file, if given, is loaded into that
 * highlighter before the file is read whole and dumped. Usage errors return 2; load, read and
 * write failures return 1.
 */
#include "cli/CliCommand.h"

#include "base/FileBytes.h"
#include "highlight/HighlighterBase.h"
#include "highlight/TokenDump.h"
#include "settings/IniFile.h"

#include <cstdio>
#include <string>
#include <vector>

#include "highlighters/HighlighterCatalogue.h"

using namespace tarvel;

namespace {

int runTokens(int argc, char **argv)
{
    std::string language;
    const char *settings = nullptr;
    const char *path = nullptr;
    // Each option takes its value from the next argument or after '='. A trailing "--language"
    // with no value matches neither form and ends in the error branch. The first argument that is
    // "-", empty, or not an option becomes the path; a second such argument is unexpected.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--language" && i + 1 < argc) {
            language = argv[++i];
        } else if (arg.substr(0, 11) == "--language=") {
            language = std::string(arg.substr(11));
        } else if (arg == "--settings" && i + 1 < argc) {
            settings = argv[++i];
        } else if (arg.substr(0, 11) == "--settings=") {
            // Points into argv itself, past the "--settings=" prefix.
            settings = argv[i] + 11;
        } else if (!path && (arg.empty() || arg[0] != '-' || arg == "-")) {
            path = argv[i];
        } else {
            std::fprintf(stderr, "tarvel-cli tokens: unexpected argument '%s'\n", argv[i]);
            return 2;
        }
    }
    if (!path) {
        std::fprintf(stderr, "usage: tarvel-cli tokens [--language NAME] [--settings FILE] FILE\n");
        return 2;
    }

    THighlighterCatalogue catalogue;
    TCustomHighlighter *highlighter = nullptr;
    if (!language.empty()) {
        for (const auto &entry : catalogue.List())
            if (TIniFile::SameName(entry.LanguageName, language))
                highlighter = entry.Highlighter;
        // When the language is unknown, every known name is listed on stderr to help the user.
        if (!highlighter) {
            std::fprintf(stderr, "tarvel-cli tokens: no language named '%s'; known languages:\n", language.c_str());
            for (const auto &entry : catalogue.List())
                std::fprintf(stderr, "  %s\n", entry.LanguageName.c_str());
            return 2;
        }
    } else {
        highlighter = catalogue.PickHighlighterByName(path);
    }
    if (!highlighter) {
        std::fprintf(stderr, "tarvel-cli tokens: no highlighter for '%s'\n", path);
        return 2;
    }

    // As the editor does at start: the instance's own settings file
    // overrides what the catalogue gave it.
    if (settings) {
        TIniFile ini;
        std::string error;
        if (!ini.Load(settings, error)) {
            std::fprintf(stderr, "tarvel-cli tokens: %s\n", error.c_str());
            return 1;
        }
        // Applied after the highlighter is chosen, so these values override what the catalogue
        // set.
        highlighter->ReadSettings(ini);
    }

    std::string data, error;
    if (!ReadFileBytes(path, data, error)) {
        std::fprintf(stderr, "tarvel-cli tokens: %s\n", error.c_str());
        return 1;
    }
    if (!DumpTokens(*highlighter, data, stdout)) {
        std::fprintf(stderr, "tarvel-cli tokens: write error\n");
        return 1;
    }
    return 0;
}

} // namespace

TARVEL_CLI_COMMAND(tokens, "tokens", "[--language NAME] [--settings FILE] FILE  print the highlighter's tokens and line states",
                   runTokens);

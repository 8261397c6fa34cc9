#include "cli/CliCommand.h"

#include "base/AtomicFile.h"
#include "encoding/Encodings.h"
#include "encoding/TextFile.h"
#include "export/ExportHTML.h"
#include "export/ExportRTF.h"
#include "highlighters/HighlighterCatalogue.h"
#include "settings/IniFile.h"

#include <cstdio>
#include <memory>
#include <string>

using namespace tarvel;

namespace {

constexpr const char *kUsage =
    "usage: tarvel-cli export --format html|rtf [--language NAME] [--charset NAME|CODEPAGE] [--fragment]\n"
    "                         [--title TEXT] FILE [OUT]\n";

int usageError(const std::string &message)
{
    std::fprintf(stderr, "tarvel-cli export: %s\n%s", message.c_str(), kUsage);
    return 2;
}

int failure(const std::string &message)
{
    std::fprintf(stderr, "tarvel-cli export: %s\n", message.c_str());
    return 1;
}

int runExport(int argc, char **argv)
{
    std::string format, language, title;
    // Detected as the editor does unless --charset names it: a short file
    // may not hold enough letters to tell its page.
    int encoding = DetectEncodingOnRead;
    int ansiCodePage = DefaultAnsiCodePage;
    bool fragment = false;
    std::string files[2];
    int fileCount = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--format" || arg == "--language" || arg == "--title") {
            if (i + 1 >= argc)
                return usageError(arg + " needs a value");
            (arg == "--format" ? format : arg == "--language" ? language : title) = argv[++i];
        } else if (arg == "--charset") {
            if (i + 1 >= argc)
                return usageError(arg + " needs a value");
            if (!ParseEncodingName(argv[++i], encoding, ansiCodePage))
                return usageError("unknown character set '" + std::string(argv[i]) + "'");
        } else if (arg == "--fragment") {
            fragment = true;
        } else if (fileCount < 2 && !(arg.size() > 1 && arg[0] == '-')) {
            files[fileCount++] = arg;
        } else {
            return usageError("unexpected argument " + arg);
        }
    }
    if (format != "html" && format != "rtf")
        return usageError("--format must be html or rtf");
    if (fragment && format != "html")
        return usageError("--fragment is for html only");
    if (fileCount == 0)
        return usageError("FILE is required");

    THighlighterCatalogue catalogue;
    TCustomHighlighter *highlighter = nullptr;
    if (!language.empty()) {
        for (const auto &entry : catalogue.List())
            if (TIniFile::SameName(entry.LanguageName, language))
                highlighter = entry.Highlighter;
        if (!highlighter)
            return usageError("no language named '" + language + "'");
    } else {
        highlighter = catalogue.PickHighlighterByName(files[0]);
        if (!highlighter)
            highlighter = catalogue.PlainText();
    }

    std::string text, error;
    TTextFileInfo info;
    if (!ReadTextFile(files[0], encoding, ansiCodePage, text, info, error))
        return failure(error);

    std::unique_ptr<TCustomExporter> exporter;
    if (format == "html") {
        auto html = std::make_unique<TExporterHTML>();
        html->SetCreateHTMLFragment(fragment);
        exporter = std::move(html);
    } else {
        exporter = std::make_unique<TExporterRTF>();
    }
    exporter->SetHighlighter(highlighter);
    // As the editor exports RTF: backgrounds take part.
    exporter->SetUseBackground(format == "rtf");
    exporter->SetTitle(title);

    if (fileCount == 1) {
        const auto result = exporter->ExportToSink(text, [](std::string_view block) {
            return std::fwrite(block.data(), 1, block.size(), stdout) == block.size();
        });
        if (result == TCustomExporter::TStreamResult::SinkFailed || std::fflush(stdout) != 0)
            return failure("cannot write to standard output");
        return 0;
    }

    TAtomicFile out(files[1]);
    if (!out.Open(error))
        return failure(error);
    std::string writeError;
    const auto result = exporter->ExportToSink(text, [&](std::string_view block) { return out.Write(block, writeError); });
    if (result == TCustomExporter::TStreamResult::SinkFailed)
        return failure(writeError);
    // An empty text exports nothing: OUT is written empty, as the file was.
    if (!out.Commit(error))
        return failure(error);
    return 0;
}

} // namespace

TARVEL_CLI_COMMAND(exportCommand, "export",
                   "--format html|rtf [--language NAME] [--charset NAME|CODEPAGE] [--fragment] [--title TEXT]\n"
                   "      FILE [OUT]   export as HTML or RTF",
                   runExport);

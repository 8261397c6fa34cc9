/*
 * Implements the export command, which writes a file as highlighted HTML or RTF. Arguments are
 * parsed and checked first, and errors return 2 with the usage text. A highlighter is then chosen
 * by --language or by the file's name, and an exporter is set up. The file is decoded block by
 * block into the exporter, whose stream callback writes either to OUT through a TAtomicFile or to
 * unbuffered stdout. Any read or write failure returns 1, and OUT is committed only after
 * EndStream succeeds.
 */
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

// Small enough that a block of text and its markup stay in the cache.
constexpr std::size_t kReadBlockSize = 64 * 1024;
constexpr const char *kStdoutError = "cannot write to standard output";

// Appended by usageError to every command-line error.
constexpr const char *kUsage =
    "usage: tarvel-cli export --format html|rtf [--language NAME] [--charset NAME|CODEPAGE] [--fragment]\n"
    "                         [--title TEXT] FILE [OUT]\n";

// Exit status 2 marks a bad command line; failure below returns 1 for read, write and open errors.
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
    // At most two positional arguments are taken: FILE first, then OUT.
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
            // Sets both encoding and ansiCodePage from the name or number; a name it does not know
            // ends with exit status 2.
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
        // The loop does not stop at a match, so when several entries match the last one wins.
        for (const auto &entry : catalogue.List())
            if (TIniFile::SameName(entry.LanguageName, language))
                highlighter = entry.Highlighter;
        if (!highlighter)
            return usageError("no language named '" + language + "'");
    } else {
        // Chosen from FILE's name, falling back to plain text, so an unrecognised kind of file
        // still exports.
        highlighter = catalogue.PickHighlighterByName(files[0]);
        if (!highlighter)
            highlighter = catalogue.PlainText();
    }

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

    std::string error, writeError;
    std::unique_ptr<TAtomicFile> out;
    // With OUT, the target must open before any export starts; without it, output goes to stdout.
    if (fileCount == 2) {
        out = std::make_unique<TAtomicFile>(files[1]);
        if (!out->Open(error))
            return failure(error);
    }
    // The exporter hands over large blocks: a stream buffer would only split
    // each into two writes.
    if (!out)
        std::setvbuf(stdout, nullptr, _IONBF, 0);
    // The sink returns false when a write fails and leaves the message in writeError for the
    // checks below.
    exporter->BeginStream([&](std::string_view block) {
        if (out)
            return out->Write(block, writeError);
        if (std::fwrite(block.data(), 1, block.size(), stdout) == block.size())
            return true;
        writeError = kStdoutError;
        return false;
    });
    // The file is exported as it is read, a block at a time, so neither its
    // text nor the output is ever held whole.
    bool sinkFailed = false;
    TTextFileInfo info;
    const bool read = ReadTextFileBlocks(files[0], encoding, ansiCodePage, kReadBlockSize,
                                         [&](std::string &block) {
                                             // A false result from AddToStream stops the reader;
                                             // the block is emptied before it is handed back.
                                             sinkFailed = !exporter->AddToStream(block);
                                             block.clear();
                                             return !sinkFailed;
                                         },
                                         info, error);
    // A write failure is reported first, with the message the sink kept.
    if (sinkFailed)
        return failure(writeError);
    if (!read)
        return failure(error);
    // An empty text exports nothing: OUT is written empty, as the file was.
    if (exporter->EndStream() == TCustomExporter::TStreamResult::SinkFailed)
        return failure(writeError);
    // On stdout, success also needs the final flush to succeed; otherwise the exit status is 1.
    if (!out)
        return std::fflush(stdout) == 0 ? 0 : failure(kStdoutError);
    // OUT is committed only here, after the whole export succeeded; every earlier return skips
    // this step.
    if (!out->Commit(error))
        return failure(error);
    return 0;
}

} // namespace

TARVEL_CLI_COMMAND(exportCommand, "export",
                   "--format html|rtf [--language NAME] [--charset NAME|CODEPAGE] [--fragment] [--title TEXT]\n"
                   "      FILE [OUT]   export as HTML or RTF",
                   runExport);

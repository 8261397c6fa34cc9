/*
 * Runs the convert subcommand. It parses the options, reads INPUT through ReadTextFile with the
 * given or detected encoding, refuses characters the target cannot hold unless --replace is given,
 * then writes OUTPUT through WriteTextFile. Exit status is 2 for bad usage, 1 for a read or write
 * failure, 3 for an unencodable character and 0 on success.
 */
#include "cli/CliCommand.h"
#include "encoding/CharsetInfo.h"
#include "encoding/Convert.h"
#include "encoding/Encodings.h"
#include "encoding/TextFile.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool parseInt(const char *s, int &value)
{
    char *end = nullptr;
    const long v = std::strtol(s, &end, 10);
    // Accepts only a non-empty string that strtol consumes entirely, so "12x" fails.
    if (!*s || *end)
        return false;
    value = int(v);
    return true;
}

int usageError(const char *message)
{
    std::fprintf(stderr, "tarvel-cli convert: %s\n"
                         "usage: tarvel-cli convert [--from N] [--charset CP] [--replace] --to N INPUT OUTPUT\n",
                 message);
    return 2;
}

int runConvert(int argc, char **argv)
{
    int from = tarvel::DetectEncodingOnRead;
    int to = -1;
    int charset = tarvel::DefaultAnsiCodePage;
    bool replace = false;
    std::string files[2];
    int fileCount = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Each of these flags takes the next argument as its number, and the loop then skips that
        // argument.
        if (arg == "--from" || arg == "--to" || arg == "--charset") {
            int value;
            if (i + 1 >= argc || !parseInt(argv[i + 1], value))
                return usageError((arg + " needs a number").c_str());
            ++i;
            if (arg == "--charset") {
                if (!tarvel::FindCharsetInfo(value))
                    return usageError("unknown character set code page");
                charset = value;
            } else {
                if (!tarvel::IsSupportedEncoding(value))
                    return usageError("unknown encoding number");
                (arg == "--from" ? from : to) = value;
            }
        } else if (arg == "--replace") {
            replace = true;
        } else if (fileCount < 2 && !(arg.size() > 1 && arg[0] == '-')) {
            files[fileCount++] = arg;
        } else {
            return usageError(("unexpected argument " + arg).c_str());
        }
    }
    // to stays -1 unless --to was given.
    if (to < 0 || fileCount != 2)
        return usageError("--to, INPUT and OUTPUT are required");

    std::string text, error;
    tarvel::TTextFileInfo info;
    if (!tarvel::ReadTextFile(files[0], from, charset, text, info, error)) {
        std::fprintf(stderr, "tarvel-cli convert: %s\n", error.c_str());
        return 1;
    }
    if (!replace) {
        char32_t c = 0;
        // Finds the offset and code point of the first character the target cannot hold, which are
        // reported with exit status 3.
        const std::uint64_t at = tarvel::FindUnencodable(text, to, charset, &c);
        if (at != tarvel::NoOffset) {
            std::fprintf(stderr,
                         "tarvel-cli convert: %s cannot hold U+%04X at byte %llu of the text; "
                         "use --replace to write a replacement\n",
                         tarvel::EncodingDisplayName(to, charset).c_str(), unsigned(c),
                         static_cast<unsigned long long>(at));
            return 3;
        }
    }
    // A byte order mark is kept only when writing UTF-8 and the input had one.
    const bool bom = to == tarvel::cpUtf8 && info.HasUtf8Bom;
    if (!tarvel::WriteTextFile(files[1], text, to, bom, charset, true, error)) {
        std::fprintf(stderr, "tarvel-cli convert: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

} // namespace

// Registers the subcommand with its name, usage line and entry point when static objects are
// initialized.
TARVEL_CLI_COMMAND(convert, "convert",
                   "[--from N] [--charset CP] [--replace] --to N INPUT OUTPUT   convert a text file between encodings",
                   runConvert);

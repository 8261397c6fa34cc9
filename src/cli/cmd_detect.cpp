/*
 * Implements the detect command: for each path it reads a leading sample and prints the encoding
 * number DetectEncoding gives. With --guess it instead prints the Cyrillic code page that
 * GuessCyrillicPage scores best. Each file is opened and read on its own, so a file that fails is
 * reported on stderr and sets exit status 1 while the others are still printed. A bad command line
 * returns 2.
 */
#include "cli/CliCommand.h"
#include "base/FileBytes.h"
#include "encoding/CyrillicGuess.h"
#include "encoding/Detect.h"
#include "encoding/Encodings.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// The Cyrillic page each file's letters fit best: its number, name and score,
// then the path; "-" for a file that is UTF-8, UTF-16 or has no byte above 0x7F.
int printGuesses(int first, int argc, char **argv)
{
    // Stays 0 unless some file cannot be opened or read; the loop goes on past such files.
    int status = 0;
    for (int i = first; i < argc; ++i) {
        const char *path = argv[i];
        std::string bytes, error;
        tarvel::TFileReader file;
        if (!file.Open(path, error)) {
            std::fprintf(stderr, "tarvel-cli detect: %s\n", error.c_str());
            status = 1;
            continue;
        }
        // Up to the guess sample is read. Detection sees only its first DetectSampleSize bytes,
        // and the min covers a shorter read, while the guess scores all n bytes.
        bytes.resize(tarvel::CyrillicGuessSampleSize);
        std::size_t n = 0;
        if (!file.Read(bytes.data(), bytes.size(), n, error)) {
            std::fprintf(stderr, "tarvel-cli detect: %s\n", error.c_str());
            status = 1;
            continue;
        }
        bytes.resize(n);
        const int detected =
            tarvel::DetectEncoding(bytes.data(), std::min(n, tarvel::DetectSampleSize), file.SizeAfterFirstRead(n, bytes.size()))
                .Encoding;
        // A UTF-8 or UTF-16 file gets an empty guess, whose CodePage of 0 prints as the row of
        // dashes.
        const tarvel::TCyrillicGuess guess = detected == tarvel::cpUtf8 || detected == tarvel::cpUtf16
                                                 ? tarvel::TCyrillicGuess()
                                                 : tarvel::GuessCyrillicPage(bytes);
        if (guess.CodePage == 0)
            std::printf("-\t-\t-\t%s\n", path);
        else
            std::printf("%d\t%s\t%.3f\t%s\n", guess.CodePage, tarvel::GuessedPageName(guess.CodePage), guess.Score,
                        path);
    }
    return status;
}

int runDetect(int argc, char **argv)
{
    // --guess is recognised only as the first argument, and then at least one file must follow it:
    // "detect --guess" alone gives argc 2, which is less than 3, so it prints the usage and
    // returns 2.
    const bool guess = argc >= 2 && std::string_view(argv[1]) == "--guess";
    if (argc < (guess ? 3 : 2)) {
        std::fprintf(stderr, "usage: tarvel-cli detect [--guess] FILE...\n");
        return 2;
    }
    if (guess)
        return printGuesses(2, argc, argv);
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        const char *path = argv[i];
        tarvel::TFileReader file;
        std::string error;
        // Sized to the detection sample; n receives how many bytes were actually read, which may
        // be fewer.
        char sample[tarvel::DetectSampleSize];
        std::size_t n = 0;
        // Read runs only when Open succeeded, so error holds the message of whichever step failed.
        if (!file.Open(path, error) || !file.Read(sample, sizeof sample, n, error)) {
            std::fprintf(stderr, "tarvel-cli detect: %s\n", error.c_str());
            status = 1;
            continue;
        }
        const std::uint64_t size = file.SizeAfterFirstRead(n, sizeof sample);
        std::printf("%d\t%s\n", tarvel::DetectEncoding(sample, n, size).Encoding, path);
    }
    return status;
}

} // namespace

TARVEL_CLI_COMMAND(detect, "detect", "[--guess] FILE...   print each file's encoding number, a TAB and its path;\n"
                                     "      with --guess, the Cyrillic page its letters fit best, its name and score",
                   runDetect);

#include "cli/CliCommand.h"
#include "base/FileBytes.h"
#include "encoding/Detect.h"

#include <cstdio>
#include <string>

namespace {

int runDetect(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: tarvel-cli detect FILE...\n");
        return 2;
    }
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        const char *path = argv[i];
        tarvel::TFileReader file;
        std::string error;
        char sample[tarvel::DetectSampleSize];
        std::size_t n = 0;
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

TARVEL_CLI_COMMAND(detect, "detect", "FILE...   print each file's encoding number, a TAB and its path", runDetect);

#include "cli/CliCommand.h"
#include "encoding/Detect.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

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
        std::FILE *f = std::fopen(path, "rb");
        struct stat st {};
        if (!f || fstat(fileno(f), &st) != 0 || S_ISDIR(st.st_mode)) {
            const int e = f && S_ISDIR(st.st_mode) ? EISDIR : errno;
            std::fprintf(stderr, "tarvel-cli detect: cannot read %s: %s\n", path, std::strerror(e));
            if (f)
                std::fclose(f);
            status = 1;
            continue;
        }
        char sample[tarvel::DetectSampleSize];
        const std::size_t n = std::fread(sample, 1, sizeof sample, f);
        const bool failed = std::ferror(f);
        std::fclose(f);
        if (failed) {
            std::fprintf(stderr, "tarvel-cli detect: cannot read %s\n", path);
            status = 1;
            continue;
        }
        const std::uint64_t size = std::max<std::uint64_t>(std::uint64_t(st.st_size), n);
        std::printf("%d\t%s\n", tarvel::DetectEncoding(sample, n, size).Encoding, path);
    }
    return status;
}

} // namespace

TARVEL_CLI_COMMAND(detect, "detect", "FILE...   print each file's encoding number, a TAB and its path", runDetect);

// Reading and writing throughput of the encodings against iconv converting
// the same files in the same run. Usage: bench_encoding [MEGABYTES] (100).
#include "encoding/Convert.h"
#include "encoding/TextFile.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// CPU time (user + system), so other processes on a busy machine do not
// skew the ratios.
double cpuSeconds(const rusage &r)
{
    return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

struct CpuTimer {
    rusage start{};
    CpuTimer() { getrusage(RUSAGE_SELF, &start); }
    double seconds() const
    {
        rusage now{};
        getrusage(RUSAGE_SELF, &now);
        return cpuSeconds(now) - cpuSeconds(start);
    }
};

// Runs iconv with its output sent to a file; returns its CPU seconds.
double iconv(const char *from, const char *to, const std::string &in, const std::string &out)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::string f = std::string("-f") + from, t = std::string("-t") + to;
    char *argv[] = {const_cast<char *>("iconv"), f.data(), t.data(), const_cast<char *>(in.c_str()), nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, "iconv", &actions, nullptr, argv, environ) != 0) {
        std::fprintf(stderr, "cannot start iconv\n");
        std::exit(1);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const double s = cpuSeconds(usage);
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "iconv %s -> %s failed\n", from, to);
        std::exit(1);
    }
    return s;
}

std::string makeText(std::size_t bytes)
{
    static const char *words[] = {"Съешь", "же", "ещё", "этих", "мягких", "французских", "булок,", "да",
                                  "выпей", "чаю.", "Ёжик", "в", "тумане", "-", "text", "line", "42"};
    std::string s;
    s.reserve(bytes + 64);
    unsigned seed = 12345;
    int col = 0;
    while (s.size() < bytes) {
        seed = seed * 1103515245 + 12345;
        const char *w = words[(seed >> 16) % (sizeof words / sizeof *words)];
        s += w;
        col += 8;
        if (col > 70) {
            s += '\n';
            col = 0;
        } else {
            s += ' ';
        }
    }
    return s;
}

} // namespace

int main(int argc, char **argv)
{
    const std::size_t mb = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100;
    const std::string dir = "/tmp/tarvel-bench-encoding";
    std::system(("mkdir -p " + dir).c_str());
    std::printf("generating %zu MB of Russian text in %s\n", mb, dir.c_str());
    const std::string text = makeText(mb << 20);

    struct Case {
        int encoding;
        const char *name;
        const char *iconvName;
    } cases[] = {{65001, "UTF-8", "UTF-8"}, {0, "Windows-1251", "CP1251"}, {20866, "KOI8-R", "KOI8-R"}};

    std::printf("%-14s %10s %10s %10s   %10s %10s %10s\n", "encoding", "read MB/s", "iconv", "ratio", "write MB/s",
                "iconv", "ratio");
    for (const Case &c : cases) {
        const std::string file = dir + "/" + c.name + ".txt";
        const std::string peerOut = dir + "/" + c.name + ".iconv";
        const std::string utf8File = dir + "/source.utf8";
        std::string error;
        if (!tarvel::WriteTextFile(utf8File, text, 65001, false, 1251, false, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }

        CpuTimer writeTimer;
        if (!tarvel::WriteTextFile(file, text, c.encoding, false, 1251, false, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        const double ourWrite = writeTimer.seconds();
        const double peerWrite = iconv("UTF-8", c.iconvName, utf8File, peerOut);

        std::string read;
        tarvel::TTextFileInfo info;
        CpuTimer readTimer;
        if (!tarvel::ReadTextFile(file, c.encoding, 1251, read, info, error) || read != text) {
            std::fprintf(stderr, "read back failed for %s\n", c.name);
            return 1;
        }
        const double ourRead = readTimer.seconds();
        const double peerRead = iconv(c.iconvName, "UTF-8", file, peerOut);

        const double textMb = double(text.size()) / (1 << 20);
        std::printf("%-14s %10.0f %10.0f %10.2f   %10.0f %10.0f %10.2f\n", c.name, textMb / ourRead,
                    textMb / peerRead, peerRead / ourRead, textMb / ourWrite, textMb / peerWrite,
                    peerWrite / ourWrite);
    }
    std::printf("CPU time; ratio = iconv time / our time (above 1: faster than iconv); MB of UTF-8 text per second\n");
    std::system(("rm -rf " + dir).c_str());
    return 0;
}

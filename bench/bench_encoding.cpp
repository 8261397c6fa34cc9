// Reading and writing throughput of the encodings against iconv converting
// the same files in the same run. Usage: bench_encoding [MEGABYTES] (100).
#include "encoding/Convert.h"
#include "encoding/TextFile.h"

#include "BenchProcess.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using bench::CpuTimer;

// Runs iconv with its output sent to a file; returns its CPU seconds.
double iconv(const char *from, const char *to, const std::string &in, const std::string &out)
{
    // Each call starts a fresh iconv process, so its start-up cost counts in the CPU seconds taken
    // from wait4. Every call truncates and rewrites the same output file.
    return bench::runPeer({"iconv", std::string("-f") + from, std::string("-t") + to, in}, out);
}

// The count is odd, so median takes the real middle value: with 5 rounds it is the third smallest.
constexpr int Rounds = 5;

struct Sample {
    // One round of our code and of iconv doing the same conversion, both in CPU seconds.
    double ours, peer; // CPU seconds
};

struct Summary {
    double ours, peer;      // median times
    // The ratio is taken per round before the median. So the median ratio can differ from the
    // median peer time divided by the median ours time.
    double ratio, low, high; // median, lowest and highest peer/ours ratio
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    // The vector is taken by value, so sorting leaves the caller's order alone. For an even size
    // the upper of the two middle values is returned; for 5 values it is index 2.
    return v[v.size() / 2];
}

Summary summarize(const std::vector<Sample> &samples)
{
    std::vector<double> ours, peer, ratio;
    for (const Sample &s : samples) {
        ours.push_back(s.ours);
        peer.push_back(s.peer);
        // A ratio above 1 means our side used less CPU than iconv in that round.
        ratio.push_back(s.peer / s.ours);
    }
    // low and high are iterators into ratio. They are dereferenced in the return below, while
    // ratio still exists.
    const auto [low, high] = std::minmax_element(ratio.begin(), ratio.end());
    return {median(ours), median(peer), median(ratio), *low, *high};
}

std::string makeText(std::size_t bytes)
{
    static const char *words[] = {"Съешь", "же", "ещё", "этих", "мягких", "французских", "булок,", "да",
                                  "выпей", "чаю.", "Ёжик", "в", "тумане", "-", "text", "line", "42"};
    std::string s;
    // The loop stops only after a word pushes the size past bytes, so the text can run over by one
    // word and its separator. The extra 64 bytes of reserve cover that.
    s.reserve(bytes + 64);
    unsigned seed = 12345;
    int col = 0;
    while (s.size() < bytes) {
        // Unsigned arithmetic wraps modulo 2^32, and the seed is fixed, so every run builds the
        // same text.
        seed = seed * 1103515245 + 12345;
        const char *w = words[(seed >> 16) % (sizeof words / sizeof *words)];
        s += w;
        // Every word counts as 8 columns whatever its byte length. col reaches 72 after the ninth
        // word, which is over 70, so each line holds nine words.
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
    // With no argument the size is 100 MB; an argument that does not parse as a number gives 0.
    const std::size_t mb = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100;
    const std::string dir = "/tmp/tarvel-bench-encoding";
    std::system(("mkdir -p " + dir).c_str());
    std::printf("generating %zu MB of Russian text in %s\n", mb, dir.c_str());
    // Shifting by 20 turns megabytes into bytes: 100 gives 104857600.
    const std::string text = makeText(mb << 20);

    struct Case {
        int encoding;
        const char *name;
        const char *iconvName;
    } cases[] = {{65001, "UTF-8", "UTF-8"}, {0, "Windows-1251", "CP1251"}, {20866, "KOI8-R", "KOI8-R"}};

    std::printf("%-14s %10s %10s %18s   %10s %10s %18s\n", "encoding", "read MB/s", "iconv", "ratio (range)",
                "write MB/s", "iconv", "ratio (range)");
    const std::string utf8File = dir + "/source.utf8";
    std::string error;
    // This UTF-8 file is written once and is the input of every iconv write run, so iconv converts
    // from UTF-8 just as our writer converts the in-memory text.
    if (!tarvel::WriteTextFile(utf8File, text, 65001, false, 1251, false, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // Every encoding's rates divide this one UTF-8 size. Files in other encodings can be smaller,
    // but all rows share the same MB basis.
    const double textMb = double(text.size()) / (1 << 20);
    for (const Case &c : cases) {
        const std::string file = dir + "/" + c.name + ".txt";
        const std::string peerOut = dir + "/" + c.name + ".iconv";
        std::vector<Sample> reads, writes;
        // Sides alternate round by round so a busy spell hits both alike.
        for (int round = 0; round < Rounds; ++round) {
            CpuTimer writeTimer;
            // Each round overwrites the file, and the read step below reads what this round just
            // wrote.
            if (!tarvel::WriteTextFile(file, text, c.encoding, false, 1251, false, error)) {
                std::fprintf(stderr, "%s\n", error.c_str());
                return 1;
            }
            const double ourWrite = writeTimer.seconds();
            writes.push_back({ourWrite, iconv("UTF-8", c.iconvName, utf8File, peerOut)});

            std::string read;
            tarvel::TTextFileInfo info;
            CpuTimer readTimer;
            // The text read back must equal the generated text byte for byte; otherwise the
            // benchmark stops.
            if (!tarvel::ReadTextFile(file, c.encoding, 1251, read, info, error) || read != text) {
                std::fprintf(stderr, "read back failed for %s\n", c.name);
                return 1;
            }
            const double ourRead = readTimer.seconds();
            // iconv decodes the same file our reader just read, back to UTF-8, so both sides do
            // the same conversion.
            reads.push_back({ourRead, iconv(c.iconvName, "UTF-8", file, peerOut)});
        }
        const Summary r = summarize(reads), w = summarize(writes);
        std::printf("%-14s %10.0f %10.0f %6.2f (%.2f-%.2f)   %10.0f %10.0f %6.2f (%.2f-%.2f)\n", c.name,
                    textMb / r.ours, textMb / r.peer, r.ratio, r.low, r.high, textMb / w.ours, textMb / w.peer,
                    w.ratio, w.low, w.high);
    }
    std::printf("CPU time; ratio = iconv time / our time (above 1: faster than iconv), median of %d interleaved rounds; MB of UTF-8 text per second\n",
                Rounds);
    // Removes the generated text and every output file.
    std::system(("rm -rf " + dir).c_str());
    return 0;
}

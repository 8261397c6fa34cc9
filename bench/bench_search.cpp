// Counting and replace-all of the search engines against grep and sed on the
// same files in the same run: one address and one hedgehog on every line,
// a million of each in 100 MB. Usage: bench_search [SMALL_MB LARGE_MB] (10 100).
#include "base/AtomicFile.h"
#include "base/FileBytes.h"
#include "search/EditRegexSearch.h"
#include "search/EditSearch.h"
#include "search/SearchRun.h"

#include "BenchProcess.h"

#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

using bench::CpuTimer;

constexpr std::size_t LineBytes = 100; // so 100 MB hold a million lines
const char *const Literal = "@mail";
// Every line holds one of four case variants of this word, and it is compiled with matchCase
// false, so the count equals the line count only when the engine folds Cyrillic case.
const char *const Folded = "ёжик";
const char *const Regex = "([a-z]+[0-9]+)@([a-z]+[0-9]+)";
// The regex captures the two halves of each line's address, so "user123@mail45" becomes "mail45 at
// user123"; the sed script does the same with \2 and \1.
const char *const Replacement = "$2 at $1";
const char *const SedScript = "s/([a-z]+[0-9]+)@([a-z]+[0-9]+)/\\2 at \\1/g";

void die(const std::string &what)
{
    std::fprintf(stderr, "%s\n", what.c_str());
    std::exit(1);
}

// Each call restarts the seed at 12345, so two calls with the same size build the same text.
std::string makeText(std::size_t bytes)
{
    static const char *words[] = {"Съешь", "же", "ещё", "этих", "мягких", "французских", "булок,", "да",
                                  "выпей", "чаю.", "в", "тумане", "-", "text", "line", "42", "mail"};
    static const char *hedgehogs[] = {"ёжик", "Ёжик", "ЁЖИК", "ёЖиК"};
    std::string s;
    // The last line may start just below the size and add a whole line, so room for two extra
    // lines avoids a reallocation.
    s.reserve(bytes + 2 * LineBytes);
    unsigned seed = 12345;
    // A linear congruential step; the shift drops the low bits, which repeat with a short period.
    auto next = [&seed] { return (seed = seed * 1103515245 + 12345) >> 16; };
    // The text ends on a newline and is at least the requested size, usually a little more.
    while (s.size() < bytes) {
        const std::size_t lineStart = s.size();
        while (s.size() - lineStart < LineBytes / 3) {
            s += words[next() % (sizeof words / sizeof *words)];
            s += ' ';
        }
        // "user", 0 to 999, "@mail", 0 to 99, for example "user123@mail45 ". "@" appears nowhere
        // else, so each line has one literal match and one regex match.
        s += "user" + std::to_string(next() % 1000) + "@mail" + std::to_string(next() % 100) + ' ';
        s += hedgehogs[next() % 4];
        // The padding stops at 88 bytes or more, and the last word can push past that, so line
        // lengths vary slightly.
        while (s.size() - lineStart < LineBytes - 12) {
            s += ' ';
            s += words[next() % (sizeof words / sizeof *words)];
        }
        s += '\n';
    }
    return s;
}

std::string readFile(const std::string &path)
{
    std::string bytes, error;
    if (!tarvel::ReadFileBytes(path, bytes, error))
        die(error);
    return bytes;
}

// Resident memory now, in bytes.
double residentBytes()
{
    long pages = 0, resident = 0;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE));
}

// Counts the occurrences in the text as the editor holds it.
std::size_t countIn(std::string_view text, tarvel::TSearchEngine &engine)
{
    std::size_t count = 0, pos = 0;
    tarvel::TSearchMatch m;
    for (;;) {
        const auto r = engine.FindForward(text, pos, text.size(), m);
        if (r == tarvel::TMatchResult::Failed)
            die(engine.LastError());
        if (r == tarvel::TMatchResult::NotFound)
            return count;
        ++count;
        pos = tarvel::PosAfterMatch(text, m);
    }
}

// grep -c prints one number; text that doesn't start with digits yields 0.
std::size_t grepCount(const std::string &resultFile)
{
    return std::strtoull(readFile(resultFile).c_str(), nullptr, 10);
}

// The ours and peer fields are CPU seconds. goal is the ours/peer ratio the row should stay at or
// under.
struct Row {
    std::string name;
    double ours = 0, peer = 0;
    double goal = 0;
    double withRead = 0; // ours plus reading the file, as the peer must
};

struct Measured {
    std::vector<Row> rows;
    double peakMb = 0, textMb = 0, newTextMb = 0;
    double replaceOnly = 0; // building the new text, without the write
};

Measured measure(std::size_t mb, const std::string &dir)
{
    const std::string input = dir + "/input.txt", peerOut = dir + "/peer.out", ourOut = dir + "/ours.out";
    std::string error;
    std::size_t lines = 0;
    {
        // The generated text lives only in this block, so it is freed before any timing or memory
        // baseline.
        const std::string text = makeText(mb << 20);
        for (char c : text)
            lines += c == '\n';
        if (!tarvel::WriteFileBytes(input, text, error))
            die(error);
    }
    Measured result;
    auto compile = [&](tarvel::TSearchEngine &engine, const char *pattern, bool matchCase) {
        if (!engine.Compile(pattern, matchCase, error))
            die(error);
    };
    // grepArgs is taken by value so the input path can be appended.
    auto count = [&](const char *name, tarvel::TSearchEngine &engine, std::vector<std::string> grepArgs) {
        CpuTimer readTimer;
        const std::string text = readFile(input);
        const double read = readTimer.seconds();
        CpuTimer timer;
        const std::size_t ours = countIn(text, engine);
        const double seconds = timer.seconds();
        grepArgs.push_back(input);
        const double peer = bench::runPeer(grepArgs, peerOut);
        // Every engine must find exactly one match per line, or the run stops.
        if (ours != lines)
            die(std::string(name) + ": " + std::to_string(ours) + " found in " + std::to_string(lines) + " lines");
        // In a byte locale grep folds no Cyrillic; the row still shows its time.
        const std::string rowName = grepCount(peerOut) == lines ? name : std::string(name) + " (grep miscounts)";
        result.rows.push_back({rowName, seconds, peer, 1.5, read + seconds});
    };

    tarvel::TEditSearch literal, folded;
    tarvel::TEditRegexSearch regex;
    compile(literal, Literal, true);
    compile(folded, Folded, false);
    compile(regex, Regex, true);
    count("count literal", literal, {"grep", "-cF", Literal});
    count("count literal, any case", folded, {"grep", "-ciF", Folded});
    count("count regex", regex, {"grep", "-cE", Regex});

    if (!regex.SetReplacement(Replacement, error))
        die(error);
    // Returns freed heap to the system so the resident baseline covers only what is still live.
    malloc_trim(0); // what the counts freed is not part of the baseline
    const double baseline = residentBytes();
    double read = 0, ours = 0;
    {
        CpuTimer readTimer;
        const std::string text = readFile(input);
        read = readTimer.seconds();
        CpuTimer timer;
        std::string out;
        std::size_t replaced = 0;
        // The search runs over the whole text.
        if (tarvel::ReplaceAllInRange(regex, text, 0, text.size(), out, replaced) != tarvel::TReplaceAllStatus::Done)
            die(regex.LastError());
        result.replaceOnly = timer.seconds();
        if (replaced != lines)
            die("replace-all replaced " + std::to_string(replaced) + " of " + std::to_string(lines));
        if (!tarvel::WriteFileBytes(ourOut, out, error))
            die(error);
        // The timer was not restarted, so this time covers the replace plus the file write.
        ours = timer.seconds();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        // On Linux ru_maxrss is in kilobytes and is the peak of the whole process so far.
        // Subtracting the baseline gives the growth above the program's state before the read.
        result.peakMb = (double(usage.ru_maxrss) * 1024 - baseline) / (1 << 20);
        result.textMb = double(text.size()) / (1 << 20);
        result.newTextMb = double(out.size()) / (1 << 20);
    }
    const double peer = bench::runPeer({"sed", "-E", SedScript, input}, peerOut);
    // Byte-for-byte equality with sed is required, so the row counts only when the output is
    // correct.
    if (readFile(ourOut) != readFile(peerOut))
        die("replace-all differs from sed's output");
    result.rows.push_back({"replace-all regex, write", ours, peer, 2.0, read + ours});
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    // Sizes are read only when both are given. "bench_search 5" still runs 10 and 100.
    const std::size_t small = argc > 2 ? std::strtoul(argv[1], nullptr, 10) : 10;
    const std::size_t large = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 100;
    // The peers match UTF-8 text as characters, as the engines do, unless
    // BENCH_PEER_LOCALE names another locale (C: bytes).
    const char *locale = std::getenv("BENCH_PEER_LOCALE");
    // An empty BENCH_PEER_LOCALE counts as unset.
    const std::string peerLocale = locale && *locale ? locale : "C.UTF-8";
    // setenv before any peer runs, so grep and sed inherit it.
    setenv("LC_ALL", peerLocale.c_str(), 1);
    const std::string dir = "/tmp/tarvel-bench-search";
    std::system(("mkdir -p " + dir).c_str());

    // Both runs push rows in the same order, so row i of a and row i of b are the same case.
    const Measured a = measure(small, dir);
    const Measured b = measure(large, dir);
    std::printf("%-40s %5s %9s %9s %7s %6s %8s %11s\n", "case", "MB", "ours s", "peer s", "ratio", "goal", "growth",
                "read+ours");
    for (std::size_t i = 0; i < a.rows.size(); ++i) {
        // Each case prints two lines, small size first, then large.
        for (const auto &[m, row] : {std::pair{small, a.rows[i]}, std::pair{large, b.rows[i]}}) {
            const bool isLarge = m == large;
            std::printf("%-40s %5zu %9.3f %9.3f %7.2f %6.1f", row.name.c_str(), m, row.ours, row.peer,
                        row.ours / row.peer, row.goal);
            // For example, 0.8 s at 100 MB over 0.1 s at 10 MB gives 8.00, against a linear 10.
            if (isLarge)
                std::printf(" %8.2f", row.ours / a.rows[i].ours);
            else
                std::printf(" %8s", "");
            std::printf(" %6.3f %4.2f\n", row.withRead, row.withRead / row.peer);
        }
    }
    std::printf("replace-all without the write: %.3f s at %zu MB, %.3f s at %zu MB (growth %.2f)\n", a.replaceOnly,
                small, b.replaceOnly, large, b.replaceOnly / a.replaceOnly);
    // The factor compares peak growth with the input size. A value near 2 means little beyond the
    // old and the new text.
    std::printf("memory during replace-all at %zu MB: %.1f MB over the program before reading = %.2fx the text "
                "(text %.1f MB + new text %.1f MB)\n",
                large, b.peakMb, b.peakMb / b.textMb, b.textMb, b.newTextMb);
    std::printf("CPU seconds; ours = the search on the text in memory (replace-all: and writing the file); ratio = "
                "ours / peer (goal: at most);\ngrowth = ours at %zu MB / ours at %zu MB (linear: %.0f); read+ours = "
                "with reading the file first, and its ratio\n",
                large, small, double(large) / double(small));
    std::printf("peers: grep -cF, grep -ciF, grep -cE, sed -E > file; LC_ALL=%s\n", peerLocale.c_str());
    // The input and both outputs are removed, since the directory is fixed and reused.
    std::system(("rm -rf " + dir).c_str());
    return 0;
}

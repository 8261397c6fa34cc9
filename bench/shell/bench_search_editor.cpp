// Replace-all through the editor: a regular expression with group references
// over a large document in the editing control, "Yes to all" at the first
// prompt, against sed writing the same replacement to a file.
// Usage: bench_search_editor [MEGABYTES] (100). Runs offscreen.
#include "app/CodeEdit.h"
#include "base/AtomicFile.h"
#include "base/FileBytes.h"
#include "search/SearchState.h"
#include "search/ui/ConfirmReplaceDialog.h"
#include "search/ui/EditorSearch.h"

#include "../BenchProcess.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Builds lines of at least 60 bytes of words, each ending in "userN@mailM end", until the text
// reaches the given size; the last line may run past it, which the extra 200 reserved bytes cover.
// With a 60-byte line, one more line is added whenever the size is still short, so 1 MB ends at or
// just past 1048576 bytes.
std::string makeText(std::size_t bytes)
{
    static const char *words[] = {"Съешь", "же", "ещё", "этих", "мягких",
                                  "булок,", "выпей", "чаю.", "text", "42"};
    std::string s;
    s.reserve(bytes + 200);
    unsigned seed = 12345;
    // A fixed-seed linear congruential step, so every run builds the same text; the shift drops
    // the weaker low bits.
    auto next = [&seed] { return (seed = seed * 1103515245 + 12345) >> 16; };
    while (s.size() < bytes) {
        const std::size_t start = s.size();
        while (s.size() - start < 60) {
            s += words[next() % (sizeof words / sizeof *words)];
            s += ' ';
        }
        s += "user" + std::to_string(next() % 1000) + "@mail" + std::to_string(next() % 100) + " end\n";
    }
    return s;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // sed inherits this environment, so it reads the bytes under one fixed UTF-8 locale whatever
    // the shell has set.
    setenv("LC_ALL", "C.UTF-8", 1);
    QApplication app(argc, argv);
    const std::size_t mb = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100;
    const std::string dir = "/tmp/tarvel-bench-search-editor";
    std::system(("mkdir -p " + dir).c_str());
    const std::string input = dir + "/input.txt", peerOut = dir + "/sed.out";

    // Megabytes to bytes: 100 << 20 is 104857600.
    const std::string text = makeText(mb << 20);
    std::string error;
    if (!tarvel::WriteFileBytes(input, text, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *edit = new TCodeEdit(&form);
    layout->addWidget(edit);
    form.resize(800, 600);
    form.show();
    edit->LoadBytes(QByteArray::fromStdString(text));

    tarvel::TSearchState &state = tarvel::SearchState();
    state.SearchText = "([a-z]+[0-9]+)@([a-z]+[0-9]+)";
    state.ReplaceText = "$2 at $1";
    state.RegularExpression = true;
    state.CaseSensitive = true;
    // A zero-interval timer fires on each turn of the event loop that the prompt runs, and clicks
    // Replace all once the dialog is visible, which answers "Yes to all" at the first prompt.
    QTimer answer;
    answer.setInterval(0);
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (ConfirmReplaceDialog && ConfirmReplaceDialog->isVisible())
            ConfirmReplaceDialog->btnReplaceAll->click();
    });
    answer.start();

    bench::CpuTimer timer;
    const int found = RunSearch(edit, &form, false, true, false);
    const double ours = timer.seconds();
    // The same pattern in sed's syntax: \2 and \1 are the editor's $2 and $1.
    const double sed = bench::runPeer({"sed", "-E", "s/([a-z]+[0-9]+)@([a-z]+[0-9]+)/\\2 at \\1/g", input}, peerOut);

    std::string expected;
    // Either a failed read or any byte of difference ends the run with an error before timings are
    // printed.
    if (!tarvel::ReadFileBytes(peerOut, expected, error) || edit->Bytes().toStdString() != expected) {
        std::fprintf(stderr, "the editor's text differs from sed's output\n");
        return 1;
    }
    std::printf("replace-all in the editor, %zu MB, %d occurrences: %.3f s CPU; sed -E to a file: %.3f s; "
                "ratio %.2f (goal: at most 3)\n",
                mb, found, ours, sed, ours / sed);
    std::system(("rm -rf " + dir).c_str());
    return 0;
}

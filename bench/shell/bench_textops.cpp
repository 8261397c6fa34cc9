// The text commands through the real editing control (offscreen) against
// sort and fmt on the same bytes in the same run: sort of a column block over
// whole lines against `sort -f`, justify against `fmt -w 78`, each side run
// several times interleaved, the median ratio printed with its range; then
// the other commands at a tenth of the size and at the full size, and what a
// rectangle built by the control itself costs per line.
// Usage: bench_textops [MEGABYTES] (100) [ROUNDS] (3) [peers: sort and justify only].
#include "app/CodeEdit.h"
#include "app/EditorOptions.h"
#include "textops/ui/TextCommands.h"
#include "../BenchProcess.h"

#include <QApplication>
#include <QKeyEvent>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Sci = QsciScintillaBase;

constexpr std::size_t Megabyte = 1 << 20;
constexpr int LineBytes = 100;
constexpr long RectangleLines = 10000;
constexpr int GrowPresses = 2000;

// Runs a command line with its output thrown away; returns its CPU seconds.
double runTool(std::vector<std::string> args)
{
    return bench::runPeer(std::move(args), "/dev/null");
}

// Lines of about LineBytes bytes of Latin and Cyrillic words.
std::string makeText(std::size_t bytes)
{
    static const char *const words[] = {
        "alpha", "Bravo", "charlie", "delta", "Echo", "foxtrot", "golf", "hotel", "india", "Juliet",
        "яблоко", "Груша", "ёжик", "жук", "ель", "дом", "Море", "солнце", "ветер", "книга",
        "lorem", "ipsum", "dolor", "Съешь", "же", "ещё", "этих", "мягких", "булок", "чаю"};
    std::mt19937 random(20261215);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(words) - 1);
    std::string text;
    text.reserve(bytes + LineBytes);
    while (text.size() < bytes) {
        std::size_t line = 0;
        while (line < LineBytes - 12) {
            const std::string word = words[pick(random)];
            if (line)
                text += ' ', ++line;
            text += word;
            line += word.size();
        }
        text += '\n';
    }
    text += std::string(LineBytes + 20, 'z') + '\n';
    return text;
}

// Selects everything the way Ctrl+A does, in the given selection mode; in
// Vertical Selection mode the rows are the whole lines.
void selectAll(TCodeEdit *edit, int mode)
{
    edit->SetSelectionMode(mode);
    edit->selectAll(true);
}

struct Run {
    double select = 0;  // CPU seconds the control takes to make the selection
    double command = 0; // CPU seconds of the command
    double undo = 0;
    double total() const { return select + command + undo; }
};

template <class Fn>
Run timeCommand(TCodeEdit *edit, const std::string &text, int mode, Fn command)
{
    const QByteArray bytes = QByteArray::fromRawData(text.data(), qsizetype(text.size()));
    edit->LoadBytes(bytes);
    Run run;
    const bench::CpuTimer s;
    selectAll(edit, mode);
    run.select = s.seconds();
    const bench::CpuTimer t;
    command(edit);
    run.command = t.seconds();
    if (!edit->isUndoAvailable()) {
        std::fprintf(stderr, "the command left no undo step\n");
        std::exit(1);
    }
    const bench::CpuTimer u;
    edit->undo();
    run.undo = u.seconds();
    if (edit->Bytes() != bytes) {
        std::fprintf(stderr, "undo did not restore the text\n");
        std::exit(1);
    }
    return run;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Our command and its peer, interleaved round by round.
template <class Fn>
void comparePeer(const char *name, TCodeEdit *edit, const std::string &text, int mode, Fn command,
                 const char *peerName, const std::vector<std::string> &peer, int rounds)
{
    std::vector<double> ours, theirs, ratios;
    Run last;
    for (int i = 0; i < rounds; ++i) {
        theirs.push_back(runTool(peer));
        last = timeCommand(edit, text, mode, command);
        ours.push_back(last.total());
        ratios.push_back(ours.back() / std::max(theirs.back(), 1e-6));
    }
    std::printf("%-8s %6.2f s (select %.2f, command %.2f, undo %.2f)  %-8s %6.2f s  ratio %5.2f  [%.2f .. %.2f]\n",
                name, median(ours), last.select, last.command, last.undo, peerName, median(theirs), median(ratios),
                *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()));
}

// A column block the control lays out itself: a rectangle from the first
// line's start to the end of line RectangleLines, as a drag or Shift+arrows
// would make it. The control measures every line of it.
double rectangleSeconds(TCodeEdit *edit, const std::string &text)
{
    edit->LoadBytes(QByteArray::fromRawData(text.data(), qsizetype(text.size())));
    edit->SetSelectionMode(smColumn);
    const long lines = std::min(RectangleLines, long(edit->SendScintilla(Sci::SCI_GETLINECOUNT)) - 1);
    const long end = edit->SendScintilla(Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(lines - 1));
    const bench::CpuTimer t;
    edit->SendScintilla(Sci::SCI_SETRECTANGULARSELECTIONANCHOR, 0UL);
    edit->SendScintilla(Sci::SCI_SETRECTANGULARSELECTIONCARET, static_cast<unsigned long>(end));
    return t.seconds();
}

// A rectangle grown the way a user holds Shift+Down in Vertical Selection
// mode, GrowPresses lines from the top.
double growSeconds(TCodeEdit *edit, const std::string &text)
{
    edit->LoadBytes(QByteArray::fromRawData(text.data(), qsizetype(text.size())));
    edit->SetSelectionMode(smColumn);
    const bench::CpuTimer t;
    for (int i = 0; i < GrowPresses; ++i) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::ShiftModifier);
        QApplication::sendEvent(edit, &press);
    }
    return t.seconds();
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each figure as soon as it is known
    const std::size_t megabytes = argc > 1 ? std::size_t(std::atoi(argv[1])) : 100;
    const int rounds = std::max(1, argc > 2 ? std::atoi(argv[2]) : 3);
    const bool peersOnly = argc > 3 && std::string(argv[3]) == "peers";
    const std::string text = makeText(megabytes * Megabyte);
    const std::string small = makeText(megabytes * Megabyte / 10);
    char path[] = "/tmp/bench_textops_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0 || write(fd, text.data(), text.size()) != ssize_t(text.size())) {
        std::fprintf(stderr, "cannot write %s\n", path);
        return 1;
    }
    close(fd);
    std::printf("%zu MB, %zu lines, %d rounds, CPU seconds\n", text.size() / Megabyte,
                std::size_t(std::count(text.begin(), text.end(), '\n')), rounds);

    TCodeEdit edit;
    edit.resize(800, 600);
    EditorOptions.LeftMargin = 0;
    EditorOptions.RightMargin = 78;
    EditorOptions.Paragraph = 0;

    // sort -f compares by bytes after folding ASCII case; ours collates.
    qputenv("LC_ALL", "C.UTF-8");
    comparePeer("sort", &edit, text, smColumn, [](TCodeEdit *e) { textcmd::SortLines(e); }, "sort -f",
                {"env", "LC_ALL=C.UTF-8", "sort", "-f", "--parallel=1", path}, rounds);
    comparePeer("justify", &edit, text, smNormal,
                [](TCodeEdit *e) { textcmd::FormatParagraph(e, 0, EditorOptions); }, "fmt", {"fmt", "-w", "78", path},
                rounds);

    if (peersOnly) {
        unlink(path);
        return 0;
    }

    struct Other {
        const char *name;
        int mode;
        void (*run)(TCodeEdit *);
    };
    const Other others[] = {
        {"upper", smNormal, [](TCodeEdit *e) { textcmd::ChangeCase(e, 0); }},
        {"capitalize", smNormal, [](TCodeEdit *e) { textcmd::ChangeCase(e, 2); }},
        {"left", smNormal, [](TCodeEdit *e) { textcmd::FormatParagraph(e, 1, EditorOptions); }},
        {"centre", smNormal, [](TCodeEdit *e) { textcmd::FormatParagraph(e, 2, EditorOptions); }},
    };
    for (const Other &o : others) {
        const Run a = timeCommand(&edit, small, o.mode, o.run);
        const Run b = timeCommand(&edit, text, o.mode, o.run);
        std::printf("%-10s %3zu MB %6.2f s  %3zu MB %6.2f s  ratio %5.2f\n", o.name, small.size() / Megabyte,
                    a.total(), text.size() / Megabyte, b.total(), b.total() / std::max(a.total(), 1e-6));
    }
    // The sum changes nothing, so it has no undo step to time.
    double sums[2];
    for (int i = 0; i < 2; ++i) {
        const std::string &t = i ? text : small;
        edit.LoadBytes(QByteArray::fromRawData(t.data(), qsizetype(t.size())));
        const bench::CpuTimer timer;
        selectAll(&edit, smColumn);
        textcmd::CalculateSum(&edit);
        sums[i] = timer.seconds();
    }
    std::printf("%-10s %3zu MB %6.2f s  %3zu MB %6.2f s  ratio %5.2f\n", "sum", small.size() / Megabyte, sums[0],
                text.size() / Megabyte, sums[1], sums[1] / std::max(sums[0], 1e-6));

    const double rectangle = rectangleSeconds(&edit, text);
    std::printf("rectangle built by the control: %.2f s for %ld lines (%.1f us a line)\n", rectangle,
                RectangleLines, rectangle / double(RectangleLines) * 1e6);
    const double grown = growSeconds(&edit, text);
    std::printf("rectangle grown by %d Shift+Down presses: %.2f s\n", GrowPresses, grown);
    unlink(path);
    return 0;
}

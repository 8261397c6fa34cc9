// The text commands through the real editing control (offscreen) against
// sort and fmt on the same bytes in the same run: sort of a column block over
// whole lines against `sort -f`, justify against `fmt -w 78`, and the other
// commands at a tenth of the size and at the full size.
// Usage: bench_textops [MEGABYTES] (100).
#include "app/CodeEdit.h"
#include "app/EditorOptions.h"
#include "textops/ui/TextCommands.h"
#include "../BenchProcess.h"

#include <QApplication>

#include <chrono>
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

struct Timer {
    rusage start{};
    std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
    Timer() { getrusage(RUSAGE_SELF, &start); }
    double cpu() const
    {
        rusage now{};
        getrusage(RUSAGE_SELF, &now);
        return bench::cpuSeconds(now) - bench::cpuSeconds(start);
    }
    double elapsed() const
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
    }
};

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

void selectAll(TCodeEdit *edit, int mode)
{
    edit->SetSelectionMode(mode);
    if (mode != smColumn) {
        edit->SendScintilla(Sci::SCI_SELECTALL);
        return;
    }
    // Whole lines: the last line is the widest, so the block reaches its end
    // without virtual space and the control lays the lines out once.
    const long lines = edit->SendScintilla(Sci::SCI_GETLINECOUNT);
    const long last = std::max(0L, lines - 2); // the text ends with a break
    const long end = edit->SendScintilla(Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(last));
    edit->SendScintilla(Sci::SCI_SETRECTANGULARSELECTIONANCHOR, 0UL);
    edit->SendScintilla(Sci::SCI_SETRECTANGULARSELECTIONCARET, static_cast<unsigned long>(end));
}

struct Run {
    double select = 0;  // CPU seconds the control takes to make the selection
    double command = 0; // CPU seconds of the command
    double undo = 0;
};

template <class Fn>
Run timeCommand(TCodeEdit *edit, const std::string &text, int mode, Fn command)
{
    edit->LoadBytes(QByteArray::fromRawData(text.data(), qsizetype(text.size())));
    Run run;
    Timer s;
    selectAll(edit, mode);
    run.select = s.cpu();
    Timer t;
    command(edit);
    run.command = t.cpu();
    if (edit->isUndoAvailable()) {
        Timer u;
        edit->undo();
        run.undo = u.cpu();
        if (edit->Bytes() != QByteArray::fromRawData(text.data(), qsizetype(text.size()))) {
            std::fprintf(stderr, "undo did not restore the text\n");
            std::exit(1);
        }
    }
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::size_t megabytes = argc > 1 ? std::size_t(std::atoi(argv[1])) : 100;
    const std::string text = makeText(megabytes * Megabyte);
    const std::string small = makeText(megabytes * Megabyte / 10);
    char path[] = "/tmp/bench_textops_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0 || write(fd, text.data(), text.size()) != ssize_t(text.size())) {
        std::fprintf(stderr, "cannot write %s\n", path);
        return 1;
    }
    close(fd);
    std::printf("%zu MB, %zu lines\n", text.size() / Megabyte,
                std::size_t(std::count(text.begin(), text.end(), '\n')));

    TCodeEdit edit;
    edit.resize(800, 600);
    EditorOptions.LeftMargin = 0;
    EditorOptions.RightMargin = 78;
    EditorOptions.Paragraph = 0;

    // sort -f compares by bytes after folding ASCII case; ours collates.
    qputenv("LC_ALL", "C.UTF-8");
    const double sortTool = runTool({"env", "LC_ALL=C.UTF-8", "sort", "-f", "--parallel=1", path});
    const Run sort = timeCommand(&edit, text, smColumn, [](TCodeEdit *e) { textcmd::SortLines(e); });
    std::printf("sort    %6.2f s  select %6.2f s  undo %5.2f s  sort -f %6.2f s  ratio %5.2f (with select %5.2f)\n",
                sort.command, sort.select, sort.undo, sortTool, sort.command / sortTool,
                (sort.command + sort.select) / sortTool);

    const double fmtTool = runTool({"fmt", "-w", "78", path});
    const Run justify = timeCommand(&edit, text, smNormal,
                                    [](TCodeEdit *e) { textcmd::FormatParagraph(e, 0, EditorOptions); });
    std::printf("justify %6.2f s  select %6.2f s  undo %5.2f s  fmt     %6.2f s  ratio %5.2f\n", justify.command,
                justify.select, justify.undo, fmtTool, justify.command / fmtTool);

    struct Other {
        const char *name;
        int mode;
        void (*run)(TCodeEdit *);
    };
    const Other others[] = {
        {"upper", smNormal, [](TCodeEdit *e) { textcmd::ChangeCase(e, 0); }},
        {"capitalize", smNormal, [](TCodeEdit *e) { textcmd::ChangeCase(e, 2); }},
        {"sum", smColumn, [](TCodeEdit *e) { textcmd::CalculateSum(e); }},
        {"left", smNormal, [](TCodeEdit *e) { textcmd::FormatParagraph(e, 1, EditorOptions); }},
        {"centre", smNormal, [](TCodeEdit *e) { textcmd::FormatParagraph(e, 2, EditorOptions); }},
    };
    for (const Other &o : others) {
        const Run a = timeCommand(&edit, small, o.mode, o.run);
        const Run b = timeCommand(&edit, text, o.mode, o.run);
        std::printf("%-10s %3zu MB %6.2f s  %3zu MB %6.2f s  ratio %5.2f  (select %.2f s, %.2f s)\n", o.name,
                    small.size() / Megabyte, a.command, text.size() / Megabyte, b.command,
                    b.command / std::max(a.command, 1e-6), a.select, b.select);
    }
    unlink(path);
    return 0;
}

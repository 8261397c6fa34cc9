// What one keystroke costs in the real editing control (offscreen, C/C++
// highlighting on), on a small and on a huge file: a character typed and
// taken back on the first line and on the middle line, each followed by the
// repaint that restyles what changed; and the jump to the end of a file never
// styled. A keystroke should cost what it changed, so big/small stays near 1.
// Usage: bench_editing [BIG_LINES] (2500000).
#include "app/CodeEdit.h"
#include "app/HighlighterLexer.h"
#include "highlight/LineStyles.h"
#include "highlighters/HighlighterCatalogue.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Sci = QsciScintillaBase;
using Clock = std::chrono::steady_clock;

constexpr int SmallLines = 10000;
constexpr int Keystrokes = 41;

std::string makeSource(int lines)
{
    static const char *const body[] = {
        "    for (int i = 0; i < count; ++i) // walk the items",
        "        total += items[i].value * 0x10 + 3.5e2;",
        "    /* a comment that spans",
        "       two lines */ const char *name = \"item\\n\";",
        "#define LIMIT 42",
        "static int helper(const std::string &text) { return int(text.size()); }",
    };
    std::string text;
    text.reserve(std::size_t(lines) * 50);
    for (int i = 0; i < lines; ++i) {
        text += body[i % std::size(body)];
        text += '\n';
    }
    return text;
}

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Draws the whole window, styling included.
void paint(TCodeEdit &edit)
{
    (void)edit.grab();
}

// Draws what changed, as the window on screen does after a keystroke: the
// control marks the region to redraw and the next turn of the event loop
// paints just that into the window's backing store.
void paintChanges()
{
    QCoreApplication::processEvents();
}

// Returns the milliseconds of the work the load left queued for the event loop.
double load(TCodeEdit &edit, const std::string &text)
{
    edit.LoadBytes(QByteArray::fromRawData(text.data(), qsizetype(text.size())));
    paint(edit);
    const Clock::time_point start = Clock::now();
    QCoreApplication::processEvents();
    return msSince(start);
}

// Median milliseconds of a character typed at a line and taken back, each
// step repainted as the user would see it: what changed, not the whole window.
double keystroke(TCodeEdit &edit, int line)
{
    const long pos = edit.SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    edit.SendScintilla(Sci::SCI_GOTOPOS, static_cast<unsigned long>(pos));
    paint(edit);
    std::vector<double> times;
    for (int i = 0; i < Keystrokes; ++i) {
        const Clock::time_point start = Clock::now();
        // A quote opens a string, so the line's end state changes as typing does.
        edit.SendScintilla(Sci::SCI_ADDTEXT, 1UL, i % 2 ? "x" : "\"");
        paintChanges();
        edit.SendScintilla(Sci::SCI_DELETEBACK);
        paintChanges();
        times.push_back(msSince(start) / 2);
    }
    return median(times);
}

// Milliseconds from the jump to the end until the text there is styled,
// through the turns of the event loop that styling takes; longest is the
// longest the window went without answering.
double jumpToEnd(TCodeEdit &edit, double &longest)
{
    const Clock::time_point start = Clock::now();
    edit.SendScintilla(Sci::SCI_DOCUMENTEND);
    paint(edit);
    longest = msSince(start);

    while (edit.Lexer()->StylingPending()) {
        const Clock::time_point turn = Clock::now();
        QCoreApplication::processEvents();
        longest = std::max(longest, msSince(turn));
    }
    paint(edit);
    return msSince(start);
}

// Milliseconds the highlighter alone takes over the text, line by line into
// style bytes, as the control's styling does without the control.
double lexOnly(tarvel::TCustomHighlighter &highlighter, const std::string &text)
{
    std::vector<char> styles(text.size());
    const std::vector<char> styleOfIndex(std::size_t(highlighter.AttributeCount()), 1);
    tarvel::TLineTokens tokens;
    const Clock::time_point start = Clock::now();
    highlighter.ResetLineState();
    std::size_t pos = 0;
    for (tarvel::TLineIndex line = 0; pos < text.size(); ++line) {
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        highlighter.ScanLine(std::string_view(text).substr(pos, end - pos), line, tokens);
        tarvel::FillLineStyles(tokens, styleOfIndex.data(), styleOfIndex.size(), 0, end - pos, styles.data() + pos);
        pos = end + 1;
    }
    return msSince(start);
}

// Median milliseconds of drawing the window when nothing changed.
double drawOnly(TCodeEdit &edit)
{
    std::vector<double> times;
    for (int i = 0; i < Keystrokes; ++i) {
        const Clock::time_point start = Clock::now();
        paint(edit);
        times.push_back(msSince(start));
    }
    return median(times);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int bigLines = argc > 1 ? std::atoi(argv[1]) : 2500000;
    tarvel::THighlighterCatalogue catalogue;

    TCodeEdit edit;
    edit.resize(1000, 800);
    edit.show();
    edit.SetHighlighter(catalogue.FindInstance("HlCpp"));

    const std::string small = makeSource(SmallLines), big = makeSource(bigLines);
    load(edit, small);
    const double smallFirst = keystroke(edit, 0), smallDraw = drawOnly(edit);
    const double smallMiddle = keystroke(edit, SmallLines / 2);
    double smallLongest = 0, bigLongest = 0;
    const double smallEnd = jumpToEnd(edit, smallLongest);

    Clock::time_point start = Clock::now();
    const double bigQueued = load(edit, big);
    const double bigLoad = msSince(start);
    const double bigEnd = jumpToEnd(edit, bigLongest);
    const double bigFirst = keystroke(edit, 0), bigDraw = drawOnly(edit);
    const double bigMiddle = keystroke(edit, bigLines / 2);

    // The styling alone, through the control, without drawing.
    load(edit, big);
    start = Clock::now();
    edit.Lexer()->StyleNow(-1);
    const double bigStyle = msSince(start);
    const double bigLex = lexOnly(*catalogue.FindInstance("HlCpp"), big);

    std::printf("%-40s %12s %12s %8s\n", "wall ms", "10k lines", "big", "big/small");
    std::printf("%-40s %12.3f %12.3f %8.2f\n", "keystroke on line 1", smallFirst, bigFirst, bigFirst / smallFirst);
    std::printf("%-40s %12.3f %12.3f %8.2f\n", "drawing the whole window", smallDraw, bigDraw, bigDraw / smallDraw);
    std::printf("%-40s %12.3f %12.3f %8.2f\n", "keystroke on the middle line", smallMiddle, bigMiddle,
                bigMiddle / smallMiddle);
    std::printf("%-40s %12.1f %12.1f %8.2f\n", "jump to the end, never styled", smallEnd, bigEnd, bigEnd / smallEnd);
    std::printf("%-40s %12.1f %12.1f\n", "  longest without answering", smallLongest, bigLongest);
    const double bigMb = double(big.size()) / (1 << 20);
    std::printf("big file: %d lines, %.0f MB, loaded and first screen shown in %.0f ms (of which %.0f ms queued "
                "after the load)\n", bigLines, bigMb, bigLoad, bigQueued);
    std::printf("styling it whole through the control: %.0f MB/s (the highlighter alone: %.0f MB/s); "
                "jump to its end and draw: %.0f MB/s\n",
                bigMb / (bigStyle / 1000), bigMb / (bigLex / 1000), bigMb / (bigEnd / 1000));
    return 0;
}

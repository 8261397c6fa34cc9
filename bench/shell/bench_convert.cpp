// What a change of encoding of a huge modified text costs the window: the
// text is written in Windows-1251 and read in KOI8-R beside the window, while
// the application notes the longest time it spent on one event (a key press
// waits at most that long) and the longest gap between two ticks of a 5 ms
// timer. Then the same with Esc half-way (the time Esc takes), and Ctrl+Z and
// Ctrl+Shift+Z after a whole conversion. Last, a text that grows: UTF-8
// Cyrillic read as Windows-1251 takes twice the bytes.
// Usage: bench_convert [MEGABYTES] (200: the size of the text in 1251).
#include "app/CodeEdit.h"
#include "app/DocumentEncoding.h"
#include "app/DocumentLoader.h"
#include "encoding/Encodings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using Sci = QsciScintillaBase;

constexpr int TickMilliseconds = 5;
constexpr int HalfWay = 50;

// Times each event handed out from the event loop itself, not the ones sent
// from inside another.
class TTimedApplication : public QApplication {
public:
    using QApplication::QApplication;
    long longest = 0;
    bool notify(QObject *receiver, QEvent *event) override
    {
        if (depth_ > 0)
            return QApplication::notify(receiver, event);
        ++depth_;
        QElapsedTimer clock;
        clock.start();
        const bool done = QApplication::notify(receiver, event);
        longest = std::max<long>(longest, long(clock.elapsed()));
        --depth_;
        return done;
    }

private:
    int depth_ = 0;
};

std::string makeText(std::size_t bytesIn1251)
{
    const std::string line = "Съешь же ещё этих мягких французских булок, да выпей чаю. 0123456789\n";
    // Cyrillic letters take two bytes in UTF-8 and one in 1251.
    const std::size_t lineIn1251 = QString::fromUtf8(line.data(), qsizetype(line.size())).size();
    std::string text;
    text.reserve(bytesIn1251 / lineIn1251 * line.size() + line.size());
    for (std::size_t n = 0; n < bytesIn1251; n += lineIn1251)
        text += line;
    return text;
}

struct TRun {
    long longestEvent = 0;
    long longestGap = 0; // between two ticks of the timer
    long elapsed = 0;
    long escape = -1; // the time Esc took
    bool ok = false;
};

TDocumentLoader::TConversion sameSize()
{
    TDocumentLoader::TConversion conversion;
    conversion.from = {tarvel::cpWindows, false};
    conversion.fromAnsiCodePage = 1251;
    conversion.to = tarvel::cpKoi8R;
    conversion.toAnsiCodePage = 1251;
    return conversion;
}

TDocumentLoader::TConversion growing()
{
    TDocumentLoader::TConversion conversion;
    conversion.from = {tarvel::cpUtf8, false};
    conversion.to = tarvel::cpWindows;
    conversion.toAnsiCodePage = 1251;
    return conversion;
}

// Converts the control's text, Esc at stopAt percent (never when over 100).
TRun convert(TCodeEdit &edit, int stopAt, const TDocumentLoader::TConversion &conversion)
{
    TDocumentLoader loader(&edit, conversion);
    TRun run;
    QEventLoop loop;
    QElapsedTimer clock;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(TickMilliseconds);
    QElapsedTimer sinceTick;
    bool stop = false;
    auto *app = static_cast<TTimedApplication *>(QCoreApplication::instance());
    app->longest = 0;
    // Esc comes as an event of its own, never inside the loader's work.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        run.longestGap = std::max<long>(run.longestGap, long(sinceTick.restart()));
        if (stop && loader.Running()) {
            QElapsedTimer esc;
            esc.start();
            loader.Cancel();
            run.escape = long(esc.elapsed());
            loop.quit();
        }
    });
    QObject::connect(&loader, &TDocumentLoader::Progress, [&](int percent) { stop = stop || percent >= stopAt; });
    QObject::connect(&loader, &TDocumentLoader::Finished, [&](bool ok) {
        run.ok = ok;
        loop.quit();
    });
    clock.start();
    sinceTick.start();
    ticker.start();
    loader.Start();
    loop.exec();
    run.elapsed = long(clock.elapsed());
    run.longestEvent = app->longest;
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    TTimedApplication app(argc, argv);
    const std::size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 200;
    const std::string text = makeText(megabytes << 20);
    TCodeEdit edit;
    edit.resize(800, 600);
    edit.show();
    edit.SendScintilla(Sci::SCI_SETUNDOCOLLECTION, 0UL);
    edit.SendScintilla(Sci::SCI_APPENDTEXT, static_cast<unsigned long>(text.size()), text.data());
    edit.SendScintilla(Sci::SCI_SETUNDOCOLLECTION, 1UL);
    edit.SendScintilla(Sci::SCI_INSERTTEXT, 0UL, "Ж");
    // The caret at the end: its place in characters is the whole text away.
    edit.SendScintilla(Sci::SCI_DOCUMENTEND);
    std::string before(EditorText(&edit));
    std::printf("text: %zu MB in Windows-1251, %zu MB in the control\n", megabytes, before.size() >> 20);

    const auto stopHalfWay = [&](const TDocumentLoader::TConversion &conversion) {
        const TRun stopped = convert(edit, HalfWay, conversion);
        std::printf("Esc at %d %%: longest event %ld ms, longest timer gap %ld ms, Esc took %ld ms, text back: %s\n",
                    HalfWay, stopped.longestEvent, stopped.longestGap, stopped.escape,
                    EditorText(&edit) == before ? "yes" : "NO");
    };
    stopHalfWay(sameSize());
    const auto whole = [&](const char *what, const TDocumentLoader::TConversion &conversion) {
        const TRun run = convert(edit, HalfWay * 3, conversion);
        std::printf("%s: %ld ms, longest event %ld ms, longest timer gap %ld ms, %zu MB after, ok: %s\n", what,
                    run.elapsed, run.longestEvent, run.longestGap, std::size_t(EditorText(&edit).size()) >> 20,
                    run.ok ? "yes" : "NO");
        const std::string after(EditorText(&edit));
        QElapsedTimer undo;
        undo.start();
        edit.undo();
        const long undone = long(undo.elapsed());
        const bool back = EditorText(&edit) == before;
        undo.restart();
        edit.redo();
        const long redone = long(undo.elapsed());
        std::printf("  Ctrl+Z after it: %ld ms, text back: %s; Ctrl+Shift+Z: %ld ms, converted again: %s\n", undone,
                    back ? "yes" : "NO", redone, EditorText(&edit) == after ? "yes" : "NO");
        edit.undo();
        // A keystroke now drops the converted text.
        undo.restart();
        edit.SendScintilla(Sci::SCI_INSERTTEXT, 0UL, "x");
        std::printf("  an edit after Ctrl+Z: %ld ms\n", long(undo.elapsed()));
        edit.undo();
    };
    whole("whole conversion", sameSize());
    // The text as UTF-8 Cyrillic of the same size, which grows when read as 1251.
    edit.LoadBytes(QByteArray(before.data(), qsizetype(before.size())));
    edit.SendScintilla(Sci::SCI_INSERTTEXT, 0UL, "Ж");
    edit.SendScintilla(Sci::SCI_DOCUMENTEND);
    before = std::string(EditorText(&edit));
    stopHalfWay(growing());
    whole("growing conversion", growing());
    return 0;
}

// What a change of encoding of a huge modified text costs the window: the
// text is written in Windows-1251 and read in KOI8-R beside the window, while
// a 10 ms timer on the window's thread notes the longest gap between its
// ticks. Then the same with Esc half-way (the time Esc takes), and Ctrl+Z
// after a whole conversion (the time the undo takes).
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

constexpr int TickMilliseconds = 10;
constexpr int HalfWay = 50;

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
    long longestGap = 0;
    long elapsed = 0;
    long escape = -1; // the time Esc took
    bool ok = false;
};

// Converts the control's text, Esc at stopAt percent (never when over 100).
TRun convert(TCodeEdit &edit, int stopAt)
{
    TDocumentLoader::TConversion conversion;
    conversion.from = {tarvel::cpWindows, false};
    conversion.fromAnsiCodePage = 1251;
    conversion.to = tarvel::cpKoi8R;
    conversion.toAnsiCodePage = 1251;
    TDocumentLoader loader(&edit, conversion);
    TRun run;
    QEventLoop loop;
    QElapsedTimer clock, sinceTick;
    QTimer ticker;
    ticker.setInterval(TickMilliseconds);
    bool stop = false;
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
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const std::size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 200;
    const std::string text = makeText(megabytes << 20);
    TCodeEdit edit;
    edit.resize(800, 600);
    edit.show();
    edit.SendScintilla(Sci::SCI_SETUNDOCOLLECTION, 0UL);
    edit.SendScintilla(Sci::SCI_APPENDTEXT, static_cast<unsigned long>(text.size()), text.data());
    edit.SendScintilla(Sci::SCI_SETUNDOCOLLECTION, 1UL);
    edit.SendScintilla(Sci::SCI_INSERTTEXT, 0UL, "Ж");
    const std::string before(EditorText(&edit));
    std::printf("text: %zu MB in Windows-1251, %zu MB in the control\n", megabytes, before.size() >> 20);

    const TRun stopped = convert(edit, HalfWay);
    std::printf("Esc at %d %%: longest gap %ld ms, Esc took %ld ms, text back: %s\n", HalfWay, stopped.longestGap,
                stopped.escape, EditorText(&edit) == before ? "yes" : "NO");

    const TRun whole = convert(edit, HalfWay * 3);
    std::printf("whole conversion: %ld ms, longest gap %ld ms, ok: %s\n", whole.elapsed, whole.longestGap,
                whole.ok ? "yes" : "NO");
    QElapsedTimer undo;
    undo.start();
    edit.SendScintilla(Sci::SCI_UNDO);
    std::printf("Ctrl+Z after it: %ld ms, text back: %s\n", long(undo.elapsed()),
                EditorText(&edit) == before ? "yes" : "NO");
    return 0;
}

// Printing: the engine's page set-up, ranges and copies into a PDF, block
// prints of exactly the selected characters, the preview window, and
// `tarvel --print-pdf`. PDFs are read back with poppler's tools when
// installed.

#include "MainFormTestEnv.h"
#include "ScriptedServices.h"

#include "app/CodeEdit.h"
#include "app/CommandsDataModule.h"
#include "app/HighlighterLexer.h"
#include "print/EditPrint.h"
#include "print/PreviewForm.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QPushButton>
#include <QToolButton>

namespace {

using Sci = QsciScintillaBase;

// PDF coordinates are in points, 72 to the inch and 25.4 millimetres to the inch, so a 25 mm
// margin comes to about 70.87 points.
constexpr double PointsPerMillimetre = 72.0 / 25.4;

// Output of a poppler tool, or a null string when it is not installed.
QString Poppler(const QString &tool, const QStringList &arguments)
{
    // findExecutable searches the PATH, and an empty result means the tool is missing; the caller
    // then gets a null string, which the helpers below turn into an empty list or a null field.
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return {};
    QProcess p;
    p.start(program, arguments);
    // The wait has no timeout. Only standard output is read, so anything the tool writes to
    // standard error is dropped.
    p.waitForFinished(-1);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of each page of a PDF.
QStringList PdfPages(const QString &pdf)
{
    // The "-" argument makes pdftotext write the text to standard output instead of to a file.
    QString text = Poppler(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // pdftotext ends every page with a form feed, so the last piece after splitting is blank. For
    // example, "a\fb\f" splits into "a", "b" and "", and the empty one is dropped. Without poppler
    // the text is null, its single empty piece is dropped too, and the list comes out empty.
    QStringList pages = text.split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// pdfinfo prints one "Field: value" line per field. The multiline option anchors the pattern at
// each line, and the result is a null string when the field is absent or the tool is missing.
QString PdfInfo(const QString &pdf, const QString &field)
{
    const QString info = Poppler(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpression re(QStringLiteral("^%1:[ ]*(.*)$").arg(field), QRegularExpression::MultilineOption);
    const auto m = re.match(info);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

// Lets printed text be compared with expected text whatever spacing the extractor adds around each
// line or around the whole text.
QStringList TrimmedLines(const QString &text)
{
    QStringList lines;
    for (const QString &line : text.trimmed().split(QLatin1Char('\n')))
        lines << line.trimmed();
    return lines;
}

// Gives an empty array when the file cannot be opened, so a missing file compares unequal to any
// content it should keep.
QByteArray ReadAll(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Only pdftotext is looked for; the tests take its presence to mean pdfinfo and pdftoppm are there
// as well.
bool HavePoppler()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

QByteArray NumberedLines(int count)
{
    QByteArray text;
    for (int i = 1; i <= count; ++i)
        text += "line " + QByteArray::number(i) + "\n";
    return text;
}

} // namespace

// Each test gets a freshly started main form from init, and cleanup requires StopMainForm to
// return 0. Every PDF and source file is written under dir, which is removed with the test object.
class TestPrint : public TMainFormTest {
    Q_OBJECT

    QTemporaryDir dir;

    TCommandsDataModule *dm() const { return form->CommandsModule(); }
    QString pdf(const QString &name) const { return dir.filePath(name); }
    // Writes content to a file in dir and opens it in the form, giving the editor that shows it.
    TCodeEdit *openFile(const QString &name, const QByteArray &content)
    {
        return OpenWrittenFile(dir.filePath(name), content);
    }
    // An empty name opens an untitled document, and settle lets the form finish creating its
    // editor before findChild looks for it. findChild returns one matching descendant, so this
    // relies on the new document's editor being the one found.
    TCodeEdit *newDocument(const QByteArray &content)
    {
        form->OpenDocument(QString(), false);
        settle();
        auto *edit = form->findChild<TCodeEdit *>();
        edit->LoadBytes(content);
        return edit;
    }
    // The scripted dialog answer has to be queued before the action runs, because the print dialog
    // takes it when shown. Its fields are: accepted, output file, first and last page, and copies.
    // settle runs pending events so the action's enabled state is current before it is checked.
    void printTo(QAction *action, const QString &file, int from = 0, int to = 0, int copies = 1)
    {
        services->printAnswers.push_back({true, file, from, to, copies});
        settle();
        QVERIFY2(action->isEnabled(), qPrintable(action->objectName()));
        action->trigger();
    }

private slots:
    void init() { QVERIFY(StartMainForm()); }
    void cleanup() { QCOMPARE(StopMainForm(), 0); }

    // Margins from the paper's edges, no line numbers, the document's full
    // path as the title, on a white page with dark text.
    void engineSettingsReachThePage()
    {
        // A default-constructed engine carries the margins in millimetres; the bounding-box check
        // further down compares the left one with 25 mm in points.
        const TEditPrint engine;
        QCOMPARE(engine.Margins.Left, 25.0);
        QCOMPARE(engine.Margins.Right, 15.0);
        QCOMPARE(engine.Margins.Top, 25.0);
        QCOMPARE(engine.Margins.Bottom, 25.0);
        QVERIFY(!engine.Margins.MirrorMargins && !engine.LineNumbers && engine.Wrap);

        // A dark desktop must not print white text on the white page.
        const QPalette saved = QApplication::palette();
        // Black base and window with white text mimic a dark desktop theme for the duration of one
        // print.
        QPalette dark = saved;
        dark.setColor(QPalette::Base, Qt::black);
        dark.setColor(QPalette::Text, Qt::white);
        dark.setColor(QPalette::Window, Qt::black);
        dark.setColor(QPalette::WindowText, Qt::white);
        QApplication::setPalette(dark);
        TCodeEdit *edit = openFile(QStringLiteral("first.cpp"), "Word // a comment\nint x = 1;\n");
        printTo(dm()->actFilePrint, pdf(QStringLiteral("settings.pdf")));
        // The palette is put back before any check can end the test early, so a failure never
        // leaves the dark palette for later tests.
        QApplication::setPalette(saved);
        QVERIFY(edit);
        QVERIFY(QFile::exists(pdf(QStringLiteral("settings.pdf"))));
        // printPageCounts gets one entry per print with its page count: exactly one print of one
        // page.
        QCOMPARE(services->printPageCounts, std::vector<int>{1});
        if (!HavePoppler())
            QSKIP("poppler-utils not installed");

        // The PDF's Title is the document's full path, not just its file name.
        QCOMPARE(PdfInfo(pdf(QStringLiteral("settings.pdf")), QStringLiteral("Title")),
                 dir.filePath(QStringLiteral("first.cpp")));
        QCOMPARE(PdfPages(pdf(QStringLiteral("settings.pdf"))).join(QString()).trimmed(),
                 QStringLiteral("Word // a comment\nint x = 1;"));
        // The first word sits at the left and top margins: no line number before it.
        const QString boxes = Poppler(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf(QStringLiteral("settings.pdf")), QStringLiteral("-")});
        // With -bbox, pdftotext writes each word as an element whose attributes give its box; this
        // captures the left and top edges of "Word".
        const auto word = QRegularExpression(QStringLiteral("xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>Word<")).match(boxes);
        QVERIFY2(word.hasMatch(), qPrintable(boxes.left(400)));
        // Within 2 points of the 25 mm left margin (about 70.87 pt), so nothing such as a line
        // number stands before the word. The top may sit lower than the margin because of line
        // spacing, hence only a lower bound with 1 point of slack.
        QVERIFY(qAbs(word.captured(1).toDouble() - 25 * PointsPerMillimetre) < 2.0);
        QVERIFY(word.captured(2).toDouble() >= 25 * PointsPerMillimetre - 1.0);

        // pdftoppm renders the single page in grey at 40 dpi and appends ".png" to the given name
        // itself.
        const QString png = dir.filePath(QStringLiteral("page"));
        Poppler(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-gray"),
                                            QStringLiteral("-singlefile"), QStringLiteral("-png"),
                                            pdf(QStringLiteral("settings.pdf")), png});
        const QImage page(png + QStringLiteral(".png"));
        QVERIFY(!page.isNull());
        int darkest = 255;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                darkest = std::min(darkest, qGray(page.pixel(x, y)));
        // A pixel near the corner, outside the margins, must be pure white: the dark palette's
        // base colour does not reach the paper.
        QCOMPARE(qGray(page.pixel(2, 2)), 255);
        // At least one pixel darker than mid-grey means the text was not printed white on white.
        QVERIFY2(darkest < 128, "the text is not dark on the page");
    }

    // Pages 2 to 3 of five with two copies: 2, 3, 2, 3 and nothing else;
    // 2, 2, 3, 3 not collated, and 3, 2, 3, 2 in reverse order.
    void rangeAndCopiesIntoPdf()
    {
        // 240 short lines give several pages; the check below asks for at least four, because the
        // range needs pages 2 and 3 to exist among others.
        TCodeEdit *edit = openFile(QStringLiteral("five.txt"), NumberedLines(240));
        QVERIFY(edit);
        printTo(dm()->actFilePrint, pdf(QStringLiteral("range.pdf")));
        QVERIFY(!services->printPageCounts.empty());
        // The page count of the whole print just made, used to check the PDF read back below.
        const int pages = services->printPageCounts.back();
        QVERIFY2(pages >= 4, qPrintable(QString::number(pages)));

        struct TOrder {
            const char *file;
            bool collate, reverse;
            // Pages are counted from 0 here, while the dialog's range counts from 1: printed pages
            // 2 and 3 are entries 1 and 2.
            std::vector<int> pages; // of the whole document, from 0
        };
        const std::vector<TOrder> orders = {
            {"collated.pdf", true, false, {1, 2, 1, 2}},
            {"uncollated.pdf", false, false, {1, 1, 2, 2}},
            {"reversed.pdf", true, true, {2, 1, 2, 1}},
        };
        for (const TOrder &order : orders) {
            // Fields after the file: first page 2, last page 3, two copies, then collate and
            // reverse. Collated gives 2, 3, 2, 3, which is entries 1, 2, 1, 2 of the whole
            // document.
            services->printAnswers.push_back({true, pdf(QLatin1String(order.file)), 2, 3, 2, order.collate, order.reverse});
            settle();
            dm()->actFilePrint->trigger();
        }
        if (!HavePoppler())
            QSKIP("poppler-utils not installed");
        const QStringList whole = PdfPages(pdf(QStringLiteral("range.pdf")));
        // The read-back PDF must hold as many pages as the engine reported, so the page texts can
        // serve as a reference.
        QCOMPARE(whole.size(), pages);
        for (const TOrder &order : orders) {
            QStringList expected;
            for (int page : order.pages)
                expected << whole[page];
            QCOMPARE(PdfPages(pdf(QLatin1String(order.file))), expected);
        }
    }

    // A cancelled dialog prints nothing; an untitled document has no title.
    void cancelledAndUntitled()
    {
        newDocument("untitled text\n");
        // A false first field makes the scripted dialog report Cancel.
        services->printAnswers.push_back({false, pdf(QStringLiteral("cancelled.pdf"))});
        settle();
        dm()->actFilePrint->trigger();
        QVERIFY(!QFile::exists(pdf(QStringLiteral("cancelled.pdf"))));

        printTo(dm()->actFilePrint, pdf(QStringLiteral("untitled.pdf")));
        QVERIFY(QFile::exists(pdf(QStringLiteral("untitled.pdf"))));
        if (!HavePoppler())
            QSKIP("poppler-utils not installed");
        // QString equality treats null and empty alike, so both a missing Title line and an empty
        // value pass.
        QCOMPARE(PdfInfo(pdf(QStringLiteral("untitled.pdf")), QStringLiteral("Title")), QString());
    }

    // A cancelled print and a PDF that cannot be written leave what was
    // there; the failure is reported.
    void cancelAndFailureLeaveTheFile()
    {
        TCodeEdit *edit = openFile(QStringLiteral("cancel.txt"), NumberedLines(200));
        const QString kept = pdf(QStringLiteral("kept.pdf"));
        QFile old(kept);
        // A file already holding "old" shows whether a cancelled print replaces or truncates it.
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
        old.close();
        TEditPrint engine;
        // The engine takes the editor's text and font; printing goes to the engine's own printer,
        // whose output file is set next.
        engine.Load(edit, edit->font());
        engine.Printer().setOutputFileName(kept);
        QString error;
        int calls = 0;
        // The callback runs during printing, and returning false asks the engine to stop. The
        // first call makes calls 1 and returns true; the second makes it 2 and returns false, so
        // printing is cancelled after exactly two calls and the old file keeps "old".
        QCOMPARE(engine.Print(engine.Printer(), 0, 0, error, [&calls](int, int) { return ++calls < 2; }),
                 TPrintResult::Cancelled);
        QCOMPARE(calls, 2);
        QCOMPARE(ReadAll(kept), QByteArray("old"));

        const QString unwritable = dir.filePath(QStringLiteral("no/such/folder/x.pdf"));
        // Queues the Ok that closes the critical message box the failed write is expected to show.
        services->answers.push_back(QMessageBox::Ok);
        printTo(dm()->actFilePrint, unwritable);
        QCOMPARE(services->messages.size(), std::size_t(1));
        QCOMPARE(services->messages.back().icon, QMessageBox::Critical);
        // The failed print creates neither the file nor its folders.
        QVERIFY(!QFile::exists(unwritable));
    }

    // Print block prints the selected characters only, in the document's
    // colours, also when the selection starts inside a commented line.
    void blockPrintsExactlyTheSelection_data()
    {
        // Each row selects from anchor to caret, as a stream or as a column block, and gives the
        // text the PDF should hold.
        QTest::addColumn<bool>("column");
        QTest::addColumn<long>("anchor");
        QTest::addColumn<long>("caret");
        QTest::addColumn<QString>("printed");
        // "/* one\ntwo */ int x;\nthree four\n"
        QTest::newRow("stream inside lines") << false << 4L << 15L << QStringLiteral("ne\ntwo */ i");
        QTest::newRow("column block") << true << 1L << 10L << QStringLiteral("*\nwo");
    }
    void blockPrintsExactlyTheSelection()
    {
        QFETCH(bool, column);
        QFETCH(long, anchor);
        QFETCH(long, caret);
        QFETCH(QString, printed);
        TCodeEdit *edit = openFile(QStringLiteral("block.cpp"), "/* one\ntwo */ int x;\nthree four\n");
        QVERIFY(edit && edit->Highlighter());
        if (column) {
            // As the keys make one: from the anchor, right and down to the caret.
            ActiveEditTarget->SetSelectionMode(smColumn);
            edit->SendScintilla(Sci::SCI_GOTOPOS, static_cast<unsigned long>(anchor));
            const long line = edit->SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret));
            const long right = caret - edit->SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)) - anchor;
            for (long i = 0; i < right; ++i)
                QTest::keyClick(edit, Qt::Key_Right, Qt::ShiftModifier);
            for (long i = 0; i < line; ++i)
                QTest::keyClick(edit, Qt::Key_Down, Qt::ShiftModifier);
        } else {
            // SCI_SETSEL takes the anchor first and the caret second.
            edit->SendScintilla(Sci::SCI_SETSEL, static_cast<unsigned long>(anchor), caret);
        }
        // The PDF is named after the data row, with spaces turned into hyphens, for example
        // "stream-inside-lines.pdf".
        const QString file = pdf(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')) + QStringLiteral(".pdf"));
        printTo(dm()->actFilePrintBlock, file);
        QVERIFY(QFile::exists(file));

        if (HavePoppler())
            QCOMPARE(TrimmedLines(PdfPages(file).join(QString())), TrimmedLines(printed));
    }

    // The print control takes the look of the document's styles character
    // for character.
    void blockKeepsTheDocumentsStyles()
    {
        TCodeEdit *edit = openFile(QStringLiteral("styles.cpp"), "/* one\ntwo */ int x;\n");
        QVERIFY(edit && edit->Highlighter());
        edit->SendScintilla(Sci::SCI_SETSEL, 7UL, 17L); // "two */ int"
        TEditPrint engine;
        engine.Load(edit, edit->font());
        engine.SelectedOnly = true;
        // Control() is read only after PageCount has run with SelectedOnly set.
        QVERIFY(engine.PageCount(engine.Printer()) == 1);
        const QsciScintilla *control = engine.Control();
        QCOMPARE(control->text(), QStringLiteral("two */ int"));
        // A character's look is its style's foreground colour, bold flag and italic flag, read
        // through its style number, so the two controls are compared by look even if their style
        // numbers differ.
        const auto look = [](const QsciScintilla *c, long pos) {
            const auto style = static_cast<unsigned long>(c->SendScintilla(Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(pos)));
            return QList<long>{c->SendScintilla(Sci::SCI_STYLEGETFORE, style), c->SendScintilla(Sci::SCI_STYLEGETBOLD, style),
                               c->SendScintilla(Sci::SCI_STYLEGETITALIC, style)};
        };
        // Character i of the print control must look like character 7 + i of the editor.
        for (long i = 0; i < 10; ++i)
            QCOMPARE(look(control, i), look(edit, 7 + i));
        // "two" is in the comment, "int" a reserved word: two looks.
        QVERIFY(look(control, 0) != look(control, 7));
        // Without a selection a block print has nothing to print.
        edit->SendScintilla(Sci::SCI_SETEMPTYSELECTION, 0UL);
        // The selection was cleared after Load, yet the count drops to 0. So PageCount reads the
        // editor's current selection, not one taken at Load time.
        QCOMPARE(engine.PageCount(engine.Printer()), 0);
    }

    // The preview window: caption, whole page first, zoom in steps of 50
    // between 50 and 200, and the page keys with the Next and Prev rules.
    void previewWindow()
    {
        // 150 lines fill at least three pages, so both the first and the last page can be told
        // apart from a middle one.
        TCodeEdit *edit = openFile(QStringLiteral("preview.txt"), NumberedLines(150));
        TEditPrint engine;
        engine.Load(edit, edit->font());
        engine.DocTitle = QStringLiteral("/a/b.txt");
        // The caption is built from DocTitle.
        TPreviewForm preview(engine);
        QCOMPARE(preview.windowTitle(), QStringLiteral("Tarvel - /a/b.txt (Preview)"));
        QVERIFY(preview.windowState() & Qt::WindowMaximized);
        QCOMPARE(preview.ScaleMode(), TPreviewForm::pscWholePage);
        QCOMPARE(preview.ScalePercent(), 100);
        QVERIFY(preview.PageCount() >= 3);
        const int last = preview.PageCount();

        QVERIFY(preview.actZoomOut->isEnabled());
        // The first zoom-out goes from whole-page 100 to 50 and switches to user scaling. 50 is
        // the floor, so both the action and its button are disabled.
        preview.actZoomOut->trigger();
        QCOMPARE(preview.ScalePercent(), 50);
        QCOMPARE(preview.ScaleMode(), TPreviewForm::pscUserScaled);
        QVERIFY(!preview.actZoomOut->isEnabled() && !preview.btnZoomOut->isEnabled());
        // Each zoom-in adds 50 up to the ceiling of 200. At 200 the preview widget's factor is
        // 2.0, that is, the percentage over 100.
        for (int step : {100, 150, 200}) {
            QVERIFY(preview.actZoomIn->isEnabled());
            preview.actZoomIn->trigger();
            QCOMPARE(preview.ScalePercent(), step);
        }
        QVERIFY(!preview.actZoomIn->isEnabled());
        QCOMPARE(preview.EditPrintPreview->zoomFactor(), 2.0);

        struct TKey {
            Qt::Key key;
            int page;
        };
        QCOMPARE(preview.CurrentPage(), 1);
        QVERIFY(!preview.actPagePrev->isEnabled() && preview.actPageNext->isEnabled());
        // PageUp on page 1 and PageDown on the last page stay put, End and Home jump to the ends,
        // and after each key Prev is enabled only above page 1 and Next only below the last page.
        for (const TKey &k : {TKey{Qt::Key_PageUp, 1}, TKey{Qt::Key_PageDown, 2}, TKey{Qt::Key_End, last},
                              TKey{Qt::Key_PageDown, last}, TKey{Qt::Key_PageUp, last - 1}, TKey{Qt::Key_Home, 1}}) {
            QTest::keyClick(preview.EditPrintPreview, k.key);
            QCOMPARE(preview.CurrentPage(), k.page);
            QCOMPARE(preview.actPagePrev->isEnabled(), k.page > 1);
            QCOMPARE(preview.actPageNext->isEnabled(), k.page < last);
        }
        // Shown first so that hiding it with Escape is something isVisible can detect.
        preview.show();
        QTest::keyClick(preview.EditPrintPreview, Qt::Key_Escape);
        QVERIFY(!preview.isVisible());
    }

    // The preview's own Print prints the whole text it shows.
    void previewPrintsWhatItShows()
    {
        TCodeEdit *edit = openFile(QStringLiteral("shown.txt"), "first line\nsecond line\n");
        // Only "first" is selected, yet the preview's Print is expected to output both lines.
        edit->SendScintilla(Sci::SCI_SETSEL, 0UL, 5L);
        services->printAnswers.push_back({true, pdf(QStringLiteral("preview.pdf"))});
        settle();
        bool shown = false;
        // The zero-time timer fires inside the modal loop that the preview action starts. It
        // clicks Print, which takes the queued answer, and then Close, which ends the loop. shown
        // records that the timer found the preview at all.
        QTimer::singleShot(0, this, [&shown] {
            auto *preview = qobject_cast<TPreviewForm *>(QApplication::activeModalWidget());
            if (!preview)
                return;
            shown = true;
            preview->btnPrint->click();
            preview->btnClose->click();
        });
        dm()->actFilePrintPreview->trigger();
        QVERIFY(shown);
        QVERIFY(QFile::exists(pdf(QStringLiteral("preview.pdf"))));
        if (HavePoppler())
            QCOMPARE(PdfPages(pdf(QStringLiteral("preview.pdf"))).join(QString()).trimmed(),
                     QStringLiteral("first line\nsecond line"));
    }

    // `tarvel --print-pdf`: its arguments, a missing FILE, an unwritable
    // OUT, and a PDF holding exactly the file's lines, with no display.
    void printPdfCommand()
    {
        // TARVEL_BIN_DIR is supplied by the build, so the test runs the program that was just
        // built.
        const QString tarvel = QStringLiteral(TARVEL_BIN_DIR "/tarvel");
        const QString notes = dir.filePath(QStringLiteral("notes.txt"));
        QFile f(notes);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The third line holds "été" as UTF-8 bytes, and the second starts with a tab.
        f.write("First note\n\tindented second\nthird, with UTF-8: \xc3\xa9t\xc3\xa9\n");
        f.close();
        const QString out = dir.filePath(QStringLiteral("notes.pdf"));
        const QString existing = dir.filePath(QStringLiteral("kept.pdf"));
        QFile keep(existing);
        QVERIFY(keep.open(QIODevice::WriteOnly));
        keep.write("old");
        keep.close();

        struct TRun {
            QStringList arguments;
            int exitCode;
            QString errorStart;
        };
        // Exit code 2 with a usage line for a wrong argument count, and 1 with a "tarvel:" message
        // for a missing input or an unwritable output. The successful run comes last because every
        // failing run checks that its output file does not exist yet.
        const std::vector<TRun> runs = {
            {{QStringLiteral("--print-pdf"), out}, 2, QStringLiteral("usage:")},
            {{QStringLiteral("--print-pdf"), out, notes, notes}, 2, QStringLiteral("usage:")},
            {{QStringLiteral("--print-pdf"), out, dir.filePath(QStringLiteral("missing.txt"))}, 1, QStringLiteral("tarvel:")},
            {{QStringLiteral("--print-pdf"), dir.filePath(QStringLiteral("no/such/dir/x.pdf")), notes}, 1, QStringLiteral("tarvel:")},
            {{QStringLiteral("--print-pdf"), existing, dir.filePath(QStringLiteral("missing.txt"))}, 1, QStringLiteral("tarvel:")},
            {{QStringLiteral("--print-pdf"), out, notes}, 0, QString()},
        };
        // With every display variable removed, the command has to print without a display.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        const QString settings = dir.filePath(QStringLiteral("settings"));
        // The settings folder is never created, so its existence afterwards would show that the
        // command wrote settings.
        env.insert(QStringLiteral("TARVEL_SETTINGS_DIR"), settings);
        for (const TRun &run : runs) {
            QProcess p;
            p.setProcessEnvironment(env);
            p.start(tarvel, run.arguments);
            QVERIFY(p.waitForFinished(60000));
            const QString error = QString::fromLocal8Bit(p.readAllStandardError());
            QCOMPARE(p.exitCode(), run.exitCode);
            if (run.exitCode != 0) {
                QVERIFY2(error.startsWith(run.errorStart), qPrintable(error));
                // Each failure reports on exactly one line of standard error.
                QCOMPARE(error.count(QLatin1Char('\n')), 1);
                QVERIFY(!QFile::exists(out));
            }
        }
        // A failed run leaves an existing output file as it was.
        QCOMPARE(ReadAll(existing), QByteArray("old"));
        QVERIFY2(!QFileInfo::exists(settings), "settings were written");
        QVERIFY(!QDir(dir.filePath(QStringLiteral("no"))).exists());
        QVERIFY(QFile::exists(out));
        if (!HavePoppler())
            QSKIP("poppler-utils not installed");
        // pdftotext ends each page with an empty line of its own.
        QCOMPARE(PdfPages(out), QStringList{QStringLiteral("First note\nindented second\nthird, with UTF-8: \u00e9t\u00e9\n\n")});
        // The Title is the input file's full path, as in printing from the editor.
        QCOMPARE(PdfInfo(out, QStringLiteral("Title")), notes);
        QCOMPARE(PdfInfo(out, QStringLiteral("Page size")).contains(QStringLiteral("A4")), true);
    }
};

// QTEST_MAIN provides main() with a QApplication. The moc output is included because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TestPrint)
#include "tst_print.moc"

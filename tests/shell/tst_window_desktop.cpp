// The main window among the desktop's other programs: files dropped on it,
// notes in its status bar, and the size it first opens at.
#include "MainFormTestEnv.h"

#include "app/AppPaths.h"
#include "app/CodeEdit.h"
#include "app/FileWatch.h"
#include "app/StatusNotice.h"
#include "app/WindowGeometry.h"
#include "encoding/Convert.h"
#include "encoding/Encodings.h"

#include <QScreen>

#include <QDropEvent>
#include <QMimeData>
#include <QStatusBar>
#include <QTabBar>
#include <QUrl>

// Drives the shown main window the way the desktop and the user do: drops on its tabs and text,
// status-bar notes, first-start size, code-page offers and where data files are looked up.
class TestWindowDesktop : public TMainFormTest {
    Q_OBJECT

    // A drag that ends in a drop on the widget, as the desktop delivers it.
    static bool dropOn(QWidget *target, const QStringList &names)
    {
        // The mime data lives on the stack; this is fine because sendEvent handles each event
        // before returning. True only if the target accepted both the drag-enter and the drop.
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString &name : names)
            urls << QUrl::fromLocalFile(name);
        mime.setUrls(urls);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        return enter.isAccepted() && drop.isAccepted();
    }

private slots:
    void init() { QVERIFY(StartMainForm()); }
    void cleanup() { QCOMPARE(StopMainForm(), 0); }

    void dropOnTabRowOpensFilesAndRefusesFolders()
    {
        const QString a = writeTestFile("a.txt"), b = writeTestFile("b.txt");
        form->OpenDocument(a, false);
        QCOMPARE(form->pctrlMain->count(), 1);
        // One queued OK answers the single message box the folder is expected to raise.
        services->answers = {QMessageBox::Ok};
        // An open file is not opened twice, the folder is refused, the rest opens in order.
        QVERIFY(dropOn(form->pctrlMain->tabBar(), {b, dir.path(), a}));
        // The message may come from a later pass of the event loop, so the count is polled rather
        // than read once.
        QTRY_COMPARE(services->messages.size(), size_t(1));
        QCOMPARE(services->LastMessage(), QString("Cannot open \"%1\". It is a folder.").arg(dir.path()));
        QCOMPARE(services->messages.back().icon, QMessageBox::Critical);
        // Two tabs: a, already open, gets no second tab and b is added at index 1; a is listed
        // last in the drop, so it ends up active.
        QCOMPARE(form->pctrlMain->count(), 2);
        QCOMPARE(DocumentFactory->DocumentAt(1)->FileName(), b);
        QCOMPARE(ActiveDocument->FileName(), a);
    }

    void folderDroppedOnTheTextIsRefused()
    {
        // An empty name opens a new untitled document, whose editor is found inside the current
        // tab page.
        form->OpenDocument(QString(), false);
        settle();
        auto *edit = ActiveDocument ? form->pctrlMain->currentWidget()->findChild<TCodeEdit *>() : nullptr;
        QVERIFY(edit);
        services->answers = {QMessageBox::Ok};
        QVERIFY(dropOn(edit, {dir.path()}));
        QTRY_COMPARE(services->messages.size(), size_t(1));
        QCOMPARE(form->pctrlMain->count(), 1);
    }

    void statusBarShowsTheActiveDocumentsNote()
    {
        const QString file = writeTestFile("n.txt", "one\n");
        form->OpenDocument(file, false);
        settle();
        // The notice is a child of the status bar and stays hidden while the active document has
        // no note.
        auto *notice = form->statusBar()->findChild<TStatusNotice *>();
        QVERIFY(notice);
        QVERIFY(notice->isHidden());
        writeTestFile("n.txt", "one\ntwo\n");
        // Check is called on the tab's file watcher directly, so the reload does not wait for a
        // file-system signal.
        form->pctrlMain->currentWidget()->findChild<TFileWatch *>()->Check();
        settle();
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->text(), QString("Reloaded: the file changed on disk."));
        // Another tab has no note of its own.
        form->OpenDocument(QString(), false);
        // The new untitled tab is now active, so the shared notice hides.
        settle();
        QVERIFY(notice->isHidden());
    }

    void firstStartTakesTwoThirdsAndIsRemembered()
    {
        // The first start should take two thirds of the available area and be centred; the
        // one-pixel tolerance covers odd leftovers from the integer division.
        const QRect work = form->screen()->availableGeometry();
        QCOMPARE(form->geometry().size(), QSize(work.width() * 2 / 3, work.height() * 2 / 3));
        QVERIFY(qAbs(form->geometry().center().x() - work.center().x()) <= 1);
        QVERIFY(qAbs(form->geometry().center().y() - work.center().y()) <= 1);

        const QRect chosen(work.left() + 10, work.top() + 20, work.width() / 2, work.height() / 2);
        // A geometry set before stopping must come back unchanged when the window is started again
        // with true.
        form->setGeometry(chosen);
        QCOMPARE(StopMainForm(), 0);
        QVERIFY(StartMainForm(true));
        QCOMPARE(form->geometry(), chosen);
    }

    void cyrillicPageOffered_data()
    {
        // Each row writes the letter in one Cyrillic page and opens it with another character set;
        // the notice must offer the page written and, once taken, leave the document in that
        // encoding.
        QTest::addColumn<int>("written");   // the letter's page, as an encoding number
        QTest::addColumn<int>("charset");   // the character set it is opened with
        QTest::addColumn<QString>("offer");
        QTest::addColumn<int>("encoding");  // after the offer is taken
        QTest::newRow("KOI8-R read as Windows-1251") << int(tarvel::cpKoi8R) << 1251 << "KOI8-R" << int(tarvel::cpKoi8R);
        QTest::newRow("KOI8-R read as Windows-1252") << int(tarvel::cpKoi8R) << 1252 << "KOI8-R" << int(tarvel::cpKoi8R);
        QTest::newRow("Windows-1251 read as Windows-1252") << int(tarvel::cpWindows) << 1252 << "Windows-1251"
                                                           << int(tarvel::cpWindows);
        QTest::newRow("Mac Cyrillic read as Windows-1251") << int(tarvel::cpMacCyrillic) << 1251 << "Mac Cyrillic"
                                                           << int(tarvel::cpMacCyrillic);
    }

    void cyrillicPageOffered()
    {
        QFETCH(int, written);
        QFETCH(int, charset);
        QFETCH(QString, offer);
        QFETCH(int, encoding);
        const std::string letter = "Дорогой друг! Пишу тебе из деревни, где мы провели всё лето. Погода стояла "
                                   "тёплая, в реке купались до самого сентября, а по вечерам собирали грибы.\n";
        std::string bytes;
        QVERIFY(tarvel::EncodeText(letter, written, 1251, false, bytes).Ok);
        const QString file = writeTestFile("letter.txt", QByteArray::fromStdString(bytes));
        EditorOptions.FontCharset = charset;
        form->OpenDocument(file, false);
        settle();
        auto *notice = form->statusBar()->findChild<TStatusNotice *>();
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->toolTip(), QString("Looks like %1: reopen?").arg(offer));
        // One click rereads the letter.
        QTest::mouseClick(notice, Qt::LeftButton, {}, QPoint(8, notice->height() / 2));
        settle();
        QCOMPARE(ActiveDocument->Encoding(), encoding);
        auto *edit = form->pctrlMain->currentWidget()->findChild<TCodeEdit *>();
        QCOMPARE(edit->Bytes().toStdString(), letter);
        QVERIFY(!ActiveDocument->IsModified());
        QVERIFY(notice->isHidden());
    }

    void noOfferForUtf8OrLatinText()
    {
        form->OpenDocument(writeTestFile("u.txt", "Дорогой друг! Пишу тебе из деревни, где мы провели всё лето.\n"), false);
        // The literal is split wherever a hex escape is followed by a hex letter: without the
        // split, "\xE7" "ade" would read as one escape \xE7ade.
        form->OpenDocument(writeTestFile("l.txt", "Caf\xE9 cr\xE8me \xE0 la fa\xE7" "ade, na\xEF" "ve Gr\xF6\xDF" "e, d\xE9j\xE0 vu.\n"), false);
        settle();
        QVERIFY(form->statusBar()->findChild<TStatusNotice *>()->isHidden());
        // Both tabs are checked: the Latin file is active after opening, then the first tab is
        // brought back.
        form->pctrlMain->setCurrentIndex(0);
        settle();
        QVERIFY(form->statusBar()->findChild<TStatusNotice *>()->isHidden());
    }

    void dataFoundBesideProgramThenInPrefix()
    {
        // QFile(...).open on a temporary object creates an empty file that closes at the end of
        // the statement.
        QTemporaryDir beside, share;
        QVERIFY(QDir().mkpath(share.filePath("help")));
        QFile(share.filePath("help/index.html")).open(QIODevice::WriteOnly);
        const QStringList folders = {beside.path(), share.path()};
        // index.html exists only in the second folder, so it is found there; help.txt exists in
        // both, and the first folder in the list wins.
        QCOMPARE(findDataPath(folders, "help/index.html"), share.filePath("help/index.html"));
        QFile(beside.filePath("help.txt")).open(QIODevice::WriteOnly);
        QFile(share.filePath("help.txt")).open(QIODevice::WriteOnly);
        QCOMPARE(findDataPath(folders, "help.txt"), beside.filePath("help.txt"));
        // Nowhere: the message names the place beside the program.
        QCOMPARE(findDataPath(folders, "missing.txt"), beside.filePath("missing.txt"));
    }

    void firstStartWithoutScreenKeepsDesignSize()
    {
        // With no screen the design size stays at the origin; with 1920x1050 at y 30, two thirds
        // is 1280x700, x = (1920 - 1280) / 2 = 320 and y = 30 + (1050 - 700) / 2 = 205.
        QCOMPARE(FirstStartGeometry(QRect(), QSize(900, 650)), QRect(0, 0, 900, 650));
        QCOMPARE(FirstStartGeometry(QRect(0, 30, 1920, 1050), QSize(900, 650)), QRect(320, 205, 1280, 700));
    }
};

QTEST_MAIN(TestWindowDesktop)
#include "tst_window_desktop.moc"

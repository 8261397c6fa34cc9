// The settings a user leaves behind come back at the next start: the window,
// the recent files, the search texts, the options and the caret of a file.

#include "MainFormTestEnv.h"

#include "app/CodeEdit.h"
#include "app/CommandsDataModule.h"
#include "app/EditorDocument.h"
#include "highlight/HighlighterBase.h"
#include "highlighters/HighlighterCatalogue.h"
#include "search/SearchState.h"
#include "settings/ui/SettingsStore.h"

#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

#include <sys/stat.h>

namespace {

mode_t modeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : mode_t(-1);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

} // namespace

class TestSettings : public TMainFormTest {
    Q_OBJECT

    QTemporaryDir dir;

    QString userFile() const { return settingsDir->filePath(QStringLiteral("tarvel.ini")); }
    QString textFile(const QString &name, int lines = 3)
    {
        QByteArray text;
        for (int i = 1; i <= lines; ++i)
            text += "line " + QByteArray::number(i) + "\n";
        writeFile(dir.filePath(name), text);
        return dir.filePath(name);
    }
    TCodeEdit *activeEditor() const
    {
        return std::static_pointer_cast<TEditor>(ActiveDocument)->CodeEditor();
    }
    void restart(int expectedMessages = 0)
    {
        QCOMPARE(StopMainForm(), expectedMessages);
        QVERIFY(StartMainForm(true));
        settle();
    }

private slots:
    void initTestCase() { QFile::remove(TSettingsStore::PortableFileName()); }
    void cleanup()
    {
        if (form)
            QCOMPARE(StopMainForm(), 0);
        QFile::remove(TSettingsStore::PortableFileName());
    }

    void firstStartUsesTheDefaults()
    {
        QVERIFY(StartMainForm());
        QVERIFY(!EditorOptions.UseIni);
        QCOMPARE(EditorOptions.RightMargin, 78);
        QCOMPARE(EditorOptions.FontName, QStringLiteral("Courier New"));
        QCOMPARE(EditorOptions.Colors[ceText].Background, tarvel::clWindow);
        QVERIFY(!form->ToolBar->isHidden() && !form->statusBar()->isHidden());
        QVERIFY(form->CommandsModule()->RecentFiles().isEmpty());
        QVERIFY(!QFile::exists(userFile())); // nothing is written before exit
        QCOMPARE(StopMainForm(), 0);

        QCOMPARE(modeOf(userFile()), mode_t(0600));
        QCOMPARE(modeOf(settingsDir->path()), mode_t(0700));
        const QByteArray text = readFile(userFile());
        for (const char *line : {"[Editor]\n", "RightMargin=78\n", "FontName=Courier New\n",
                                 "TextBg=-16777211\n", "ActiveLine=15793151\n", "Toolbar=1\n",
                                 "OpenDialogFilterIndex=1\n", "Maximized=0\n"})
            QVERIFY2(text.contains(line), line);
        QVERIFY(!text.contains("UseIni"));
        QVERIFY(!text.contains("ActiveLineFg"));
    }

    // Open three files, size the window, search for a word, exit, start
    // again: all of it is back, and so is the caret of a reopened file.
    void aRestartKeepsWhatTheUserLeft()
    {
        QVERIFY(StartMainForm());
        EditorOptions.StorePosition = true;
        EditorOptions.TabSize = 3;
        EditorOptions.Colors[ceGutter].Background = 0x00123456;
        const QString a = textFile("a.txt"), b = textFile("b.txt"), c = textFile("c.txt", 300);
        for (const QString &name : {a, b, c})
            form->OpenDocument(name, false);
        settle();
        activeEditor()->setCursorPosition(249, 4); // line 250, column 5
        form->setGeometry(QRect(40, 50, 700, 480));
        form->ToolBar->hide();
        tarvel::SearchState().SearchText = "word";
        tarvel::SearchState().SearchHistory = "word\r\n  spaced  ";
        tarvel::SearchState().WholeWords = true;

        restart();
        QVERIFY(EditorOptions.StorePosition);
        QCOMPARE(EditorOptions.TabSize, 3);
        QCOMPARE(EditorOptions.Colors[ceGutter].Background, 0x00123456);
        QCOMPARE(form->size(), QSize(700, 480));
        QVERIFY(form->ToolBar->isHidden());
        QCOMPARE(tarvel::SearchState().SearchText, std::string("word"));
        QCOMPARE(tarvel::SearchState().SearchHistory, std::string("word\r\n  spaced  "));
        QVERIFY(tarvel::SearchState().WholeWords && !tarvel::SearchState().CaseSensitive);
        // The first tab closes last, so it heads the list.
        QCOMPARE(form->CommandsModule()->RecentFiles(), (QStringList{a, b, c}));
        QStringList menu;
        for (QAction *item : form->miRecentFiles->actions())
            menu.append(item->data().toString());
        QCOMPARE(menu, (QStringList{a, b, c}));

        form->OpenDocument(c, false);
        settle();
        int column = 0, line = 0;
        activeEditor()->CaretPos(column, line);
        QCOMPARE((std::pair{line, column}), (std::pair{250, 5}));
        const long first = activeEditor()->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
        const long shown = activeEditor()->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN);
        QVERIFY2(first <= 249 && 249 < first + shown, qPrintable(QString::number(first)));
        // A file never moved from the start is not recorded.
        form->OpenDocument(a, false);
        QCOMPARE(StopMainForm(), 0);
        QVERIFY(!readFile(userFile()).contains("a.txt\"\n"));
        QVERIFY(readFile(userFile()).contains("Item0=250,5,\"$" + c.toUtf8() + "\"\n"));
    }

    void aDamagedStoreIsKeptUntilASettingChanges()
    {
        QVERIFY(StartMainForm());
        QCOMPARE(StopMainForm(), 0);
        const QByteArray damaged("[Editor]\nTabSize=4\0\0garbage", 26);
        writeFile(userFile(), damaged);

        QVERIFY(StartMainForm(true));
        QCOMPARE(services->messages.size(), std::size_t(1));
        QVERIFY(services->LastMessage().contains(userFile()));
        QCOMPARE(services->messages[0].icon, QMessageBox::Warning);
        QCOMPARE(EditorOptions.TabSize, 8);
        restart(1);
        QCOMPARE(readFile(userFile()), damaged); // an exit without changes keeps it

        EditorOptions.TabSize = 2;
        restart(1);
        QCOMPARE(EditorOptions.TabSize, 2); // the change was written, no message now
        QVERIFY(services->messages.empty());
    }

    void aWindowOffEveryScreenComesBackOntoTheWorkArea()
    {
        QVERIFY(StartMainForm());
        QCOMPARE(StopMainForm(), 0);
        writeFile(userFile(), "[Main]\nLeft=-9000\nTop=-9000\nWidth=640\nHeight=400\nMaximized=0\n");
        QVERIFY(StartMainForm(true));
        const QRect work = form->screen()->availableGeometry();
        QVERIFY(work.contains(form->geometry().center()));
        QCOMPARE(form->size(), QSize(640, 400));

        form->setGeometry(QRect(20, 30, 500, 300));
        form->showMaximized();
        settle();
        QCOMPARE(StopMainForm(), 0);
        const QByteArray text = readFile(userFile());
        // The rectangle the window returns to, not the maximized one.
        QVERIFY2(text.contains("Width=500\n") && text.contains("Height=300\n"), text.constData());
        QVERIFY(text.contains("Maximized=1\n"));
        QVERIFY(StartMainForm(true));
        QVERIFY(form->isMaximized());
    }

    // With the INI flag on, the file beside the program is created at exit
    // and read from then on; switched off again, the per-user file is
    // written, but the file beside the program still wins at the next start.
    void portableAndPerUserStores()
    {
        const QString portable = TSettingsStore::PortableFileName();
        QVERIFY(StartMainForm());
        EditorOptions.UseIni = true;
        EditorOptions.TabSize = 5;
        QCOMPARE(StopMainForm(), 0);
        QVERIFY(QFile::exists(portable));
        QVERIFY(!QFile::exists(userFile()));
        QVERIFY(readFile(portable).contains("TabSize=5\n"));

        QVERIFY(StartMainForm(true));
        QVERIFY(EditorOptions.UseIni);
        QCOMPARE(EditorOptions.TabSize, 5);
        EditorOptions.UseIni = false;
        EditorOptions.TabSize = 6;
        QCOMPARE(StopMainForm(), 0);
        QVERIFY(readFile(userFile()).contains("TabSize=6\n"));
        QVERIFY(readFile(portable).contains("TabSize=5\n"));

        QVERIFY(StartMainForm(true));
        QVERIFY(EditorOptions.UseIni);
        QCOMPARE(EditorOptions.TabSize, 5);
    }

    // The highlighters' files live beside the store in use: read at start,
    // written on request into a folder made for them.
    void highlighterFilesBesideThePerUserStore()
    {
        QVERIFY(StartMainForm());
        tarvel::THighlighterCatalogue &catalogue = *form->CommandsModule()->Highlighters;
        catalogue.FindInstance("HlCpp")->SetDefaultFilter("Mine|*.mine");
        QVERIFY(TSettingsStore::WriteHighlighterSettings(catalogue, false));
        QVERIFY(QFile::exists(settingsDir->filePath("Highlighters/HlCpp.hgl")));
        restart();
        QCOMPARE(form->CommandsModule()->Highlighters->FindInstance("HlCpp")->DefaultFilter(),
                 std::string("Mine|*.mine"));

        QVERIFY(QFile::remove(settingsDir->filePath("Highlighters/HlCpp.hgl")));
        QVERIFY(QDir().mkdir(settingsDir->filePath("Highlighters/HlCpp.hgl")));
        services->answers.push_back(QMessageBox::Ok);
        QVERIFY(!TSettingsStore::WriteHighlighterSettings(*form->CommandsModule()->Highlighters, false));
        QCOMPARE(services->LastMessage(),
                 QStringLiteral("Unable to write to ") + settingsDir->filePath("Highlighters/HlCpp.hgl"));
    }

    // The positions stored while the window closes wait for the one write at
    // exit, so a store that cannot be written gives one message, not many.
    void anUnwritableStoreIsReportedOnce()
    {
        QVERIFY(StartMainForm());
        QVERIFY(QDir().mkdir(userFile())); // a folder where the file should go
        EditorOptions.StorePosition = true;
        for (const QString &name : {textFile("one.txt", 10), textFile("two.txt", 10)}) {
            form->OpenDocument(name, false);
            activeEditor()->setCursorPosition(5, 0);
        }
        services->answers.push_back(QMessageBox::Ok);
        delete form;
        form = nullptr;
        QCOMPARE(services->messages.size(), std::size_t(1));
        QCOMPARE(services->messages[0].icon, QMessageBox::Critical);
        QVERIFY(services->LastMessage().contains(userFile()));
        QCOMPARE(StopMainForm(), 0);
        QVERIFY(QFileInfo(userFile()).isDir());
    }
};

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"

// Help: F1 in a document hands the language's help entry and the keyword to
// the desktop or to the help program; the manual opens at the section of the
// dialog or menu entry that asks for it.

#include "MainFormTestEnv.h"
#include "app/CodeEdit.h"
#include "app/EditorDocument.h"
#include "app/HelpManual.h"
#include "highlight/HighlighterBase.h"
#include "search/ui/TextReplaceDialog.h"
#include "search/ui/TextSearchDialog.h"
#include "textops/ui/MarginsDialog.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using Sci = QsciScintillaBase;
using TDialogMaker = std::function<QDialog *(QWidget *parent)>;
// Registers the dialog factory type so it can be stored in a QTest data column.
Q_DECLARE_METATYPE(TDialogMaker)

class TestHelp : public TMainFormTest {
    Q_OBJECT
    QTemporaryDir dir;

    QString writeFile(const QString &name, const QByteArray &content)
    {
        QFile f(dir.filePath(name));
        // An empty name is returned when the file cannot be created.
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write(content);
        return f.fileName();
    }

    // A C++ document with the text, the selection from..to (bytes; equal
    // ends put the caret there) and the help entry of its language.
    void openWithHelp(const QByteArray &text, int from, int to, const QString &helpEntry)
    {
        // The document is opened first, and the help entry is then given to the highlighter the
        // form picks for the name. This replaces whatever entry that language had, for this test
        // only.
        const QString name = writeFile(QStringLiteral("a.cpp"), text);
        form->OpenDocument(name, false);
        settle();
        TCodeEdit *edit = std::static_pointer_cast<TEditor>(ActiveDocument)->CodeEditor();
        // SCI_SETSEL takes the anchor and then the caret. Equal values leave no selection, and the
        // keyword then comes from the word at the caret.
        edit->SendScintilla(Sci::SCI_SETSEL, static_cast<unsigned long>(from), static_cast<long>(to));
        tarvel::TCustomHighlighter *cpp = form->HighlighterForFile(name);
        QVERIFY(cpp);
        QCOMPARE(edit->Highlighter(), cpp);
        cpp->SetHelpFile(helpEntry.toStdString());
        // Lets the form update its actions for the new highlighter before the F1 action is checked
        // and triggered.
        settle();
        QVERIFY(form->actHelpKeyword->isEnabled());
        // The tests read the services' records as soon as this returns.
        form->actHelpKeyword->trigger();
    }

private slots:
    void init() { QVERIFY(StartMainForm()); }
    void cleanup() { QCOMPARE(StopMainForm(), 0); }

    void keywordIsOneArgument_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("started");
        // In the entry, %K is replaced by the keyword. Each row checks that the keyword reaches
        // the program as a single argument, unchanged, whatever shell syntax or line breaks it
        // holds.
        QTest::newRow("word at the caret") << QByteArray("int printf(x);\n") << 6 << 6
                                           << QStringList{"man", "-k", "printf"};
        QTest::newRow("shell text selected") << QByteArray("x \"; rm -rf ~ y\n") << 2 << 13
                                             << QStringList{"man", "-k", "\"; rm -rf ~"};
        QTest::newRow("command substitution") << QByteArray("a $(reboot) b\n") << 2 << 11
                                              << QStringList{"man", "-k", "$(reboot)"};
        // Bytes 1 to 6 of "one\ntwo\n" are "ne\ntw", so the line break stays inside the one
        // argument.
        QTest::newRow("selection over two lines") << QByteArray("one\ntwo\n") << 1 << 6
                                                  << QStringList{"man", "-k", "ne\ntw"};
    }
    void keywordIsOneArgument()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, started);
        openWithHelp(text, from, to, QStringLiteral("man -k %K"));
        // Exactly one program is started, and nothing goes to the desktop's URL opener.
        QCOMPARE(int(services->startedPrograms.size()), 1);
        QCOMPARE(services->startedPrograms.front(), started);
        QVERIFY(services->openedUrls.empty());
    }

    // A help file named through an environment variable opens in the
    // desktop's viewer; an HTML file at the keyword.
    void helpFileOpensInTheViewer_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("fragment");
        QTest::newRow("html") << "ref.html" << "printf";
        QTest::newRow("other") << "ref.pdf" << "";
    }
    void helpFileOpensInTheViewer()
    {
        QFETCH(QString, file);
        QFETCH(QString, fragment);
        const QString path = writeFile(file, "help");
        // The entry names the folder through %TARVEL_TEST_HELP_DIR%, so the variable is set before
        // F1 and removed afterwards to keep it out of the other tests.
        qputenv("TARVEL_TEST_HELP_DIR", dir.path().toLocal8Bit());
        openWithHelp("int printf(x);\n", 6, 6, QStringLiteral("%TARVEL_TEST_HELP_DIR%/") + file);
        qunsetenv("TARVEL_TEST_HELP_DIR");
        QCOMPARE(int(services->openedUrls.size()), 1);
        QCOMPARE(services->openedUrls.front().toLocalFile(), path);
        // An HTML file is opened at the keyword as its URL fragment; any other file gets no
        // fragment.
        QCOMPARE(services->openedUrls.front().fragment(), fragment);
        QVERIFY(services->startedPrograms.empty());
    }

    void failuresNameTheCommand_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("refuses");
        QTest::newRow("cannot start") << "no-such-help-program %K" << true;
        // Starting the program is not refused in this row, so its critical message can only come
        // from the unbalanced quote in the entry.
        QTest::newRow("open quote") << "no-such-help-program \"%K" << false;
    }
    void failuresNameTheCommand()
    {
        QFETCH(QString, entry);
        QFETCH(bool, refuses);
        services->desktopRefuses = refuses;
        // One Ok answer is queued for the single critical message each row expects.
        services->answers.push_back(QMessageBox::Ok);
        openWithHelp("int printf(x);\n", 6, 6, entry);
        QCOMPARE(int(services->messages.size()), 1);
        QCOMPARE(services->messages.front().icon, QMessageBox::Critical);
        QVERIFY2(services->LastMessage().contains(QStringLiteral("no-such-help-program")),
                 qPrintable(services->LastMessage()));
    }

    void noHelpEntryDoesNothing()
    {
        // With an empty entry the F1 action is still enabled, as openWithHelp checks, but it
        // starts and opens nothing.
        openWithHelp("int printf(x);\n", 6, 6, QString());
        QVERIFY(services->startedPrograms.empty());
        QVERIFY(services->openedUrls.empty());
        QVERIFY(services->messages.empty());
    }

    void dialogsOpenTheManualAtTheirSection_data()
    {
        QTest::addColumn<TDialogMaker>("make");
        QTest::addColumn<QString>("topic");
        QTest::newRow("search") << TDialogMaker([](QWidget *p) -> QDialog * { return new TTextSearchDialog(p); })
                                << HelpTopicSearchReplace;
        QTest::newRow("replace") << TDialogMaker([](QWidget *p) -> QDialog * { return new TTextReplaceDialog(p); })
                                 << HelpTopicSearchReplace;
        QTest::newRow("margins") << TDialogMaker([](QWidget *p) -> QDialog * { return new TMarginsDialog(p); })
                                 << HelpTopicParaMargins;
    }
    void dialogsOpenTheManualAtTheirSection()
    {
        QFETCH(TDialogMaker, make);
        QFETCH(QString, topic);
        // The dialogs run modal, as the program runs them.
        std::unique_ptr<QDialog> dialog(make(form));
        // exec blocks in its own event loop, so a zero timer queues the key press to run inside
        // that loop; reject then ends exec.
        QTimer::singleShot(0, dialog.get(), [&dialog] {
            // Pressed in a text field, which leaves F1 to the dialog.
            QTest::keyClick(dialog->findChild<QLineEdit *>(), Qt::Key_F1);
            dialog->reject();
        });
        dialog->exec();
        QCOMPARE(int(services->openedUrls.size()), 1);
        // Compared against ManualUrl for the dialog's topic, the same value the program is
        // expected to open.
        QCOMPARE(services->openedUrls.front(), ManualUrl(topic));
        QVERIFY(services->startedPrograms.empty());
    }

    void keyboardShortcutsOpenTheManual()
    {
        form->miHelpKeyboard->trigger();
        QCOMPARE(int(services->openedUrls.size()), 1);
        const QUrl url = services->openedUrls.front();
        // The manual is the built index.html, and the section is chosen through the URL fragment.
        QCOMPARE(url.toLocalFile(), QStringLiteral(TARVEL_BIN_DIR "/help/index.html"));
        QCOMPARE(url.fragment(), HelpTopicKeyStrokes);
    }

    // Every topic the program opens is a section of the built manual.
    void manualHoldsEveryTopic()
    {
        QFile file(QStringLiteral(TARVEL_BIN_DIR "/help/index.html"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString manual = QString::fromUtf8(file.readAll());
        for (const QString &topic : {HelpTopicSearchReplace, HelpTopicToolsOptions, HelpTopicParaMargins,
                                     HelpTopicKeyStrokes})
            QVERIFY2(manual.contains(QStringLiteral("id=\"%1\"").arg(topic)), qPrintable(topic));
    }
};

QTEST_MAIN(TestHelp)
#include "tst_help.moc"

// Choosing highlighters in the main window: by file name, by hand from the
// Syntax menu, the Open dialog filter and the language in the status bar.

#include "MainFormTestEnv.h"
#include "ScriptedServices.h"

#include "app/CodeEdit.h"
#include "app/CommandsDataModule.h"
#include "app/EditAppIntfs.h"
#include "app/EditorForm.h"
#include "app/EditorOptions.h"
#include "app/HighlighterLexer.h"
#include "app/TarvelMainForm.h"
#include "highlight/HighlighterBase.h"
#include "highlighters/HighlighterCatalogue.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using Sci = QsciScintillaBase;

// Each test gets a fresh main form from init and has it stopped in cleanup; the temporary
// directory lives as long as the test object, so every file written by open lands in the same
// place.
class TestSyntaxMenu : public TMainFormTest {
    Q_OBJECT

    QTemporaryDir dir;

    TCommandsDataModule *dm() const { return form->CommandsModule(); }
    // Looks up a highlighter by its instance name and yields null for an unknown name, so callers
    // check the result with QVERIFY before comparing.
    tarvel::TCustomHighlighter *instance(const char *name) const { return dm()->Highlighters->FindInstance(name); }
    // Writes the content to a real file so the form picks a highlighter from its name, then
    // settles so menu checks and status panels reflect the new document. If QVERIFY fails here it
    // returns from open only, and the calling test carries on.
    void open(const QString &name, const QByteArray &content = "begin end.\n")
    {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        form->OpenDocument(f.fileName(), false);
        settle();
    }
    // Precondition: a tab page is open; the code editor is found among the page's children.
    TCodeEdit *activeEdit() const { return form->pctrlMain->currentWidget()->findChild<TCodeEdit *>(); }
    // Null when no document is active, which is also what the untitled and (None) cases expect.
    tarvel::TCustomHighlighter *activeHighlighter() const { return ActiveDocument ? ActiveDocument->Highlighter() : nullptr; }
    QAction *checkedSyntax() const
    {
        for (QAction *a : form->SyntaxActions)
            if (a->isChecked())
                return a;
        return nullptr;
    }
    // Matches on the exact displayed language name and yields null when no entry has it.
    QAction *syntaxAction(const QString &language) const
    {
        for (QAction *a : form->SyntaxActions)
            if (a->text() == language)
                return a;
        return nullptr;
    }

private slots:
    void init() { QVERIFY(StartMainForm()); }
    // StopMainForm must report 0 for the test to pass.
    void cleanup() { QCOMPARE(StopMainForm(), 0); }

    // The menu is laid out as (None), a separator, then one checkable entry per catalogue item in
    // catalogue order, all sharing the (None) entry's action group, so entry i of the list sits at
    // menu index i + 2.
    void menuListsEveryLanguageInNameOrder()
    {
        const QList<QAction *> entries = form->miHighlighter->actions();
        QVERIFY(entries.size() >= 3);
        QCOMPARE(entries[0]->text(), QStringLiteral("(None)"));
        QVERIFY(entries[1]->isSeparator());
        const tarvel::HighlighterList &list = dm()->Highlighters->List();
        QCOMPARE(entries.size(), int(list.size()) + 2);
        for (std::size_t i = 0; i < list.size(); ++i) {
            QAction *a = entries[int(i) + 2];
            QCOMPARE(a->text(), QString::fromStdString(list[i].LanguageName));
            // Each entry carries the highlighter pointer itself in its data, not a copy or an
            // index.
            QCOMPARE(a->data().value<void *>(), static_cast<void *>(list[i].Highlighter));
            QVERIFY(a->isCheckable());
            QCOMPARE(a->actionGroup(), entries[0]->actionGroup());
            // The comparison is strict, so two languages with the same name in any letter case
            // would fail the order check.
            if (i > 0)
                QVERIFY(QString::fromStdString(list[i - 1].LanguageName)
                            .compare(QString::fromStdString(list[i].LanguageName), Qt::CaseInsensitive) < 0);
        }
        // Nothing open: nothing to choose for.
        settle();
        // settle lets the form update its actions; with no document the language entries are
        // disabled.
        QVERIFY(!entries[2]->isEnabled());
    }

    // Extensions match regardless of case (MAIN.CPP, main.XFM), .inc maps to Pascal, and a name
    // without an extension falls back to plain text.
    void fileNameChoosesHighlighter_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("instanceName");
        QTest::newRow("pascal") << "unit.pas" << "HlPas";
        QTest::newRow("pascal include") << "unit.inc" << "HlPas";
        QTest::newRow("upper case") << "MAIN.CPP" << "HlCpp";
        QTest::newRow("text") << "notes.txt" << "HlText";
        QTest::newRow("no extension") << "notes" << "HlText";
        QTest::newRow("form file") << "main.dfm" << "HlDfm";
        QTest::newRow("cross-platform form") << "main.XFM" << "HlDfm";
        QTest::newRow("tex") << "paper.tex" << "HlTeX";
        QTest::newRow("foxpro") << "report.prg" << "HlFoxpro";
    }
    // Three views must agree for each file: the document's highlighter, the checked Syntax entry
    // and the language name in status panel 4.
    void fileNameChoosesHighlighter()
    {
        QFETCH(QString, file);
        QFETCH(QString, instanceName);
        open(file);
        tarvel::TCustomHighlighter *expected = instance(instanceName.toLatin1().constData());
        QVERIFY(expected);
        QCOMPARE(activeHighlighter(), expected);
        const QString language = QString::fromStdString(activeHighlighter()->LanguageName());
        QCOMPARE(checkedSyntax(), syntaxAction(language));
        QCOMPARE(form->StatusPanels[4]->text(), language);
    }

    // An HTML page: the web highlighter colours its style block as CSS, and
    // the tag aid closes HTML tags in it.
    void htmlPage()
    {
        const QByteArray text = "<p>x</p>\n<style>p { color: red }</style>\n<?php $a ?>\n";
        open("page.html", text);
        tarvel::TCustomHighlighter *hl = instance("HlHTML");
        QVERIFY(hl);
        QCOMPARE(activeHighlighter(), hl);
        QWidget *sheet = form->pctrlMain->currentWidget();
        TEditorForm *editor = qobject_cast<TEditorForm *>(sheet);
        if (!editor)
            editor = sheet->findChild<TEditorForm *>();
        QVERIFY(editor);
        QCOMPARE(editor->TagMode, TTagMode::Html);
        TCodeEdit *edit = activeEdit();
        // Colouring from 0 to -1 styles the whole text, so the style reads below see final styles
        // rather than pending ones.
        edit->SendScintilla(Sci::SCI_COLOURISE, 0UL, -1L);
        const auto styleOf = [&](const char *attribute) {
            // Maps an attribute name to its index in the highlighter, then to the Scintilla style
            // number the lexer uses for it.
            return long(THighlighterLexer::StyleForAttributeIndex(hl->AttributeIndex(hl->FindAttribute(attribute))));
        };
        const auto styleAt = [&](const char *word) {
            // Uses the first occurrence of the word; the text is ASCII, so byte offsets equal
            // character offsets. The first "style" is the tag name inside "<style>".
            return edit->SendScintilla(Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(text.indexOf(word)));
        };
        QCOMPARE(styleAt("color"), styleOf("Css: Property"));
        QCOMPARE(styleAt("$a"), styleOf("Php: Variable"));
        QCOMPARE(styleAt("style"), styleOf("ML: Tag name"));
    }

    // An empty file name opens an untitled document: no highlighter, (None) checked and an empty
    // language panel.
    void untitledHasNone()
    {
        form->OpenDocument(QString(), false);
        settle();
        QCOMPARE(activeHighlighter(), nullptr);
        QCOMPARE(checkedSyntax(), form->SyntaxActions.first());
        QCOMPARE(form->StatusPanels[4]->text(), QString());
    }

    void choosingByHandAndNone()
    {
        // The background is set before opening so it is already in the options when the editor
        // decides which colours to apply.
        EditorOptions.Colors[ceText].Background = tarvel::rgbColor(0x10, 0x20, 0x30);
        open("unit.pas", "begin { c } end.\n");
        TCodeEdit *edit = activeEdit();
        edit->SendScintilla(Sci::SCI_COLOURISE, 0UL, -1L);
        // Position 0 is the "b" of "begin", which the Pascal highlighter styles as something other
        // than plain text.
        QVERIFY(edit->SendScintilla(Sci::SCI_GETSTYLEAT, 0UL) != THighlighterLexer::PlainStyle);
        // A language other than plain text shows the system colours.
        QVERIFY(edit->paper() != QColor(0x10, 0x20, 0x30));

        syntaxAction(QStringLiteral("C/C++"))->trigger();
        settle();
        QCOMPARE(activeHighlighter(), instance("HlCpp"));
        QCOMPARE(checkedSyntax(), syntaxAction(QStringLiteral("C/C++")));
        QCOMPARE(form->StatusPanels[4]->text(), QStringLiteral("C/C++"));

        // The first Syntax action is (None).
        form->SyntaxActions.first()->trigger();
        settle();
        QCOMPARE(activeHighlighter(), nullptr);
        QCOMPARE(checkedSyntax(), form->SyntaxActions.first());
        // After recolouring without a highlighter, every position from 0 to the length must carry
        // the plain style.
        edit->SendScintilla(Sci::SCI_COLOURISE, 0UL, -1L);
        const long len = edit->SendScintilla(Sci::SCI_GETLENGTH);
        for (long i = 0; i < len; ++i)
            QCOMPARE(edit->SendScintilla(Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(i)),
                     long(THighlighterLexer::PlainStyle));
        // Without a highlighter the user's colours apply.
        QCOMPARE(edit->paper(), QColor(0x10, 0x20, 0x30));
        // Scintilla colours are packed as 0xBBGGRR, so RGB (0x10, 0x20, 0x30) reads back as
        // 0x302010.
        QCOMPARE(edit->SendScintilla(Sci::SCI_STYLEGETBACK, THighlighterLexer::PlainStyle), 0x302010L);
    }

    void openDialogFilterListsLanguagesThenAllFiles()
    {
        // The filter is a pipe-separated list of name and pattern pairs that ends with the
        // catch-all pair.
        const QString filter = dm()->OpenDialogFilter;
        QVERIFY(filter.endsWith(QStringLiteral("|All files|*.*|")));
        const tarvel::HighlighterList &list = dm()->Highlighters->List();
        // Index 1 is the first language with a filter.
        for (const auto &entry : list) {
            // Languages without a filter are skipped; only the first one that has a filter is
            // checked, and the loop stops there.
            const std::string own = entry.Highlighter->DefaultFilter();
            if (own.empty())
                continue;
            QVERIFY(filter.startsWith(QString::fromStdString(own)));
            break;
        }
    }

    void repickFollowsEditedFilter()
    {
        open("unit.pas");
        QCOMPARE(activeHighlighter(), instance("HlPas"));
        tarvel::TCustomHighlighter *pas = instance("HlPas");
        const std::string saved = pas->DefaultFilter();
        // With Pascal's filter narrowed to *.dpr, unit.pas matches no language filter any more and
        // the repick falls back to the plain text highlighter.
        pas->SetDefaultFilter("Pascal Files (*.dpr)|*.dpr");
        dm()->RepickActiveHighlighter();
        QCOMPARE(activeHighlighter(), instance("HlText"));
        pas->SetDefaultFilter(saved);
    }
};

// Runs every private slot as a test, with init and cleanup around each one.
QTEST_MAIN(TestSyntaxMenu)
#include "tst_syntaxmenu.moc"

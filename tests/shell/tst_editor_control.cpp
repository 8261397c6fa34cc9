#include "EditorTestEnv.h"

#include "app/ShellHost.h"
#include "highlighters/HighlighterCpp.h"
#include "highlighters/HighlighterGeneral.h"

#include <QApplication>
#include <QClipboard>
#include <QPalette>
#include <QTemporaryDir>

namespace {
QByteArray Lines(int count)
{
    QByteArray text;
    for (int i = 1; i <= count; ++i)
        text += "line" + QByteArray::number(i) + "\n";
    return text;
}
} // namespace

class TestEditorControl : public QObject {
    Q_OBJECT
private slots:
    void macroRecordPauseResumePlay();
    void repeatedPlayEndsOnStop();
    void repeatedPlayEndsWhenTabCloses();
    void goToLine_data();
    void goToLine();
    void goToLineCentresOffScreenLine();
    void editFlagsAndModeText();
    void charCodeAtCaret();
    void selectionModes();
    void blockIndent();
    void applyOptions();
    void coloursFollowHighlighter();
};

void TestEditorControl::macroRecordPauseResumePlay()
{
    TEditorTestEnv env;
    auto doc = env.NewDocument();
    TCodeEdit *edit = doc->CodeEditor();
    QCOMPARE(doc->MacroState(), 0);
    QVERIFY(doc->MacroIsEmpty());

    doc->RecordMacro();
    QCOMPARE(doc->MacroState(), 1);
    QTest::keyClicks(edit, "ab");
    doc->PauseMacro();
    QCOMPARE(doc->MacroState(), 3);
    QTest::keyClicks(edit, "X");
    doc->ResumeMacro();
    QCOMPARE(doc->MacroState(), 1);
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClicks(edit, "c");
    doc->StopMacro();
    QCOMPARE(doc->MacroState(), 0);
    QVERIFY(!doc->MacroIsEmpty());
    QCOMPARE(edit->Bytes(), QByteArray("abX\nc"));

    doc->PlayMacro(false);
    QCOMPARE(doc->MacroState(), 0);
    QCOMPARE(edit->Bytes(), QByteArray("abX\ncab\nc"));
    // One pass is one undo step.
    doc->Undo();
    QCOMPARE(edit->Bytes(), QByteArray("abX\nc"));

    // Recording again replaces the macro.
    doc->RecordMacro();
    QTest::keyClicks(edit, "z");
    doc->StopMacro();
    doc->PlayMacro(false);
    QCOMPARE(edit->Bytes(), QByteArray("abX\nczz"));

    // A second document has its own, empty recorder.
    auto other = env.NewDocument();
    QVERIFY(other->MacroIsEmpty());
}

void TestEditorControl::repeatedPlayEndsOnStop()
{
    TEditorTestEnv env;
    auto doc = env.NewDocument();
    TCodeEdit *edit = doc->CodeEditor();
    doc->RecordMacro();
    QTest::keyClicks(edit, "x");
    doc->StopMacro();
    edit->LoadBytes({});

    doc->PlayMacro(true);
    QCOMPARE(doc->MacroState(), 2);
    // Record and a second play are refused while it runs.
    doc->RecordMacro();
    doc->PlayMacro(false);
    QCOMPARE(doc->MacroState(), 2);
    QTRY_VERIFY_WITH_TIMEOUT(edit->Bytes().size() >= 3, 5000);
    // The window stays responsive between passes.
    QTest::keyClicks(edit, "-");
    QVERIFY(edit->Bytes().contains('-'));

    doc->StopMacro();
    QCOMPARE(doc->MacroState(), 0);
    const QByteArray stopped = edit->Bytes();
    QTest::qWait(600);
    QCOMPARE(edit->Bytes(), stopped);
}

void TestEditorControl::repeatedPlayEndsWhenTabCloses()
{
    TEditorTestEnv env;
    auto keep = env.NewDocument();
    auto doc = env.NewDocument();
    doc->RecordMacro();
    QTest::keyClicks(doc->CodeEditor(), "y");
    doc->StopMacro();
    doc->PlayMacro(true);
    QTest::qWait(300);
    env.services.answers = {QMessageBox::No};
    doc->Close();
    env.Settle();
    QVERIFY(!doc->HasView());
    QCOMPARE(doc->MacroState(), 0);
    QTest::qWait(600);
    QCOMPARE(DocumentFactory->DocumentCount(), 1);
    QCOMPARE(keep->CodeEditor()->Bytes(), QByteArray());
}

void TestEditorControl::goToLine_data()
{
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("expected");
    QTest::newRow("inside") << 4 << 4;
    QTest::newRow("past the end") << 12 << 10;
    QTest::newRow("zero") << 0 << 1;
    QTest::newRow("negative") << -5 << 1;
}

void TestEditorControl::goToLine()
{
    QFETCH(int, requested);
    QFETCH(int, expected);
    TEditorTestEnv env;
    QTemporaryDir dir;
    const QString file = dir.filePath("ten.txt");
    WriteAll(file, Lines(10));
    auto doc = env.Open(file);
    doc->CodeEditor()->setSelection(1, 2, 2, 3);
    doc->GoToLine(requested);
    QCOMPARE(doc->CaretPosition().line, expected);
    QCOMPARE(doc->CaretPosition().column, 1);
    QVERIFY(!doc->CodeEditor()->HasSelection());
}

void TestEditorControl::goToLineCentresOffScreenLine()
{
    TEditorTestEnv env;
    auto doc = env.NewDocument();
    TCodeEdit *edit = doc->CodeEditor();
    edit->LoadBytes(Lines(300));
    const long onScreen = edit->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN);
    QVERIFY(onScreen > 4 && onScreen < 100);
    doc->GoToLine(200);
    QCOMPARE(edit->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE), 199 - onScreen / 2);
    // A line already in view does not scroll.
    const long first = edit->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
    doc->GoToLine(int(first) + 2);
    QCOMPARE(edit->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE), first);
    QCOMPARE(doc->CaretPosition().line, int(first) + 2);
}

void TestEditorControl::editFlagsAndModeText()
{
    TEditorTestEnv env;
    auto doc = env.NewDocument();
    TCodeEdit *edit = doc->CodeEditor();
    QVERIFY(!doc->CanCopy() && !doc->CanCut() && !doc->CanUndo());
    QVERIFY(doc->CanSave());   // untitled
    QVERIFY(!doc->CanPrint(false));
    QCOMPARE(doc->ModeText(), QString("Insert"));
    QTest::keyClicks(edit, "hello world");
    QVERIFY(doc->CanUndo());
    QVERIFY(doc->CanPrint(false));
    QVERIFY(!doc->CanPrint(true));
    QVERIFY(!doc->CanFindNext()); // no search text yet
    doc->SelectAll();
    QVERIFY(doc->CanCopy() && doc->CanCut() && doc->CanDelete() && doc->CanPrint(true));
    doc->Copy();
    QCOMPARE(QApplication::clipboard()->text(), QString("hello world"));
    QVERIFY(doc->CanPaste());

    doc->SetReadOnly(true);
    QCOMPARE(doc->ModeText(), QString("Read Only"));
    QVERIFY(doc->CanCopy());
    QVERIFY(!doc->CanCut() && !doc->CanDelete() && !doc->CanReplace() && !doc->CanPaste());
    doc->Delete();
    QCOMPARE(edit->Bytes(), QByteArray("hello world"));

    doc->SetReadOnly(false);
    doc->Delete();
    QCOMPARE(edit->Bytes(), QByteArray());
    QVERIFY(!doc->CanFind());
    doc->Undo();
    QCOMPARE(edit->Bytes(), QByteArray("hello world"));
    doc->Redo();
    QCOMPARE(edit->Bytes(), QByteArray());
    doc->Paste();
    QCOMPARE(edit->Bytes(), QByteArray("hello world"));

    // Empty lines only still count as an empty text.
    edit->LoadBytes("\n\n  \n");
    QVERIFY(doc->CanFind());
    edit->LoadBytes("\n\n\n");
    QVERIFY(!doc->CanFind());

    QTest::keyClick(edit, Qt::Key_Insert);
    QCOMPARE(doc->ModeText(), QString("Overwrite"));
}

void TestEditorControl::charCodeAtCaret()
{
    TEditorTestEnv env;
    auto doc = env.NewDocument();
    TCodeEdit *edit = doc->CodeEditor();
    edit->LoadBytes("A\xC3\xA9\xFFz\n");
    QCOMPARE(doc->CharCodeAtCaret(), QString("65"));
    QCOMPARE(doc->CaretPosition().column, 1);
    QTest::keyClick(edit, Qt::Key_Right);
    QCOMPARE(doc->CharCodeAtCaret(), QString("233"));
    QTest::keyClick(edit, Qt::Key_Right);
    QCOMPARE(doc->CharCodeAtCaret(), QString("255"));
    QCOMPARE(doc->CaretPosition().column, 3);
    QTest::keyClick(edit, Qt::Key_End);
    QCOMPARE(doc->CharCodeAtCaret(), QString());
    // Past the end of the line (virtual space) there is no character either.
    QTest::keyClick(edit, Qt::Key_Right);
    QCOMPARE(doc->CaretPosition().column, 6);
    QCOMPARE(doc->CharCodeAtCaret(), QString());
}

void TestEditorControl::selectionModes()
{
    TEditorTestEnv env;
    auto doc = env.NewDocument();
    TCodeEdit *edit = doc->CodeEditor();
    edit->LoadBytes("abcdef\nghijkl\nmnopqr\n");
    QCOMPARE(doc->SelectionMode(), 0);

    doc->SetSelectionMode(2);
    QCOMPARE(doc->SelectionMode(), 2);
    // Plain caret moves do not select...
    QTest::keyClick(edit, Qt::Key_Right);
    QVERIFY(!edit->HasSelection());
    // ...Shift moves select a block.
    QTest::keyClick(edit, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(edit, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(edit, Qt::Key_Down, Qt::ShiftModifier);
    QVERIFY(edit->SendScintilla(QsciScintillaBase::SCI_SELECTIONISRECTANGLE) != 0);
    doc->Copy();
    QCOMPARE(QApplication::clipboard()->text().split('\n').first().trimmed(), QString("bc"));

    // A mouse drag selects a block too.
    auto point = [edit](long pos) {
        return QPoint(int(edit->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, pos)) + 1,
                      int(edit->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, pos)) + 2);
    };
    edit->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0);
    QTest::mousePress(edit->viewport(), Qt::LeftButton, {}, point(1));
    QTest::mouseMove(edit->viewport(), point(7 + 3));
    QTest::mouseRelease(edit->viewport(), Qt::LeftButton, {}, point(7 + 3));
    QVERIFY(edit->SendScintilla(QsciScintillaBase::SCI_SELECTIONISRECTANGLE) != 0);
    QCOMPARE(edit->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONS), 2L);
    doc->Copy();
    QCOMPARE(QApplication::clipboard()->text().split('\n').first().trimmed(), QString("bc"));

    doc->SetSelectionMode(1);
    QCOMPARE(doc->SelectionMode(), 1);
    edit->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 2);
    QTest::keyClick(edit, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(edit->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART), 0L);
    QCOMPARE(edit->selectedText(), QString("abcdef\nghijkl"));

    doc->SetSelectionMode(0);
    QCOMPARE(doc->SelectionMode(), 0);
}

void TestEditorControl::blockIndent()
{
    TEditorTestEnv env;
    auto doc = env.NewDocument();
    doc->ApplyOptions(EditorOptions);
    TCodeEdit *edit = doc->CodeEditor();
    edit->LoadBytes("one\ntwo\nthree\n");
    edit->setSelection(0, 1, 1, 2);
    doc->Indent(true);
    QCOMPARE(edit->Bytes(), QByteArray("\tone\n\ttwo\nthree\n"));
    doc->Indent(false);
    QCOMPARE(edit->Bytes(), QByteArray("one\ntwo\nthree\n"));
    doc->Indent(true);
    doc->Undo();
    QCOMPARE(edit->Bytes(), QByteArray("one\ntwo\nthree\n"));
}

void TestEditorControl::applyOptions()
{
    TEditorTestEnv env;
    auto doc = env.NewDocument();
    TCodeEdit *edit = doc->CodeEditor();
    doc->ApplyOptions(EditorOptions);
    QCOMPARE(edit->tabWidth(), 8);
    QVERIFY(edit->indentationsUseTabs());
    QCOMPARE(edit->edgeMode(), QsciScintilla::EdgeLine);
    QCOMPARE(edit->edgeColumn(), 78);
    QVERIFY(edit->marginWidth(0) > 0);
    QVERIFY(edit->autoIndent());
    QCOMPARE(doc->Charset(), 1252);
    QVERIFY(!doc->Form()->tmSave->isActive());
    QVERIFY(!doc->WordWrap());
    QVERIFY(!doc->ShowsSpecialChars());

    TEditorOptions options;
    options.GutterVisible = false;
    options.ExpandTabs = true;
    options.AutoIndent = false;
    options.VerticalBlocks = true;
    options.TabSize = -3;
    options.VisibleRightMargin = false;
    options.FontName = "Monospace";
    options.FontSize = 14;
    options.FontCharset = 1251;
    options.SpecialChars = true;
    options.WordWrap = true;
    options.AutoSave = true;
    options.AutoSaveInterval = 5;
    options.Colors[ceText] = {0x00102030, 0x00405060};
    doc->ApplyOptions(options);
    QCOMPARE(edit->marginWidth(0), 0);
    QVERIFY(!edit->indentationsUseTabs());
    QVERIFY(!edit->autoIndent());
    QCOMPARE(doc->SelectionMode(), 2);
    QCOMPARE(edit->tabWidth(), 8);
    QCOMPARE(edit->edgeMode(), QsciScintilla::EdgeNone);
    QCOMPARE(doc->Charset(), 1251);
    QVERIFY(doc->ShowsSpecialChars());
    QVERIFY(doc->WordWrap());
    QVERIFY(doc->Form()->tmSave->isActive());
    QCOMPARE(doc->Form()->tmSave->interval(), 5 * 60000);
    QCOMPARE(edit->paper(), QColor(0x30, 0x20, 0x10));
    QCOMPARE(edit->color(), QColor(0x60, 0x50, 0x40));

    options.TabSize = 4;
    options.GutterVisible = true;
    options.GutterDigitCount = 6;
    doc->ApplyOptions(options);
    QCOMPARE(edit->tabWidth(), 4);
    const int six = edit->marginWidth(0);
    options.GutterDigitCount = 2;
    doc->ApplyOptions(options);
    QVERIFY(edit->marginWidth(0) < six);
}

void TestEditorControl::coloursFollowHighlighter()
{
    TEditorTestEnv env;
    EditorOptions.Colors[ceText] = {0x00FF0000, 0x0000FF00}; // blue on green
    EditorOptions.Colors[ceActiveLine].Background = 0x000000FF;
    auto doc = env.NewDocument();
    TCodeEdit *edit = doc->CodeEditor();
    doc->ApplyOptions(EditorOptions);
    QCOMPARE(edit->paper(), QColor(0, 0, 255));
    QCOMPARE(edit->color(), QColor(0, 255, 0));

    tarvel::TCppHighlighter cpp;
    tarvel::TGeneralHighlighter general;
    doc->SetHighlighter(&cpp);
    QCOMPARE(doc->Highlighter(), static_cast<tarvel::TCustomHighlighter *>(&cpp));
    QCOMPARE(edit->paper(), QApplication::palette().color(QPalette::Base));
    QCOMPARE(edit->color(), QApplication::palette().color(QPalette::Text));
    // Options applied under another highlighter keep the system colours.
    doc->ApplyOptions(EditorOptions);
    QCOMPARE(edit->paper(), QApplication::palette().color(QPalette::Base));

    doc->SetHighlighter(&general);
    QCOMPARE(edit->paper(), QColor(0, 0, 255));
    doc->SetHighlighter(&cpp);
    doc->SetHighlighter(nullptr);
    QCOMPARE(edit->paper(), QColor(0, 0, 255));
    QCOMPARE(edit->color(), QColor(0, 255, 0));
    QCOMPARE(doc->Form()->TagMode, 0);

    // Save As offers the highlighter's own filter.
    general.SetDefaultFilter("Text files (*.txt)|*.txt");
    doc->SetHighlighter(&general);
    env.services.saveNames = {QString()};
    doc->SaveAs();
    QCOMPARE(env.services.saveRequests.back().filter, QString("Text files (*.txt)|*.txt"));
    doc->SetHighlighter(nullptr);
}

QTEST_MAIN(TestEditorControl)
#include "tst_editor_control.moc"

/*
 * Qt Test cases that drive an editor document and its Scintilla-based control through a test
 * environment and check what can be observed: macro recording and playback states, go-to-line
 * clamping and scrolling, command availability flags, the caret column and character code,
 * selection modes, indentation, applied options, the auto-save interval range and colour switching
 * with highlighters. Each test builds its own TEditorTestEnv and creates or opens documents
 * through it. It then compares the control's bytes, the caret position or Scintilla query results
 * with expected values. Table-driven tests run named edit steps in order, and after each step they
 * compare a value the control keeps up to date with one the anonymous-namespace helpers recompute
 * from scratch.
 */
#include "EditorTestEnv.h"

#include "app/MacroRecorder.h"
#include "app/ShellHost.h"
#include "highlighters/HighlighterCpp.h"
#include "highlighters/HighlighterGeneral.h"

#include <QApplication>
#include <QClipboard>
#include <QPalette>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <climits>
#include <functional>
#include <vector>

namespace {
using Sci = QsciScintillaBase;

// The caret column counted from the line start, as the status bar must show it.
int WalkedCaretColumn(TCodeEdit *edit)
{
    const long pos = edit->SendScintilla(Sci::SCI_GETCURRENTPOS);
    const long line = edit->SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos));
    const long start = edit->SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    // SCI_COUNTCHARACTERS counts characters, not bytes, so a two-byte Cyrillic letter adds one.
    // The +1 makes the column 1-based: a caret after the first three letters of "вторая" sits 6
    // bytes in, counts 3 and gives 4.
    return int(edit->SendScintilla(Sci::SCI_COUNTCHARACTERS, static_cast<unsigned long>(start), pos)) + 1;
}

// Reference check that scans every byte. It is true only when the text holds nothing but '\n' and
// '\r', so an empty text also yields true, while a single space yields false.
bool ScannedAllLinesEmpty(TCodeEdit *edit)
{
    const QByteArray bytes = edit->Bytes();
    for (char c : bytes)
        if (c != '\n' && c != '\r')
            return false;
    return true;
}

// Builds "line1\nline2\n…" with a break after every line; Lines(3) is "line1\nline2\nline3\n" and
// a count of 0 gives an empty array.
QByteArray Lines(int count)
{
    QByteArray text;
    for (int i = 1; i <= count; ++i)
        text += "line" + QByteArray::number(i) + "\n";
    return text;
}
} // namespace

// Each private slot is one test run by QTEST_MAIN, and a slot ending in _data supplies the table
// rows for the slot of the same name.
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
    void caretColumnFollowsEdits();
    void idleAskOnALongLineDoesNotWalkIt();
    void emptyTextFollowsEdits();
    void gutterAndChangeSignalFollowEdits();
    void selectionModes();
    void blockIndent();
    void applyOptions();
    void autoSaveIntervalStaysInRange_data();
    void autoSaveIntervalStaysInRange();
    void coloursFollowHighlighter();
};

void TestEditorControl::macroRecordPauseResumePlay()
{
    TEditorTestEnv env;
    auto doc = env.NewDocument();
    TCodeEdit *edit = doc->CodeEditor();
    QCOMPARE(doc->MacroState(), TMacroState::Stopped);
    QVERIFY(doc->MacroIsEmpty());

    doc->RecordMacro();
    QCOMPARE(doc->MacroState(), TMacroState::Recording);
    QTest::keyClicks(edit, "ab");
    // Keys typed while paused reach the text but not the macro, so the recorded keys are "ab",
    // Return and "c".
    doc->PauseMacro();
    QCOMPARE(doc->MacroState(), TMacroState::Paused);
    QTest::keyClicks(edit, "X");
    doc->ResumeMacro();
    QCOMPARE(doc->MacroState(), TMacroState::Recording);
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClicks(edit, "c");
    doc->StopMacro();
    QCOMPARE(doc->MacroState(), TMacroState::Stopped);
    QVERIFY(!doc->MacroIsEmpty());
    QCOMPARE(edit->Bytes(), QByteArray("abX\nc"));

    // The pass replays at the caret, which sits after "c": "abX\nc" plus "ab\nc" gives
    // "abX\ncab\nc".
    doc->PlayMacro(false);
    QCOMPARE(doc->MacroState(), TMacroState::Stopped);
    QCOMPARE(edit->Bytes(), QByteArray("abX\ncab\nc"));
    // One pass is one undo step.
    doc->Undo();
    QCOMPARE(edit->Bytes(), QByteArray("abX\nc"));

    // Recording again replaces the macro.
    doc->RecordMacro();
    QTest::keyClicks(edit, "z");
    doc->StopMacro();
    doc->PlayMacro(false);
    // After the undo the text is "abX\nc". The new recording both typed "z" and holds only "z", so
    // one play adds a second "z".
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
    TMacroRecorder *recorder = doc->Form()->MacroRecorder;
    doc->RecordMacro();
    QTest::keyClicks(edit, "x");
    doc->StopMacro();
    // The text is cleared so that the number of "x" characters equals the number of passes played.
    edit->LoadBytes({});

    // A repeated play runs one pass at once. Further passes come only from RepeatTick, which is
    // called here directly.
    doc->PlayMacro(true);
    QCOMPARE(doc->MacroState(), TMacroState::Playing);
    QCOMPARE(edit->Bytes(), QByteArray("x"));
    // Record and a second play are refused while it runs.
    doc->RecordMacro();
    doc->PlayMacro(false);
    QCOMPARE(doc->MacroState(), TMacroState::Playing);
    QCOMPARE(edit->Bytes(), QByteArray("x"));
    recorder->RepeatTick();
    recorder->RepeatTick();
    QCOMPARE(edit->Bytes(), QByteArray("xxx"));
    // The window stays responsive between passes.
    QTest::keyClicks(edit, "-");
    QCOMPARE(edit->Bytes(), QByteArray("xxx-"));

    doc->StopMacro();
    QCOMPARE(doc->MacroState(), TMacroState::Stopped);
    // Once stopped, a late tick must add nothing.
    recorder->RepeatTick();
    QCOMPARE(edit->Bytes(), QByteArray("xxx-"));
    // Stopped, it plays once again on request.
    doc->PlayMacro(false);
    QCOMPARE(edit->Bytes(), QByteArray("xxx-x"));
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
    // The QPointer turns null once the recorder object is deleted, which lets the test see the
    // deletion without touching a dangling pointer.
    QPointer<TMacroRecorder> recorder = doc->Form()->MacroRecorder;
    recorder->RepeatTick();
    // The typed "y" makes the document modified, so closing asks about saving, and No discards it.
    env.services.answers = {QMessageBox::No};
    doc->Close();
    // Repeated play must already have ended right after Close, before any events are processed.
    QVERIFY(!recorder->PlayingRepeatedly());
    // Settle lets the deferred teardown run; only after it are the view and recorder gone.
    env.Settle();
    QVERIFY(!doc->HasView());
    QVERIFY(recorder.isNull());
    QCOMPARE(doc->MacroState(), TMacroState::Stopped);
    QCOMPARE(DocumentFactory->DocumentCount(), 1);
    // The other document is untouched, so no pass leaked into it.
    QCOMPARE(keep->CodeEditor()->Bytes(), QByteArray());
}

void TestEditorControl::goToLine_data()
{
    // Lines(10) ends with a break, so the control holds an eleventh, empty line. Requests are
    // still clamped to 1..10: 12 lands on 10, while 0 and negatives land on 1.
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
    // A selection is made first so the test can check that GoToLine drops it and puts the caret at
    // column 1.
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
    // Centring is checked only if the window shows a plausible number of lines.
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
    // With the argument true, printing needs a selection; it becomes allowed only after SelectAll.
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
    // Read-only keeps Copy but refuses every command that would change the text; the Delete that
    // follows must leave the bytes unchanged.
    QVERIFY(!doc->CanCut() && !doc->CanDelete() && !doc->CanReplace() && !doc->CanPaste());
    doc->Delete();
    QCOMPARE(edit->Bytes(), QByteArray("hello world"));

    doc->SetReadOnly(false);
    doc->Delete();
    QCOMPARE(edit->Bytes(), QByteArray());
    // Once everything is deleted the text is empty, so Find is not offered.
    QVERIFY(!doc->CanFind());
    doc->Undo();
    QCOMPARE(edit->Bytes(), QByteArray("hello world"));
    doc->Redo();
    QCOMPARE(edit->Bytes(), QByteArray());
    doc->Paste();
    QCOMPARE(edit->Bytes(), QByteArray("hello world"));

    // Empty lines only still count as an empty text.
    edit->LoadBytes("\n\n  \n");
    // The two spaces make this text non-empty; the next load, with breaks only, is empty again.
    QVERIFY(doc->CanFind());
    edit->LoadBytes("\n\n\n");
    QVERIFY(!doc->CanFind());

    // The Insert key toggles overwrite mode, and the mode text follows it.
    QTest::keyClick(edit, Qt::Key_Insert);
    QCOMPARE(doc->ModeText(), QString("Overwrite"));
}

void TestEditorControl::charCodeAtCaret()
{
    TEditorTestEnv env;
    auto doc = env.NewDocument();
    TCodeEdit *edit = doc->CodeEditor();
    // The text holds "A", a two-byte UTF-8 letter, a lone 0xFF byte and "z". Each counts as one
    // column, so "z" is at column 4 and the line end at 5.
    edit->LoadBytes("A\xC3\xA9\xFFz\n");
    QCOMPARE(doc->CharCodeAtCaret(), QString("65"));
    QCOMPARE(doc->CaretPosition().column, 1);
    QTest::keyClick(edit, Qt::Key_Right);
    // The two-byte sequence reports a single code, 233, not its bytes.
    QCOMPARE(doc->CharCodeAtCaret(), QString("233"));
    QTest::keyClick(edit, Qt::Key_Right);
    QCOMPARE(doc->CharCodeAtCaret(), QString("255"));
    QCOMPARE(doc->CaretPosition().column, 3);
    QTest::keyClick(edit, Qt::Key_End);
    QCOMPARE(doc->CharCodeAtCaret(), QString());
    // Past the end of the line (virtual space) there is no character either.
    QTest::keyClick(edit, Qt::Key_Right);
    // Right at the line end moves into virtual space, column 6, where there is no character to
    // report.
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

    // Mode 2 is the block (rectangular) selection mode, as the SCI_SELECTIONISRECTANGLE check
    // below confirms.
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
    // The rectangle spans columns 1..3 of two lines; the copied text's first line is therefore
    // "bc".
    QCOMPARE(QApplication::clipboard()->text().split('\n').first().trimmed(), QString("bc"));

    // A mouse drag selects a block too.
    auto point = [edit](long pos) {
        return QPoint(int(edit->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, pos)) + 1,
                      int(edit->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, pos)) + 2);
    };
    edit->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0);
    // The drag runs from position 1 (between "a" and "b") to 7 + 3, three characters into
    // "ghijkl". That gives the same columns 1..3 on two lines, so the selection is a rectangle of
    // 2 selections.
    QTest::mousePress(edit->viewport(), Qt::LeftButton, {}, point(1));
    QTest::mouseMove(edit->viewport(), point(7 + 3));
    QTest::mouseRelease(edit->viewport(), Qt::LeftButton, {}, point(7 + 3));
    QVERIFY(edit->SendScintilla(QsciScintillaBase::SCI_SELECTIONISRECTANGLE) != 0);
    QCOMPARE(edit->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONS), 2L);
    doc->Copy();
    QCOMPARE(QApplication::clipboard()->text().split('\n').first().trimmed(), QString("bc"));

    // In mode 1 a Shift move selects whole lines: starting at position 2, Shift+Down selects from
    // position 0 through "ghijkl".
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
    // The selection reaches into the second line, so both lines are indented and the third is not.
    edit->setSelection(0, 1, 1, 2);
    // The default EditorOptions indent with tabs, so each selected line gains a leading '\t'.
    doc->Indent(true);
    QCOMPARE(edit->Bytes(), QByteArray("\tone\n\ttwo\nthree\n"));
    doc->Indent(false);
    QCOMPARE(edit->Bytes(), QByteArray("one\ntwo\nthree\n"));
    doc->Indent(true);
    // One undo reverts the whole block indent, not a single line.
    doc->Undo();
    QCOMPARE(edit->Bytes(), QByteArray("one\ntwo\nthree\n"));
}

void TestEditorControl::applyOptions()
{
    TEditorTestEnv env;
    auto doc = env.NewDocument();
    TCodeEdit *edit = doc->CodeEditor();
    doc->ApplyOptions(EditorOptions);
    // These are the defaults carried by EditorOptions: tab width 8, tabs for indentation, an edge
    // line at column 78, charset 1252 and auto-save off.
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
    // A negative tab size is refused and the width stays at 8, as the check below shows.
    options.TabSize = -3;
    options.VisibleRightMargin = false;
    options.FontName = "Monospace";
    options.FontSize = 14;
    options.FontCharset = 1251;
    options.SpecialChars = true;
    options.WordWrap = true;
    options.AutoSave = true;
    options.AutoSaveInterval = 5;
    // The first colour becomes the paper and the second the text colour. Each keeps red in the low
    // byte: 0x00102030 becomes QColor(0x30, 0x20, 0x10).
    options.Colors[ceText] = {0x00102030, 0x00405060};
    doc->ApplyOptions(options);
    QCOMPARE(edit->marginWidth(0), 0);
    QVERIFY(!edit->indentationsUseTabs());
    QVERIFY(!edit->autoIndent());
    // VerticalBlocks switches the selection mode to block (2).
    QCOMPARE(doc->SelectionMode(), 2);
    QCOMPARE(edit->tabWidth(), 8);
    QCOMPARE(edit->edgeMode(), QsciScintilla::EdgeNone);
    QCOMPARE(doc->Charset(), 1251);
    QVERIFY(doc->ShowsSpecialChars());
    QVERIFY(doc->WordWrap());
    QVERIFY(doc->Form()->tmSave->isActive());
    // The interval is given in minutes and stored in milliseconds: 5 × 60000.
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
    // Fewer gutter digits give a narrower line-number margin.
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
    QCOMPARE(doc->Form()->TagMode, TTagMode::None);

    // Save As offers the highlighter's own filter.
    general.SetDefaultFilter("Text files (*.txt)|*.txt");
    doc->SetHighlighter(&general);
    env.services.saveNames = {QString()};
    doc->SaveAs();
    QCOMPARE(env.services.saveRequests.back().filter, QString("Text files (*.txt)|*.txt"));
    doc->SetHighlighter(nullptr);
}

void TestEditorControl::autoSaveIntervalStaysInRange_data()
{
    // Expected intervals are clamped to between one minute and one day.
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("interval");
    constexpr int minute = 60000;
    constexpr int day = 24 * 60 * minute;
    QTest::newRow("three minutes") << 3 << 3 * minute;
    QTest::newRow("zero") << 0 << minute;
    QTest::newRow("negative") << -5 << minute;
    QTest::newRow("a day") << 24 * 60 << day;
    // 35792 × 60000 = 2,147,520,000, which is above INT_MAX, while 35791 minutes would still fit.
    // The interval must clamp to a day instead of overflowing.
    QTest::newRow("past an int of milliseconds") << 35792 << day;
    QTest::newRow("largest int") << INT_MAX << day;
}

// A settings file can hold any number of minutes.
void TestEditorControl::autoSaveIntervalStaysInRange()
{
    QFETCH(int, minutes);
    QFETCH(int, interval);
    TEditorTestEnv env;
    auto doc = env.NewDocument();
    TEditorOptions options;
    options.AutoSave = true;
    options.AutoSaveInterval = minutes;
    // With AutoSave on, applying the options starts the save timer at the clamped interval.
    doc->ApplyOptions(options);
    QCOMPARE(doc->Form()->tmSave->interval(), interval);
    QVERIFY(doc->Form()->tmSave->isActive());
}

// The column is counted once and then kept up to date; every kind of edit
// before, on and after the caret's line must leave it right.
void TestEditorControl::caretColumnFollowsEdits()
{
    TEditorTestEnv env;
    auto doc = env.NewDocument();
    TCodeEdit *edit = doc->CodeEditor();
    // Cyrillic letters take two bytes each, so byte offsets and columns differ throughout the
    // steps.
    edit->LoadBytes("первая\nвторая строка\nтретья\n");
    // The byte position where the caret's line starts. Steps use it to edit just before the caret
    // on its own line.
    const auto lineStart = [edit] {
        const long line = edit->SendScintilla(Sci::SCI_LINEFROMPOSITION, edit->SendScintilla(Sci::SCI_GETCURRENTPOS));
        return static_cast<unsigned long>(edit->SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)));
    };
    const auto caret = [edit] { return static_cast<unsigned long>(edit->SendScintilla(Sci::SCI_GETCURRENTPOS)); };
    // The steps run in this order and each starts from the caret and text left by the one before.
    const std::vector<std::pair<const char *, std::function<void()>>> steps = {
        {"caret into line 2", [&] { edit->setCursorPosition(1, 14); }},
        {"caret right", [&] { edit->SendScintilla(Sci::SCI_CHARRIGHT); edit->SendScintilla(Sci::SCI_CHARRIGHT); }},
        {"caret left", [&] { edit->SendScintilla(Sci::SCI_CHARLEFT); }},
        {"insert on the line before the caret", [&] { edit->SendScintilla(Sci::SCI_INSERTTEXT, lineStart(), "ёж"); }},
        {"delete on the line before the caret", [&] { edit->SendScintilla(Sci::SCI_DELETERANGE, lineStart(), 2L); }},
        {"insert after the caret", [&] { edit->SendScintilla(Sci::SCI_INSERTTEXT, caret() + 2, "щщ"); }},
        {"lines inserted above", [&] { edit->SendScintilla(Sci::SCI_INSERTTEXT, 0UL, "a\nbb\n"); }},
        {"a line deleted above", [&] { edit->SendScintilla(Sci::SCI_DELETERANGE, 0UL, 2L); }},
        {"joined with the line above", [&] { edit->SendScintilla(Sci::SCI_DELETERANGE, lineStart() - 1, 1L); }},
        {"line broken before the caret", [&] { edit->SendScintilla(Sci::SCI_INSERTTEXT, caret() - 4, "\n"); }},
        {"undo", [&] { edit->undo(); }},
        {"undo again", [&] { edit->undo(); }},
        {"redo", [&] { edit->redo(); }},
        {"typed at the caret", [&] { QTest::keyClicks(edit, "xyz"); }},
        {"backspace", [&] { QTest::keyClick(edit, Qt::Key_Backspace); }},
        {"carriage return before the line start", [&] {
             // A lone '\r' ends a line, so position 3 is the start of "cd", at column 1.
             edit->LoadBytes("ab\rcd");
             edit->SendScintilla(Sci::SCI_GOTOPOS, 3UL);
             QCOMPARE(doc->CaretPosition().column, 1);
             // A '\n' inserted right after the lone '\r' joins it into one "\r\n" break. The line
             // start moves from 3 to 4 without adding a line, and position 6 is then the end of
             // "cd".
             edit->SendScintilla(Sci::SCI_INSERTTEXT, 3UL, "\n");
             edit->SendScintilla(Sci::SCI_GOTOPOS, 6UL);
         }},
        {"selection replaced across the caret line", [&] {
             edit->LoadBytes("один\nдва три\n");
             // The index here counts characters: 7 is the end of "два три", so the column is 8.
             edit->setCursorPosition(1, 7);
             QCOMPARE(doc->CaretPosition().column, 8);
             // The replaced selection spans the line break, so the caret's line is joined to the
             // line above in the middle of an edit.
             edit->setSelection(0, 2, 1, 2);
             edit->replaceSelectedText("ЖЖ");
         }},
    };
    for (const auto &[name, step] : steps) {
        step();
        const CaretPos pos = doc->CaretPosition();
        // After every step the kept column must equal a fresh walk from the line start, and the
        // 1-based line must equal QScintilla's 0-based line plus one.
        QVERIFY2(pos.column == WalkedCaretColumn(edit), name);
        int line = 0, index = 0;
        edit->getCursorPosition(&line, &index);
        QVERIFY2(pos.line == line + 1, name);
    }
}

// The status bar asks for the caret column on every idle turn: on a long
// single line that must not walk the line again each time.
void TestEditorControl::idleAskOnALongLineDoesNotWalkIt()
{
    TEditorTestEnv env;
    auto doc = env.NewDocument();
    TCodeEdit *edit = doc->CodeEditor();
    // 2 << 20 is 2,097,152 bytes on one line.
    constexpr int length = 2 << 20;
    edit->LoadBytes(QByteArray(length, 'a'));
    edit->SendScintilla(Sci::SCI_DOCUMENTEND);
    QCOMPARE(doc->CaretPosition().column, length + 1);
    // ColumnBytesCounted is read as a running count of bytes walked. Three rounds of status
    // queries must leave it unchanged.
    const quint64 counted = edit->ColumnBytesCounted();
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(doc->CaretPosition().column, length + 1);
        (void)doc->CharCodeAtCaret();
        QVERIFY(doc->CanFind());
    }
    QCOMPARE(edit->ColumnBytesCounted(), counted);
    // A two-byte letter, one character, is added, then "x" is typed and Left moves back before it.
    // The column is therefore length + 1 + 1.
    edit->SendScintilla(Sci::SCI_ADDTEXT, 2UL, "ё");
    QTest::keyClicks(edit, "x");
    QTest::keyClick(edit, Qt::Key_Left);
    QCOMPARE(doc->CaretPosition().column, length + 2);
    // The update after these edits may walk only a few bytes, not the two-million-byte line again.
    QVERIFY(edit->ColumnBytesCounted() - counted < 16);
}

void TestEditorControl::emptyTextFollowsEdits()
{
    TEditorTestEnv env;
    auto doc = env.NewDocument();
    TCodeEdit *edit = doc->CodeEditor();
    const std::vector<std::pair<const char *, std::function<void()>>> steps = {
        {"new document", [] {}},
        {"only line breaks", [&] { edit->LoadBytes("\n\r\n\r\n"); }},
        {"a space", [&] { edit->SendScintilla(Sci::SCI_INSERTTEXT, 1UL, " "); }},
        {"undo", [&] { edit->undo(); }},
        {"redo", [&] { edit->redo(); }},
        {"space deleted", [&] { edit->SendScintilla(Sci::SCI_DELETERANGE, 1UL, 1L); }},
        {"typed", [&] { QTest::keyClicks(edit, "ab"); }},
        {"select all and delete", [&] { doc->SelectAll(); doc->Delete(); }},
        {"text loaded", [&] { edit->LoadBytes("x"); }},
        {"line break typed after it", [&] { QTest::keyClick(edit, Qt::Key_End); QTest::keyClick(edit, Qt::Key_Return); }},
        {"text removed", [&] { edit->SendScintilla(Sci::SCI_DELETERANGE, 0UL, 1L); }},
        {"set text", [&] { edit->setText("\n\n"); }},
    };
    for (const auto &[name, step] : steps) {
        step();
        // The kept flag must agree with a full scan, and Find must be offered exactly when the
        // text is not empty.
        QVERIFY2(edit->AllLinesEmpty() == ScannedAllLinesEmpty(edit), name);
        QVERIFY2(doc->CanFind() == !ScannedAllLinesEmpty(edit), name);
    }
}

// The control's after-change notice is off: the gutter and the change
// signal follow edits from the notices before them, once the change is done.
void TestEditorControl::gutterAndChangeSignalFollowEdits()
{
    // The control is built on its own, with no document or test environment around it.
    TCodeEdit edit;
    QSignalSpy changed(&edit, &QsciScintilla::textChanged);
    const int narrow = edit.marginWidth(0);
    const QByteArray lines(100000, '\n');
    edit.SendScintilla(QsciScintillaBase::SCI_ADDTEXT, static_cast<unsigned long>(lines.size()), lines.constData());
    edit.SendScintilla(QsciScintillaBase::SCI_DELETERANGE, 0UL, 1L);
    edit.SendScintilla(QsciScintillaBase::SCI_UNDO);
    // Three edits happen, yet no textChanged is emitted while they run.
    QCOMPARE(changed.count(), 0);
    QCoreApplication::processEvents();
    // After events are processed, exactly one textChanged is emitted for all three edits.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(edit.lines(), 100001);
    // 100001 lines need more digits, so the line-number margin widens.
    QVERIFY(edit.marginWidth(0) > narrow);

    edit.SendScintilla(QsciScintillaBase::SCI_CLEARALL);
    QCoreApplication::processEvents();
    // Clearing the text restores the original margin width and the all-empty flag, with one more
    // signal.
    QCOMPARE(edit.marginWidth(0), narrow);
    QVERIFY(edit.AllLinesEmpty());
    QCOMPARE(changed.count(), 2);
}

QTEST_MAIN(TestEditorControl)
#include "tst_editor_control.moc"

/*
 * Exercises the editor's text commands end to end: case changes, sorting and summing column
 * blocks, paragraph formatting, date insertion, the margins dialog, tag closing, bracket matching,
 * the symbol grid and the progress box. Most tests build a TEditorTestEnv with one new document,
 * drive its code editor through document methods, key events and Scintilla messages, then compare
 * the raw UTF-8 bytes. Messages meant for the user are collected by the scripted services in
 * env.services.messages, so a test can count them instead of seeing a box. SelectColumns places
 * rectangular selections by character column, and TEnvironmentLocale sets LC_ALL for the length of
 * one test.
 */
#include "EditorTestEnv.h"

#include "app/HtmlTagList.h"
#include "highlighters/HighlighterCpp.h"
#include "textops/ui/BracketHighlight.h"
#include "textops/ui/ColumnBlock.h"
#include "textops/ui/InsertSymbolForm.h"
#include "textops/ui/MarginsDialog.h"
#include "textops/ui/ProgressGate.h"
#include "textops/ui/TextCommands.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressDialog>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTimer>

#include <QApplication>
#include <QClipboard>

#include <functional>

namespace {

using Sci = QsciScintillaBase;

// Scintilla messages take their first argument as unsigned long; this wraps the cast.
unsigned long U(long value) { return static_cast<unsigned long>(value); }

// A column block from (line, column) to (line, column), 0-based, columns in
// characters, virtual space past a line end included.
void SelectColumns(TCodeEdit *edit, long fromLine, long fromColumn, long toLine, long toColumn)
{
    // Column mode is set first so the rectangle messages below form a vertical block.
    edit->SetSelectionMode(smColumn);
    // SCI_FINDCOLUMN stops at the line end when the line is too short, so the gap between the
    // wanted column and the one reached goes into virtual space. For column 5 on the line "b", the
    // position found is at column 1 and the virtual space is 4.
    auto place = [edit](long line, long column, int posMessage, int virtualMessage) {
        const long pos = edit->SendScintilla(Sci::SCI_FINDCOLUMN, U(line), column);
        const long reached = edit->SendScintilla(Sci::SCI_GETCOLUMN, U(pos));
        edit->SendScintilla(posMessage, U(pos));
        edit->SendScintilla(virtualMessage, U(column - reached));
    };
    // The anchor is placed before the caret, so the block runs from the first pair to the second.
    place(fromLine, fromColumn, Sci::SCI_SETRECTANGULARSELECTIONANCHOR,
          Sci::SCI_SETRECTANGULARSELECTIONANCHORVIRTUALSPACE);
    place(toLine, toColumn, Sci::SCI_SETRECTANGULARSELECTIONCARET,
          Sci::SCI_SETRECTANGULARSELECTIONCARETVIRTUALSPACE);
}

// Sets LC_ALL for its lifetime and restores it; qgetenv yields a null array when the variable was
// unset, and then the destructor unsets it instead of leaving it empty.
struct TEnvironmentLocale {
    QByteArray saved;
    explicit TEnvironmentLocale(const char *name) : saved(qgetenv("LC_ALL")) { qputenv("LC_ALL", name); }
    ~TEnvironmentLocale()
    {
        if (saved.isNull())
            qunsetenv("LC_ALL");
        else
            qputenv("LC_ALL", saved);
    }
};

} // namespace

class TestTextCommands : public QObject {
    Q_OBJECT
private slots:
    void caseOfASelectionIsOneUndoStep();
    void caseOfTheWordAtTheCaret();
    void readOnlyTextStaysAsItIs();
    void capitalizeInAColumnBlockKeepsRowsApart();
    void sortRowsRightOfCyrillicText();
    void sortWholeLinesInRussianOrder();
    void sortPadsOnlyRowsPastTheirLineEnd();
    void columnBlockGrownByKeys();
    void sortAndSumNeedAColumnBlock();
    void sumGoesToTheClipboard();
    void paragraphKeepsTheLineBreaksOfTheFile();
    void paragraphRefusesUnusableMargins();
    void insertedDate();
    void marginsStoredUpToTheFirstBadField();
    void marginsDialogConfirmed();
    void tagsCloseAsTheyAreTyped();
    void matchingBrackets();
    void symbolGrid();
    void progressBoxCancelledWithEscape();
};

// ChangeCase(0) makes upper case and ChangeCase(2) capitalizes; the selection survives the first
// change, and exactly two undos restore the original bytes, so each change is a single undo step.
void TestTextCommands::caseOfASelectionIsOneUndoStep()
{
    TEditorTestEnv env;
    auto doc = env.NewDocument();
    TCodeEdit *edit = doc->CodeEditor();
    const QByteArray text = "ёжик и їжак\nґанок\n";
    edit->LoadBytes(text);
    doc->SelectAll();
    doc->ChangeCase(0);
    QCOMPARE(QString::fromUtf8(edit->Bytes()), QStringLiteral("ЁЖИК И ЇЖАК\nҐАНОК\n"));
    QVERIFY(edit->HasSelection());
    doc->ChangeCase(2);
    QCOMPARE(QString::fromUtf8(edit->Bytes()), QStringLiteral("Ёжик И Їжак\nґанок\n"));
    doc->Undo();
    doc->Undo();
    QCOMPARE(edit->Bytes(), text);
}

// With no selection the change applies to the word under the caret. The caret is kept at its byte
// offset, 11 here: four two-byte letters, a space and the two-byte "Д".
void TestTextCommands::caseOfTheWordAtTheCaret()
{
    TEditorTestEnv env;
    auto doc = env.NewDocument();
    TCodeEdit *edit = doc->CodeEditor();
    edit->LoadBytes("один ДВА три");
    edit->SendScintilla(Sci::SCI_GOTOPOS, U(QByteArray("один Д").size()));
    doc->ChangeCase(2);
    QCOMPARE(QString::fromUtf8(edit->Bytes()), QStringLiteral("один Два три"));
    doc->ChangeCase(0);
    QCOMPARE(QString::fromUtf8(edit->Bytes()), QStringLiteral("один ДВА три"));
    doc->ChangeCase(1);
    QCOMPARE(QString::fromUtf8(edit->Bytes()), QStringLiteral("один два три"));
    QCOMPARE(edit->SendScintilla(Sci::SCI_GETCURRENTPOS), long(QByteArray("один Д").size()));
}

// On a read-only document case change, paragraph formatting and sorting all leave the bytes and
// the modified flag alone, and none of them shows a message.
void TestTextCommands::readOnlyTextStaysAsItIs()
{
    TEditorTestEnv env;
    auto doc = env.NewDocument();
    TCodeEdit *edit = doc->CodeEditor();
    edit->LoadBytes("b\na\n");
    doc->SetReadOnly(true);
    doc->SelectAll();
    doc->ChangeCase(0);
    doc->FormatParagraph(0);
    SelectColumns(edit, 0, 0, 1, 1);
    doc->SortLines();
    QCOMPARE(edit->Bytes(), QByteArray("b\na\n"));
    QVERIFY(!edit->IsModified());
    QVERIFY(env.services.messages.empty());
}

void TestTextCommands::capitalizeInAColumnBlockKeepsRowsApart()
{
    TEditorTestEnv env;
    auto doc = env.NewDocument();
    TCodeEdit *edit = doc->CodeEditor();
    edit->LoadBytes("xx one two\nyy три четыре\n");
    SelectColumns(edit, 0, 3, 1, 12);
    doc->ChangeCase(2);
    QCOMPARE(QString::fromUtf8(edit->Bytes()), QStringLiteral("xx One Two\nyy три Четыре\n"));
}

// The block covers the single letter column of each row; rows are ordered a, B, c regardless of
// case, and only the block text moves while the Cyrillic words before it stay on their lines. One
// undo restores everything.
void TestTextCommands::sortRowsRightOfCyrillicText()
{
    TEditorTestEnv env;
    auto doc = env.NewDocument();
    TCodeEdit *edit = doc->CodeEditor();
    const QByteArray text = "ёж c 1\nжу a 2\nяя B 3\n";
    edit->LoadBytes(text);
    SelectColumns(edit, 0, 3, 2, 4);
    doc->SortLines();
    QCOMPARE(QString::fromUtf8(edit->Bytes()), QStringLiteral("ёж a 1\nжу B 2\nяя c 3\n"));
    doc->Undo();
    QCOMPARE(edit->Bytes(), text);
}

void TestTextCommands::sortWholeLinesInRussianOrder()
{
    // The locale guard is declared before the environment, so the environment is destroyed while
    // LC_ALL is still Russian. In Russian order Ё falls between г and ж, whereas plain code-point
    // order would put it first.
    TEnvironmentLocale russian("ru_RU.UTF-8");
    TEditorTestEnv env;
    auto doc = env.NewDocument();
    TCodeEdit *edit = doc->CodeEditor();
    const QByteArray text = "жук\r\nгруша\r\nЁжик\r\nяблоко\r\n";
    // A rectangle, and Ctrl+A in Vertical Selection mode: the rows are the
    // lines either way, without the empty one after the last break.
    const std::function<void()> selections[] = {[&] { SelectColumns(edit, 0, 0, 3, 6); },
                                                [&] {
                                                    doc->SetSelectionMode(smColumn);
                                                    doc->SelectAll();
                                                }};
    // Both ways of selecting must give the same CRLF-preserving result, and one undo must leave
    // nothing further to undo.
    for (const auto &select : selections) {
        edit->LoadBytes(text);
        select();
        doc->SortLines();
        QCOMPARE(QString::fromUtf8(edit->Bytes()), QStringLiteral("груша\r\nЁжик\r\nжук\r\nяблоко\r\n"));
        doc->Undo();
        QCOMPARE(edit->Bytes(), text);
        QVERIFY(!edit->isUndoAvailable());
    }
}

void TestTextCommands::sortPadsOnlyRowsPastTheirLineEnd()
{
    TEditorTestEnv env;
    auto doc = env.NewDocument();
    TCodeEdit *edit = doc->CodeEditor();
    edit->LoadBytes("aaaa z\nb\naaaa y\n");
    // The rows are "z", an empty row wholly in the virtual space past "b", and "y"; sorted they
    // become empty, "y", "z".
    SelectColumns(edit, 0, 5, 2, 6);
    doc->SortLines();
    // The empty row of the short line sorts first; "y" moves into that line
    // at its column, the short line padded to reach it.
    QCOMPARE(edit->Bytes(), QByteArray("aaaa \nb    y\naaaa z\n"));
}

void TestTextCommands::columnBlockGrownByKeys()
{
    TEditorTestEnv env;
    auto doc = env.NewDocument();
    TCodeEdit *edit = doc->CodeEditor();
    edit->LoadBytes("ёжик 1\nжук 22\nя 333\n");
    doc->SetSelectionMode(smColumn);
    const auto press = [edit](Qt::Key key, Qt::KeyboardModifiers mods) {
        QKeyEvent event(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(edit, &event);
    };
    // Two Shift+Down and two Shift+Right presses from the start grow a three-row, two-character
    // block; the short third row yields "я" and a space.
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Right})
        press(key, Qt::ShiftModifier);
    const std::vector<std::string_view> rows = TColumnBlock(edit).Texts();
    QCOMPARE(rows, (std::vector<std::string_view>{"ёж", "жу", "я "}));
    // Line layouts are kept while the block grows, and let go after it.
    QCOMPARE(edit->SendScintilla(Sci::SCI_GETLAYOUTCACHE), long(Sci::SC_CACHE_DOCUMENT));
    // An arrow without Shift ends the block, and the layout cache drops back to the caret line;
    // Shift+Up grows a block again and a mouse click ends it.
    press(Qt::Key_Down, Qt::NoModifier);
    QCOMPARE(edit->SendScintilla(Sci::SCI_GETLAYOUTCACHE), long(Sci::SC_CACHE_CARET));
    press(Qt::Key_Up, Qt::ShiftModifier);
    QCOMPARE(edit->SendScintilla(Sci::SCI_GETLAYOUTCACHE), long(Sci::SC_CACHE_DOCUMENT));
    QTest::mouseClick(edit->viewport(), Qt::LeftButton);
    QCOMPARE(edit->SendScintilla(Sci::SCI_GETLAYOUTCACHE), long(Sci::SC_CACHE_CARET));
    // The control's own Alt+Shift+arrows grow a rectangle in the normal mode too.
    doc->SetSelectionMode(smNormal);
    // Alt+Shift+Down makes a rectangular selection even in normal mode, and it switches the layout
    // cache the same way.
    press(Qt::Key_Down, Qt::AltModifier | Qt::ShiftModifier);
    QVERIFY(edit->SendScintilla(Sci::SCI_SELECTIONISRECTANGLE) != 0);
    QCOMPARE(edit->SendScintilla(Sci::SCI_GETLAYOUTCACHE), long(Sci::SC_CACHE_DOCUMENT));
    press(Qt::Key_Down, Qt::NoModifier);
    QCOMPARE(edit->SendScintilla(Sci::SCI_GETLAYOUTCACHE), long(Sci::SC_CACHE_CARET));
}

// A plain whole-text selection is refused by both commands: the text stays, the clipboard keeps
// "kept", and each command shows one critical message with this exact wording.
void TestTextCommands::sortAndSumNeedAColumnBlock()
{
    TEditorTestEnv env;
    auto doc = env.NewDocument();
    TCodeEdit *edit = doc->CodeEditor();
    edit->LoadBytes("b\na\n");
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    doc->SelectAll();
    doc->SortLines();
    doc->CalculateSum();
    QCOMPARE(edit->Bytes(), QByteArray("b\na\n"));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("kept"));
    QCOMPARE(env.services.messages.size(), std::size_t(2));
    for (const auto &message : env.services.messages) {
        QCOMPARE(message.text, QStringLiteral("Vertical blocks need for this operation."));
        QCOMPARE(message.icon, QMessageBox::Critical);
    }
}

void TestTextCommands::sumGoesToTheClipboard()
{
    TEditorTestEnv env;
    auto doc = env.NewDocument();
    TCodeEdit *edit = doc->CodeEditor();
    // The decimal point of the system locale is used in the text so that the sum reads "1.5" as a
    // number wherever the test runs.
    const QString point = QLocale::system().decimalPoint();
    const QByteArray text = QString("ряд  1" + point + "5\nряд 2\nряд x\nряд\n").toUtf8();
    edit->LoadBytes(text);
    doc->SetReadOnly(true); // the sum changes no text
    // Columns 3 to 8 give the rows "  1.5", " 2", " x" and an empty row past the end of "ряд";
    // only the numbers count, so the sum is 1.5 + 2 = 3.5.
    SelectColumns(edit, 0, 3, 3, 8);
    doc->CalculateSum();
    QCOMPARE(QApplication::clipboard()->text(), "3" + point + "5");
    QCOMPARE(edit->Bytes(), text);
}

void TestTextCommands::paragraphKeepsTheLineBreaksOfTheFile()
{
    TEditorTestEnv env;
    auto doc = env.NewDocument();
    TCodeEdit *edit = doc->CodeEditor();
    EditorOptions.LeftMargin = 0;
    // With margins 0 and 9, "aaaa bbbb cccc" wraps into "aaaa" and "bbbb cccc", whose nine
    // characters just fit.
    EditorOptions.RightMargin = 9;
    for (const QByteArray &lineBreak : {QByteArray("\n"), QByteArray("\r\n")}) {
        const QByteArray text = "aaaa bbbb cccc" + lineBreak + "tail" + lineBreak;
        edit->LoadBytes(text);
        // The selection stops before the first line break, so the "tail" line is untouched and the
        // inserted break copies the file's own style, LF or CRLF.
        edit->SendScintilla(Sci::SCI_SETSEL, 0UL, long(QByteArray("aaaa bbbb cccc").size()));
        doc->FormatParagraph(1);
        QCOMPARE(edit->Bytes(), "aaaa" + lineBreak + "bbbb cccc" + lineBreak + "tail" + lineBreak);
        doc->Undo();
        QCOMPARE(edit->Bytes(), text);
    }
}

void TestTextCommands::paragraphRefusesUnusableMargins()
{
    TEditorTestEnv env;
    auto doc = env.NewDocument();
    TCodeEdit *edit = doc->CodeEditor();
    edit->LoadBytes("some words here\n");
    EditorOptions.LeftMargin = 10;
    EditorOptions.RightMargin = 20;
    EditorOptions.Paragraph = 10;
    doc->SelectAll();
    doc->FormatParagraph(0); // justify: no room left
    doc->FormatParagraph(1); // left: ten characters is fine
    // One message in total shows that justify was refused while the left-aligned format went
    // ahead.
    QCOMPARE(env.services.messages.size(), std::size_t(1));
    QCOMPARE(env.services.messages[0].text, QStringLiteral("The paragraph margins are out of range."));
    QCOMPARE(env.services.messages[0].icon, QMessageBox::Critical);
    // A selection that ends with a line break keeps it.
    QCOMPARE(edit->Bytes(), QByteArray("          some\n          words here\n"));
}

void TestTextCommands::insertedDate()
{
    TEditorTestEnv env;
    auto doc = env.NewDocument();
    TCodeEdit *edit = doc->CodeEditor();
    edit->LoadBytes("[]");
    // The caret sits between the brackets, so the date is inserted there.
    edit->SendScintilla(Sci::SCI_GOTOPOS, 1UL);
    doc->InsertText(ikDate, QString());
    QCOMPARE(QString::fromUtf8(edit->Bytes()), "[" + textcmd::DateText() + "]");
    QVERIFY(!textcmd::LongTimeText().contains(QLatin1Char('t')));
    QVERIFY(!textcmd::LongTimeText().isEmpty());
}

void TestTextCommands::marginsStoredUpToTheFirstBadField()
{
    TScriptedServices services;
    TEditorOptions options;
    TMarginsDialog dialog;
    // The dialog shows the defaults first; the right margin reads 78.
    dialog.LoadValues(options);
    QCOMPARE(dialog.edMarginRight->text(), QStringLiteral("78"));
    dialog.edMarginLeft->setText(QStringLiteral(" 4"));
    dialog.edMarginRight->setText(QStringLiteral("7x"));
    dialog.edParagraph->setText(QStringLiteral("9"));
    dialog.chbVisibleRightMargin->setChecked(false);
    // Fields are stored in order until one fails: " 4" is taken as 4, "7x" fails and leaves 78,
    // and the paragraph and checkbox after it are not stored, so they keep 5 and true. The call
    // returns false and reports the bad text once.
    QVERIFY(!dialog.StoreValues(options));
    QCOMPARE(options.LeftMargin, 4);
    QCOMPARE(options.RightMargin, 78);
    QCOMPARE(options.Paragraph, 5);
    QVERIFY(options.VisibleRightMargin);
    QCOMPARE(services.messages.size(), std::size_t(1));
    QCOMPARE(services.messages[0].text, QStringLiteral("'7x' is not a valid integer value"));
}

void TestTextCommands::marginsDialogConfirmed()
{
    TEditorOptions options;
    // The zero-delay timer fires once the dialog's modal loop runs, fills in the fields and
    // accepts. QVERIFY inside the lambda returns from the lambda only.
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<TMarginsDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Format margins"));
        dialog->edMarginLeft->setText(QStringLiteral("-2"));
        dialog->edMarginRight->setText(QStringLiteral("60"));
        dialog->edParagraph->setText(QStringLiteral("0"));
        dialog->chbVisibleRightMargin->setChecked(false);
        dialog->accept();
    });
    // Accepting stores the fields as given, including a negative left margin and a zero paragraph,
    // and the call returns true.
    QVERIFY(ExecuteMarginsDialog(nullptr, options));
    QCOMPARE(options.LeftMargin, -2);
    QCOMPARE(options.RightMargin, 60);
    QCOMPARE(options.Paragraph, 0);
    QVERIFY(!options.VisibleRightMargin);
}

void TestTextCommands::tagsCloseAsTheyAreTyped()
{
    QTemporaryDir dir;
    const QString tags = dir.filePath(QStringLiteral("HTMLTags.txt"));
    // The tag list is global, loaded from a file and cleared at the end so later tests do not see
    // it.
    QVERIFY(WriteAll(tags, "div\nspan\n"));
    QVERIFY(LoadHtmlTagList(tags));
    TEditorTestEnv env;
    auto doc = env.NewDocument();
    TCodeEdit *edit = doc->CodeEditor();
    auto caret = [edit] { return edit->SendScintilla(Sci::SCI_GETCURRENTPOS); };

    doc->Form()->TagMode = TTagMode::Html;
    QTest::keyClicks(edit, "<div>");
    QCOMPARE(edit->Bytes(), QByteArray("<div></div>"));
    // The closing tag is inserted after the caret, which stays at 5, just past "<div>".
    QCOMPARE(caret(), 5L);
    doc->Undo();
    QCOMPARE(edit->Bytes(), QByteArray("<div"));
    QTest::keyClicks(edit, " x");
    QCOMPARE(edit->Bytes(), QByteArray("<div x></div>"));
    edit->LoadBytes("<span>\n<blink");
    edit->SendScintilla(Sci::SCI_DOCUMENTEND);
    // "blink" is not in the loaded list, so HTML mode leaves it unclosed.
    QTest::keyClicks(edit, ">");
    QCOMPARE(edit->Bytes(), QByteArray("<span>\n<blink>"));

    // XML mode closes any element name, Cyrillic included, and the "<?xml" and "<!--" openings
    // typed before it are not closed.
    doc->Form()->TagMode = TTagMode::Xml;
    edit->LoadBytes("");
    QTest::keyClicks(edit, "<?xml <!-- <");
    edit->ReplaceSelection(QStringLiteral("ёлка"));
    QTest::keyClicks(edit, ">");
    QCOMPARE(QString::fromUtf8(edit->Bytes()), QStringLiteral("<?xml <!-- <ёлка></ёлка>"));

    // With AutoCloseTags off, typing ">" inserts nothing more.
    EditorOptions.AutoCloseTags = false;
    edit->LoadBytes("");
    QTest::keyClicks(edit, "<a>");
    QCOMPARE(edit->Bytes(), QByteArray("<a>"));
    ClearHtmlTagList();
}

void TestTextCommands::matchingBrackets()
{
    TEditorTestEnv env;
    EditorOptions.HighlightMatchingBrackets = true;
    auto doc = env.NewDocument();
    TCodeEdit *edit = doc->CodeEditor();
    auto *brackets = edit->findChild<TBracketHighlight *>();
    QVERIFY(brackets);
    tarvel::TCppHighlighter cpp;
    //               0 12 34567890123
    edit->LoadBytes("f(\")\", a[1]);");
    // Recolours before each check so string styles are current, moves the caret and returns the
    // bracket and its partner, each -1 when there is none.
    auto at = [&](long caret) {
        edit->SendScintilla(Sci::SCI_COLOURISE, 0UL, -1L);
        edit->SendScintilla(Sci::SCI_GOTOPOS, U(caret));
        brackets->Update();
        return std::pair{brackets->Bracket(), brackets->Partner()};
    };
    // Without a highlighter there are no styles to tell strings apart, and nothing is matched.
    QCOMPARE(at(12), std::pair(-1L, -1L)); // no highlighter
    doc->SetHighlighter(&cpp);
    QCOMPARE(at(12), std::pair(11L, 1L));  // just after ")": the one in the string is skipped
    QCOMPARE(at(11), std::pair(11L, 1L));  // on ")": it wins over the "]" before it
    QCOMPARE(at(8), std::pair(8L, 10L));
    QCOMPARE(at(3), std::pair(-1L, -1L));  // in the string: no partner there
    QCOMPARE(at(6), std::pair(-1L, -1L));
    // While a selection is active no bracket is highlighted.
    edit->SendScintilla(Sci::SCI_SETSEL, 9UL, 12L);
    brackets->Update();
    QCOMPARE(brackets->Bracket(), -1L);
    EditorOptions.HighlightMatchingBrackets = false;
    QCOMPARE(at(12), std::pair(-1L, -1L));
}

void TestTextCommands::symbolGrid()
{
    constexpr int cyrillic = 1251, western = 1252;
    // The same byte gives different characters in different code pages; byte 0 and bytes a code
    // page does not define give an empty string.
    QCOMPARE(TInsertSymbolForm::SymbolText(0xC0, cyrillic), QStringLiteral("А"));
    QCOMPARE(TInsertSymbolForm::SymbolText(0xC0, western), QStringLiteral("À"));
    QCOMPARE(TInsertSymbolForm::SymbolText('A', cyrillic), QStringLiteral("A"));
    QCOMPARE(TInsertSymbolForm::SymbolText(0, western), QString());
    constexpr int greek = 1253;
    QCOMPARE(TInsertSymbolForm::SymbolText(0xD2, greek), QString()); // undefined there

    TEditorTestEnv env;
    auto doc = env.NewDocument();
    TCodeEdit *edit = doc->CodeEditor();
    doc->FocusEditor();
    // Symbol clicks insert into the active edit target, so the document must have focus first.
    QCOMPARE(ActiveEditTarget.get(), static_cast<IEditTarget *>(doc.get()));
    TInsertSymbolForm form(cyrillic);
    QCOMPARE(form.windowTitle(), QStringLiteral("Code: 0"));
    // Qt reads a single ampersand in button text as a mnemonic marker, so the "&" button shows it
    // doubled.
    QCOMPARE(form.Button(0x26)->text(), QStringLiteral("&&"));
    QCOMPARE(form.Button(0x11)->geometry(), QRect(17, 17, 16, 16));
    // Only 0xC0 and "&" insert text; code 0 and the Greek byte that code page 1253 does not define
    // add nothing, giving "А&".
    form.Button(0xC0)->click();
    form.Button(0x26)->click();
    form.Button(0)->click();
    TInsertSymbolForm(greek).Button(0xD2)->click();
    QCOMPARE(QString::fromUtf8(edit->Bytes()), QStringLiteral("А&"));
    QEvent enter(QEvent::Enter);
    // Hovering a button shows its code in the title.
    QApplication::sendEvent(form.Button(0xFF), &enter);
    QCOMPARE(form.windowTitle(), QStringLiteral("Code: 255"));
    form.move(40, 50);
    // Closing the form remembers where it was, for the next one.
    form.reject();
    QCOMPARE(TInsertSymbolForm::RememberedPosition(), QPoint(40, 50));
}

void TestTextCommands::progressBoxCancelledWithEscape()
{
    constexpr int minuteMs = 60000;
    TProgressGate patient(QStringLiteral("Sorting..."), minuteMs);
    // Before its delay has passed the callback shows no box and returns true, so the work goes on.
    QVERIFY(patient.Callback()(1, 2)); // before its delay: no box
    QVERIFY(!patient.Dialog());

    TProgressGate gate(QStringLiteral("Sorting..."), 0);
    const tarvel::TProgress progress = gate.Callback();
    QVERIFY(progress(1, 4));
    QVERIFY(gate.Dialog() && gate.Dialog()->isVisible());
    // A delay of 0 shows the box on the first call; one of four steps reads 250, which puts the
    // bar's range at 1000.
    QCOMPARE(gate.Dialog()->value(), 250);
    QTest::keyClick(gate.Dialog(), Qt::Key_Escape);
    // After Escape the next callback returns false and the gate reports itself cancelled.
    QVERIFY(!progress(2, 4));
    QVERIFY(gate.Cancelled());
}

QTEST_MAIN(TestTextCommands)
#include "tst_textops_commands.moc"

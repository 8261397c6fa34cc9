#include "app/CodeEdit.h"
#include "app/HighlighterLexer.h"
#include "highlighters/HighlighterCpp.h"
#include "highlighters/HighlighterPas.h"

#include <Qsci/qsciscintilla.h>

#include <QMainWindow>
#include <QRandomGenerator>
#include <QStatusBar>
#include <QtTest>

using namespace tarvel;
using Sci = QsciScintillaBase;

namespace {

// The height of each area a widget paints, as the paint events give them.
struct TPaintAreas : QObject {
    QList<int> heights;
    explicit TPaintAreas(QWidget *widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            heights.append(static_cast<QPaintEvent *>(event)->rect().height());
        return false;
    }
};

// Counts the lines the editor asks the highlighter for.
class TCountingPas : public TPasHighlighter {
public:
    int lines = 0;
    void ScanLine(std::string_view text, TLineIndex index, TLineTokens &tokens) override
    {
        ++lines;
        TPasHighlighter::ScanLine(text, index, tokens);
    }
};

// On a bare control, or on the editor's own, which follows changes through
// the notices sent before them only.
template <class Control>
struct EditorOn {
    Control edit;
    THighlighterLexer *lexer;
    explicit EditorOn(TCustomHighlighter *hl, const QByteArray &text = {})
    {
        edit.SendScintilla(Sci::SCI_SETCODEPAGE, Sci::SC_CP_UTF8);
        if constexpr (std::is_same_v<Control, TCodeEdit>)
            lexer = edit.Lexer();
        else
            lexer = new THighlighterLexer(&edit);
        Send(Sci::SCI_ADDTEXT, text.size(), reinterpret_cast<long>(text.constData()));
        if constexpr (std::is_same_v<Control, TCodeEdit>)
            edit.SetHighlighter(hl);
        else
            lexer->SetHighlighter(hl);
    }
    long Send(unsigned int msg, unsigned long w = 0, long l = 0) { return edit.SendScintilla(msg, w, l); }
    void Insert(long pos, const QByteArray &text) { edit.SendScintilla(Sci::SCI_INSERTTEXT, static_cast<unsigned long>(pos), text.constData()); }
    void Delete(long pos, long len) { Send(Sci::SCI_DELETERANGE, pos, len); }
    // Styles what is still unstyled, as a paint of the whole text would.
    void StyleAll() { Send(Sci::SCI_COLOURISE, Send(Sci::SCI_GETENDSTYLED), -1); }
    int StyleAt(long pos) { return static_cast<int>(Send(Sci::SCI_GETSTYLEAT, pos)); }
    long LineStart(int line) { return Send(Sci::SCI_POSITIONFROMLINE, line); }
    QByteArray Styles()
    {
        QByteArray out;
        const long len = Send(Sci::SCI_GETLENGTH);
        for (long i = 0; i < len; ++i)
            out += static_cast<char>(StyleAt(i));
        return out;
    }
    // Raw bytes: a cut through a character must not be repaired on the way.
    QByteArray Text()
    {
        const long len = Send(Sci::SCI_GETLENGTH);
        return QByteArray(static_cast<const char *>(edit.SendScintillaPtrResult(Sci::SCI_GETCHARACTERPOINTER)), len);
    }
};

using Editor = EditorOn<QsciScintilla>;

QByteArray LongPascal(int lines)
{
    QByteArray text;
    for (int i = 0; i < lines; ++i)
        text += "  x := 'a' + 12; { note } if x then y;\n";
    return text;
}

// What the core lexer's tokens make of the text, split at LF, CR and CR LF as
// the control splits it: a token's attribute gives its style; a line's bytes
// after its last token (the break, or what follows a NUL) look like an open
// comment or like space.
QByteArray LexerStyles(TCustomHighlighter &hl, const THighlighterLexer &lexer, const QByteArray &text)
{
    QByteArray out(text.size(), char(THighlighterLexer::PlainStyle));
    const THighlighterAttributes *comment = hl.DefaultAttribute(dakComment);
    const int space = lexer.StyleOf(hl.DefaultAttribute(dakWhitespace));
    TLineTokens tokens;
    hl.ResetLineState();
    for (qsizetype start = 0, line = 0;; ++line) {
        qsizetype end = start;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r')
            ++end;
        const qsizetype next = end == text.size() ? end : end + (text.mid(end, 2) == "\r\n" ? 2 : 1);
        hl.ScanLine(std::string_view(text.constData() + start, std::size_t(end - start)), TLineIndex(line), tokens);
        qsizetype pos = start;
        int last = -1;
        for (const TLineToken &t : tokens) {
            const int style = t.Attribute >= 0 ? lexer.StyleOf(hl.AttributeAt(t.Attribute)) : THighlighterLexer::PlainStyle;
            std::fill(out.data() + start + t.Start, out.data() + start + t.Start + t.Length, char(style));
            pos = start + qsizetype(t.Start + t.Length);
            last = t.Attribute;
        }
        const bool open = last >= 0 && comment && hl.AttributeAt(last) == comment;
        std::fill(out.data() + pos, out.data() + next, char(open ? lexer.StyleOf(comment) : space));
        if (end == text.size())
            return out;
        start = next;
    }
}

// Runs the turns of the event loop that a styling job left for later.
bool FinishStyling(const THighlighterLexer &lexer)
{
    for (int turn = 0; lexer.StylingPending() && turn < 100000; ++turn)
        QCoreApplication::processEvents();
    return !lexer.StylingPending();
}

} // namespace

class TestHighlighterLexer : public QObject {
    Q_OBJECT
private slots:
    void tokensBecomeStyles()
    {
        TPasHighlighter hl;
        Editor e(&hl, "begin x := 'a'; { c } end.\n(* one\ntwo *) y");
        e.StyleAll();
        QCOMPARE(e.StyleAt(0), e.lexer->StyleOf(hl.KeyAttri));
        QCOMPARE(e.StyleAt(6), e.lexer->StyleOf(hl.IdentifierAttri));
        QCOMPARE(e.StyleAt(11), e.lexer->StyleOf(hl.StringAttri));
        QCOMPARE(e.StyleAt(16), e.lexer->StyleOf(hl.CommentAttri));
        QVERIFY(e.lexer->StyleOf(hl.KeyAttri) != e.lexer->StyleOf(hl.CommentAttri));
        // A comment left open carries over through the stored line state.
        QCOMPARE(e.StyleAt(e.LineStart(2)), e.lexer->StyleOf(hl.CommentAttri));
        QCOMPARE(e.StyleAt(e.LineStart(2) + 7), e.lexer->StyleOf(hl.IdentifierAttri));
        QCOMPARE(e.lexer->DecodeState(static_cast<int>(e.Send(Sci::SCI_GETLINESTATE, 1))),
                 TLineState(TPasHighlighter::rsAnsiComment));

        const int key = e.lexer->StyleOf(hl.KeyAttri);
        const int comment = e.lexer->StyleOf(hl.CommentAttri);
        QVERIFY(e.Send(Sci::SCI_STYLEGETBOLD, key));
        QVERIFY(!e.Send(Sci::SCI_STYLEGETITALIC, key));
        QVERIFY(e.Send(Sci::SCI_STYLEGETITALIC, comment));
        // No colour of its own: the control's.
        QCOMPARE(e.Send(Sci::SCI_STYLEGETFORE, key), e.Send(Sci::SCI_STYLEGETFORE, THighlighterLexer::PlainStyle));
    }

    void cppTokensAndStates()
    {
        TCppHighlighter hl;
        Editor e(&hl, "int x = 0x1F; // c\n/* open\nstill */ \"s\"\n#include <a>");
        e.StyleAll();
        QCOMPARE(e.StyleAt(0), e.lexer->StyleOf(hl.KeyAttri));
        QCOMPARE(e.StyleAt(8), e.lexer->StyleOf(hl.HexAttri));
        QCOMPARE(e.StyleAt(14), e.lexer->StyleOf(hl.CommentAttri));
        QCOMPARE(e.StyleAt(e.LineStart(2)), e.lexer->StyleOf(hl.CommentAttri));
        QCOMPARE(e.StyleAt(e.LineStart(2) + 9), e.lexer->StyleOf(hl.StringAttri));
        QCOMPARE(e.StyleAt(e.LineStart(3)), e.lexer->StyleOf(hl.DirecAttri));
        QCOMPARE(e.lexer->DecodeState(static_cast<int>(e.Send(Sci::SCI_GETLINESTATE, 1))),
                 TLineState(TCppHighlighter::rsBlockComment));
        // "Space" is painted in the window background colour.
        const QColor base = e.edit.palette().color(QPalette::Base);
        QCOMPARE(e.Send(Sci::SCI_STYLEGETFORE, e.lexer->StyleOf(hl.SpaceAttri)),
                 long(base.red() | base.green() << 8 | base.blue() << 16));
    }

    // The editing control's own colours and font reach every style that
    // does not set its own.
    void codeEditFollowsItsColours()
    {
        TPasHighlighter hl;
        TCodeEdit edit;
        edit.SetHighlighter(&hl);
        edit.LoadBytes("begin x end");
        edit.SendScintilla(Sci::SCI_COLOURISE, 0UL, -1L);
        const int ident = edit.Lexer()->StyleOf(hl.IdentifierAttri);
        QCOMPARE(edit.SendScintilla(Sci::SCI_GETSTYLEAT, 6UL), long(ident));
        edit.setColor(QColor(0x11, 0x22, 0x33));
        edit.setPaper(QColor(0x44, 0x55, 0x66));
        QCOMPARE(edit.SendScintilla(Sci::SCI_STYLEGETFORE, ident), 0x332211L);
        QCOMPARE(edit.SendScintilla(Sci::SCI_STYLEGETBACK, ident), 0x665544L);
        QCOMPARE(edit.SendScintilla(Sci::SCI_STYLEGETBACK, Sci::STYLE_DEFAULT), 0x665544L);
        QFont font(QStringLiteral("Monospace"));
        font.setPointSize(17);
        edit.setFont(font);
        QCOMPARE(edit.SendScintilla(Sci::SCI_STYLEGETSIZE, ident), 17L);
        edit.SetHighlighter(nullptr);
        edit.SendScintilla(Sci::SCI_COLOURISE, 0UL, -1L);
        QCOMPARE(edit.SendScintilla(Sci::SCI_GETSTYLEAT, 0UL), long(THighlighterLexer::PlainStyle));
    }

    void attributeColoursAndChanges()
    {
        TPasHighlighter hl;
        Editor e(&hl, "begin end");
        e.StyleAll();
        const int key = e.lexer->StyleOf(hl.KeyAttri);
        hl.KeyAttri->SetForeground(rgbColor(0xFF, 0, 0));
        QCOMPARE(e.Send(Sci::SCI_STYLEGETFORE, key), 0x0000FFL);
        hl.KeyAttri->SetBackground(rgbColor(0, 0, 0x80));
        QCOMPARE(e.Send(Sci::SCI_STYLEGETBACK, key), 0x800000L);
        hl.KeyAttri->SetStyle(fsUnderline);
        QVERIFY(e.Send(Sci::SCI_STYLEGETUNDERLINE, key));
        QVERIFY(!e.Send(Sci::SCI_STYLEGETBOLD, key));
        // A colour change alone keeps the styled text.
        QCOMPARE(e.Send(Sci::SCI_GETENDSTYLED), e.Send(Sci::SCI_GETLENGTH));

        hl.KeyAttri->SetForeground(clWindowText);
        const QColor text = e.edit.palette().color(QPalette::Text);
        QCOMPARE(e.Send(Sci::SCI_STYLEGETFORE, key), long(text.red() | text.green() << 8 | text.blue() << 16));

        // The whitespace attribute's background is the control's.
        hl.SpaceAttri->SetBackground(rgbColor(0x10, 0x20, 0x30));
        QCOMPARE(e.Send(Sci::SCI_STYLEGETBACK, Sci::STYLE_DEFAULT), 0x302010L);
        QCOMPARE(e.Send(Sci::SCI_STYLEGETBACK, e.lexer->StyleOf(hl.IdentifierAttri)), 0x302010L);

        // The highlighter itself changed: everything is styled again.
        hl.NotifyChange(&hl);
        QCOMPARE(e.Send(Sci::SCI_GETENDSTYLED), 0L);
    }

    void strikeOutDrawnByIndicator()
    {
        TPasHighlighter hl;
        Editor e(&hl, "begin x end");
        hl.KeyAttri->SetStyle(fsStrikeOut);
        e.StyleAll();
        const auto on = [&](long pos) {
            return (e.Send(Sci::SCI_INDICATORALLONFOR, pos) >> THighlighterLexer::StrikeOutIndicator) & 1;
        };
        QVERIFY(on(0));
        QVERIFY(!on(6));
        QVERIFY(on(8));
        hl.KeyAttri->SetStyle(0);
        e.StyleAll();
        QVERIFY(!on(0));
    }

    void textAfterNulIsUnscanned()
    {
        TPasHighlighter hl;
        QByteArray text("y");
        text += '\0';
        text += "{z\nx{ a";
        text += '\0';
        text += "b";
        Editor e(&hl);
        e.Send(Sci::SCI_ADDTEXT, text.size(), reinterpret_cast<long>(text.constData()));
        e.StyleAll();
        QCOMPARE(e.StyleAt(2), e.lexer->StyleOf(hl.SpaceAttri));
        QCOMPARE(e.StyleAt(3), e.lexer->StyleOf(hl.SpaceAttri));
        QCOMPARE(e.StyleAt(e.LineStart(1) + 5), e.lexer->StyleOf(hl.CommentAttri));
    }

    void openingCommentRestylesFollowingLines()
    {
        TPasHighlighter hl;
        Editor e(&hl, LongPascal(2000));
        e.StyleAll();
        const QByteArray before = e.Styles();
        const int comment = e.lexer->StyleOf(hl.CommentAttri);

        e.Insert(0, "(*");
        e.StyleAll();
        QCOMPARE(e.StyleAt(e.LineStart(1500) + 3), comment);
        QCOMPARE(e.StyleAt(e.Send(Sci::SCI_GETLENGTH) - 2), comment);

        e.Delete(0, 2);
        e.StyleAll();
        QCOMPARE(e.Styles(), before);
    }

    void restyleStopsWhereStateRepeats()
    {
        RestyleStopsWhereStateRepeats<QsciScintilla>();
        RestyleStopsWhereStateRepeats<TCodeEdit>();
    }

    // Shown text is styled on demand: opening a comment on line 1 of a long
    // file costs about a screenful of lines, not the file.
    void keystrokeCostsWhatIsShown()
    {
        TCountingPas hl;
        TCodeEdit edit;
        edit.resize(500, 300);
        edit.LoadBytes(LongPascal(20000));
        edit.SetHighlighter(&hl);
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        edit.repaint();
        QVERIFY(hl.lines > 0);
        QVERIFY(hl.lines < 500);
        hl.lines = 0;
        edit.SendScintilla(Sci::SCI_INSERTTEXT, 0UL, "(*");
        edit.repaint();
        QVERIFY(hl.lines > 0);
        QVERIFY(hl.lines < 500);
        const int comment = edit.Lexer()->StyleOf(hl.CommentAttri);
        const long shownLine = edit.SendScintilla(Sci::SCI_POSITIONFROMLINE, 5UL);
        QCOMPARE(edit.SendScintilla(Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(shownLine + 3)), long(comment));
        // Further down the text is styled when it comes into view.
        edit.SendScintilla(Sci::SCI_GOTOLINE, 15000UL);
        edit.repaint();
        QVERIFY(FinishStyling(*edit.Lexer()));
        const long farLine = edit.SendScintilla(Sci::SCI_POSITIONFROMLINE, 15000UL);
        QCOMPARE(edit.SendScintilla(Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(farLine + 3)), long(comment));
    }

    // A character typed that changes no line state repaints its line, not
    // the view: restyling inside the paint makes the control draw it all.
    void keystrokeRepaintsItsLine()
    {
        TCppHighlighter hl;
        TCodeEdit edit;
        edit.resize(500, 300);
        QByteArray text;
        for (int i = 0; i < 200; ++i)
            text += "    for (int i = 0; i < count; ++i) // walk the items\n";
        edit.LoadBytes(text);
        edit.SetHighlighter(&hl);
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        edit.repaint();
        TPaintAreas painted(edit.viewport());
        const int lineHeight = int(edit.SendScintilla(Sci::SCI_TEXTHEIGHT, 0UL));
        for (const char *typed : {"\"", "x"}) {
            edit.SendScintilla(Sci::SCI_ADDTEXT, 1UL, typed);
            QCoreApplication::processEvents();
            edit.SendScintilla(Sci::SCI_DELETEBACK);
            QCoreApplication::processEvents();
        }
        QVERIFY(!painted.heights.isEmpty());
        for (int height : painted.heights)
            QVERIFY2(height <= 2 * lineHeight, qPrintable(QString::number(height)));
    }

    // A paint that needs more than a slice of time leaves the rest to later
    // turns of the event loop, shows its progress, and stops at Esc.
    void longStylingRunsOverTurns()
    {
        TPasHighlighter hl;
        QMainWindow window;
        auto *edit = new TCodeEdit(&window);
        window.setCentralWidget(edit);
        QStatusBar *bar = window.statusBar();
        window.resize(500, 300);
        edit->LoadBytes(LongPascal(3000));
        edit->SetHighlighter(&hl);
        THighlighterLexer &lexer = *edit->Lexer();
        // No time per slice, progress at once: each turn styles one batch.
        lexer.SetPace({0, 0, 2000});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(FinishStyling(lexer));
        const long length = edit->SendScintilla(Sci::SCI_GETLENGTH);
        const auto endStyled = [&] { return edit->SendScintilla(Sci::SCI_GETENDSTYLED); };
        const auto jumpToEnd = [&] {
            lexer.RestyleAll();
            edit->SendScintilla(Sci::SCI_DOCUMENTEND);
            edit->repaint();
        };

        jumpToEnd();
        QVERIFY(lexer.StylingPending());
        QVERIFY(endStyled() < length / 10);
        QCoreApplication::processEvents();
        QVERIFY(lexer.StylingProgress() >= 0);
        QCOMPARE(bar->currentMessage(), QStringLiteral("Styling %1 %").arg(lexer.StylingProgress()));
        QVERIFY(FinishStyling(lexer));
        QCOMPARE(lexer.StylingProgress(), -1);
        QVERIFY(bar->currentMessage().isEmpty());
        QCOMPARE(endStyled(), length);
        const QByteArray text = edit->Bytes();
        QByteArray styles;
        for (long i = 0; i < length; ++i)
            styles += char(edit->SendScintilla(Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(i)));
        QCOMPARE(styles, LexerStyles(hl, lexer, text));

        // Esc leaves the rest unstyled, also for the next paint of the same
        // view; once the view moves, styling goes on.
        jumpToEnd();
        QCoreApplication::processEvents();
        QVERIFY(lexer.StylingProgress() >= 0);
        QTest::keyClick(edit, Qt::Key_Escape);
        QVERIFY(!lexer.StylingPending());
        QVERIFY(bar->currentMessage().isEmpty());
        const long stopped = endStyled();
        QVERIFY(stopped < length);
        edit->repaint();
        QVERIFY(!lexer.StylingPending());
        QCOMPARE(endStyled(), stopped);
        edit->SendScintilla(Sci::SCI_LINESCROLL, 0UL, -5L);
        edit->repaint();
        QVERIFY(FinishStyling(lexer));
        QVERIFY(endStyled() > stopped);
    }

    // Incremental styling after any series of edits must equal styling the
    // final text from scratch; this also covers edits made while parts of
    // the text were never styled.
    void incrementalMatchesFresh()
    {
        IncrementalMatchesFresh<QsciScintilla>();
        IncrementalMatchesFresh<TCodeEdit>();
    }

    // A CR right before an edit and an LF at its edge make one line end, so
    // the edit moves line numbers without a line end inside its range.
    void editsBesideLoneCr()
    {
        struct Edit { long pos; QByteArray insert; long cut; };
        struct Case { const char *name; QByteArray text; std::vector<Edit> edits; };
        const Case cases[] = {
            {"cut from inside a CR LF", "\r\n\r(*\n*)", {{1, {}, 3}}},
            {"cut joins lone CR and LF", "}\r\r(*\r\r(*\n{", {{1, {}, 1}, {6, {}, 2}}},
            {"join, then split again", "\r{\n", {{1, {}, 1}, {1, "}", 0}, {1, "*)", 0}}},
            {"LF after lone CR, edit above", "x}}}\r\r", {{6, "\n", 0}, {0, "}", 0}}},
        };
        TPasHighlighter hl;
        for (const Case &c : cases) {
            Editor e(&hl, c.text);
            e.StyleAll();
            for (const Edit &edit : c.edits) {
                if (edit.cut > 0)
                    e.Delete(edit.pos, edit.cut);
                else
                    e.Insert(edit.pos, edit.insert);
            }
            e.StyleAll();
            QVERIFY2(e.Styles() == LexerStyles(hl, *e.lexer, e.Text()), c.name);
        }
    }

    void noneRemovesHighlighting()
    {
        TPasHighlighter hl;
        Editor e(&hl, "begin { c } 'x' end");
        e.StyleAll();
        QVERIFY(e.StyleAt(0) != THighlighterLexer::PlainStyle);
        e.lexer->SetHighlighter(nullptr);
        e.StyleAll();
        QCOMPARE(e.Styles(), QByteArray(e.Send(Sci::SCI_GETLENGTH), char(THighlighterLexer::PlainStyle)));
        // Later notifications of the old highlighter no longer reach the editor.
        hl.KeyAttri->SetForeground(rgbColor(1, 2, 3));
        QVERIFY(e.Send(Sci::SCI_STYLEGETFORE, e.lexer->StyleOf(hl.KeyAttri)) != 0x030201L);
    }

    void disabledHighlighterPaintsPlain()
    {
        TPasHighlighter hl;
        Editor e(&hl, "begin end");
        e.StyleAll();
        hl.SetEnabled(false);
        e.StyleAll();
        QCOMPARE(e.StyleAt(0), int(THighlighterLexer::PlainStyle));
        hl.SetEnabled(true);
        e.StyleAll();
        QVERIFY(e.StyleAt(0) != THighlighterLexer::PlainStyle);
    }

    void wideLineStatesRoundTrip()
    {
        QsciScintilla edit;
        THighlighterLexer lexer(&edit);
        const TLineState values[] = {0, 1, -1, TLineState(1) << 40, -(TLineState(1) << 40), INT_MAX};
        for (TLineState v : values)
            QCOMPARE(lexer.DecodeState(lexer.EncodeState(v)), v);
        QVERIFY(lexer.EncodeState(TLineState(1) << 40) != lexer.EncodeState(TLineState(1) << 41));
    }

private:
    template <class Control>
    static void RestyleStopsWhereStateRepeats()
    {
        TCountingPas hl;
        EditorOn<Control> e(&hl, LongPascal(1000));
        e.StyleAll();
        QCOMPARE(hl.lines, int(e.Send(Sci::SCI_GETLINECOUNT)));

        struct Case { const char *name; QByteArray insert; int maxLines; };
        const Case cases[] = {
            {"word", "abc ", 1},
            {"line break", "\n", 2},
            {"closed comment", "{ x }", 1},
            {"two lines", "a\nb\nc", 3},
        };
        for (const Case &c : cases) {
            hl.lines = 0;
            e.Insert(e.LineStart(10) + 2, c.insert);
            e.StyleAll();
            QVERIFY2(hl.lines >= 1 && hl.lines <= c.maxLines, c.name);
        }

        // An open comment runs to the end, then closing it costs as much again.
        hl.lines = 0;
        e.Insert(e.LineStart(500), "(*");
        e.StyleAll();
        QVERIFY(hl.lines >= 500);
        hl.lines = 0;
        e.Delete(e.LineStart(500), 2);
        e.StyleAll();
        QVERIFY(hl.lines >= 500);
    }

    template <class Control>
    static void IncrementalMatchesFresh()
    {
        TPasHighlighter hl;
        const QByteArray pieces[] = {"(*", "*)", "{", "}", "'", "\n", "x\n(* y", "*)\n\n", "begin ", "\r\n", "\r", "é"};
        QRandomGenerator rng(1234);
        EditorOn<Control> e(&hl, LongPascal(200));
        // Batches of a few lines, so their seams fall everywhere.
        e.lexer->SetPace({40, 500, 100});
        e.StyleAll();
        for (int round = 0; round < 300; ++round) {
            const int edits = 1 + rng.bounded(4);
            for (int k = 0; k < edits; ++k) {
                const long len = e.Send(Sci::SCI_GETLENGTH);
                const long pos = rng.bounded(static_cast<int>(len + 1));
                if (rng.bounded(3) == 0 && len > 0) {
                    long cut = std::min<long>(1 + rng.bounded(40), len - pos);
                    e.Delete(pos, cut);
                } else if (rng.bounded(8) == 0) {
                    e.Send(rng.bounded(2) ? Sci::SCI_UNDO : Sci::SCI_REDO);
                } else {
                    e.Insert(pos, pieces[rng.bounded(int(std::size(pieces)))]);
                }
            }
            // Sometimes style only part of it, as a paint of the top would.
            if (rng.bounded(4) == 0)
                e.Send(Sci::SCI_COLOURISE, e.Send(Sci::SCI_GETENDSTYLED), e.LineStart(rng.bounded(20)));
            else
                e.StyleAll();
            if (round % 10 == 9) {
                e.StyleAll();
                Editor fresh(&hl, e.Text());
                fresh.StyleAll();
                QCOMPARE(e.Styles(), fresh.Styles());
                QCOMPARE(e.Styles(), LexerStyles(hl, *e.lexer, e.Text()));
            }
        }
    }

};

QTEST_MAIN(TestHighlighterLexer)
#include "tst_highlighterlexer.moc"

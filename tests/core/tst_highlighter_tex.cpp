/*
 * Checks how the TeX highlighter splits single lines into tokens, using the shared TokenTable
 * helpers and this file's kind labels. A second slot checks that a line always leaves state 0,
 * whatever state was set before it.
 */
#include "highlighters/HighlighterTeX.h"

#include "TokenTable.h"

using namespace tarvel;
using namespace tokentable;

namespace {

// Labels in the highlighter's kind order, used to print each token as "label(text)".
const KindNames kNames = {"brace", "bracket", "eol", "space", "text", "comment", "cs", "math"};

} // namespace

class TestHighlighterTeX : public QObject {
    Q_OBJECT
private slots:
    void lines_data()
    {
        Columns();
        Row("class line", "\\documentclass[a4]{art}",
            "cs(\\documentclass) bracket([) text(a) text(4) bracket(]) brace({) text(a) text(r) text(t) brace(})");
        // Digits, punctuation after letters, spaces and control characters end a control sequence,
        // while further backslashes, letters and non-ASCII bytes extend it.
        Row("a digit ends a control sequence", "\\section2", "cs(\\section) text(2)");
        Row("escaped punctuation ends it", "\\{\\%\\$x", "cs(\\{) cs(\\%) cs(\\$) text(x)");
        Row("punctuation after a letter is left", "\\a{", "cs(\\a) brace({)");
        Row("backslashes and letters run on", "\\\\abc\\d", "cs(\\\\abc\\d)");
        Row("a space ends it and is not taken", "\\a b \\ c", "cs(\\a) space( ) text(b) space( ) cs(\\) space( ) text(c)");
        Row("control characters end it", "\\ab\tc", "cs(\\ab) space(\t) text(c)");
        Row("comment anywhere", "a % b $ {", "text(a) space( ) comment(% b $ {)");
        Row("math switch is one character", "$x$", "math($) text(x) math($)");
        // Each non-ASCII character is one text token, and a lone byte that starts no whole
        // character is a token of its own.
        Row("non-ASCII text, one token a character", "\xc3\xa9\xe2\x82\xac\xff",
            "text(\xc3\xa9) text(\xe2\x82\xac) text(\xff)");
        Row("non-ASCII inside a control sequence", "\\caf\xc3\xa9 x", "cs(\\caf\xc3\xa9) space( ) text(x)");
        Row("backslash at the line end", "a\\", "text(a) cs(\\)");
    }
    void lines()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, tokens);
        TTeXHighlighter hl;
        // Every row is scanned from state 0 with a fresh highlighter.
        QCOMPARE(QByteArray::fromStdString(Scan(hl, kNames, View(line), 0)), tokens);
    }

    // No line state: whatever a consumer stores, a line leaves 0.
    void noLineState()
    {
        TTeXHighlighter hl;
        // A nonzero state is set on purpose; the line must still end in 0.
        hl.SetLineState(5);
        hl.StartLine("% x", 0);
        hl.SkipToLineEnd();
        QCOMPARE(hl.LineState(), TLineState(0));
    }
};

QTEST_GUILESS_MAIN(TestHighlighterTeX)
#include "tst_highlighter_tex.moc"

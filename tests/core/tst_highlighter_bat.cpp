/*
 * Checks the batch-file highlighter one line at a time. lines_data() gives a source line and its
 * expected token string, and lines() scans the line from state 0, prints each token as kind(text)
 * with the names in kNames and compares the result. After every row, LineState() must be 0, so
 * nothing in these lines carries over to the next line.
 */
#include "highlighters/HighlighterBat.h"

#include "TokenTable.h"

using namespace tarvel;
using namespace tokentable;

namespace {

const KindNames kNames = {"comment", "ident", "key", "eol", "number", "space", "unknown", "variable"};

} // namespace

class TestHighlighterBat : public QObject {
    Q_OBJECT
private slots:
    void lines_data()
    {
        Columns();
        Row("rem", "rem a b", "comment(rem a b)");
        Row("REM", "REM x", "comment(REM x)");
        Row("Rem at the line end", "Rem", "comment(Rem)");
        Row("rem then tab", "rem\tx", "comment(rem\tx)");
        // rem opens a comment only as a whole word followed by a space, a tab or the line end, so
        // remark and rem. are not comments.
        Row("remark is a word", "remark x", "ident(remark) space( ) ident(x)");
        Row("rem. is a word", "rem.", "ident(rem) unknown(.)");
        // rem still starts a comment after other words on the line.
        Row("rem after commands", "echo hello rem world", "key(echo) space( ) ident(hello) space( ) comment(rem world)");
        Row("at echo off", "@echo off", "unknown(@) key(echo) space( ) key(off)");
        Row("double colon", "::note", "comment(::note)");
        Row("double colon later", "cd x ::y", "key(cd) space( ) ident(x) space( ) comment(::y)");
        // A single colon is no comment: a label comes out as colon and word.
        Row("label", ":done", "ident(:) ident(done)");
        Row("any letter case", "ERRORLEVEL Exist", "key(ERRORLEVEL) space( ) key(Exist)");
        Row("keyword prefixes", "echo1 echo_ r", "ident(echo1) space( ) ident(echo_) space( ) ident(r)");
        Row("variables", "%1 %PATH% %% %", "variable(%1) space( ) variable(%PATH%) space( ) variable(%%) space( ) variable(%)");
        // A variable runs up to and including the next percent, so %1%2 takes the second percent
        // and leaves 2 as a number.
        Row("variable takes the closing percent", "%1%2", "variable(%1%) number(2)");
        Row("version", "1.2.3", "number(1.2.3)");
        Row("letters end a number", "10a", "number(10) ident(a)");
        // Quotes make no string: each quote and the backslash are unknown, and the words between
        // them are tokenised as usual.
        Row("quoted path", "\"C:\\a b\"", "unknown(\") ident(C) ident(:) unknown(\\) ident(a) space( ) ident(b) unknown(\")");
        Row("redirection", "dir>nul|more", "ident(dir) unknown(>) ident(nul) unknown(|) ident(more)");
        // A two-byte UTF-8 character stays one unknown token.
        Row("UTF-8 character", "echo \xd0\xb6", "key(echo) space( ) unknown(\xd0\xb6)");
    }
    void lines()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, tokens);
        TBatHighlighter hl;
        QCOMPARE(QByteArray::fromStdString(Scan(hl, kNames, View(line), 0)), tokens);
        // Batch lines keep no state, so the state after any row must be 0.
        QCOMPARE(hl.LineState(), TLineState(0));
    }
};

QTEST_GUILESS_MAIN(TestHighlighterBat)
#include "tst_highlighter_bat.moc"

/*
 * Checks TIdlHighlighter by scanning sample text and comparing the printed token stream with
 * expected strings. Single-line rows go through Scan from state 0. Multi-line rows go through
 * ScanLines: each '|' in the text starts a new line, and each dump line ends with '=>' and the
 * state that line leaves. One test drives StartLine, NextToken and LineState by hand, and the last
 * test checks that every datatype and reserved word is found with its own kind.
 */
#include "highlighters/HighlighterIdl.h"

#include "TokenTable.h"

using namespace tarvel;
using namespace tokentable;

namespace {

// Names the expected strings use for each token kind.
const KindNames kNames = {"comment", "type", "ident", "key", "eol", "number", "pre", "space", "string", "symbol", "unknown"};

// The lookup's own hash: upper-case letters 1 to 26, lower case 2 to 27.
int LookupHash(std::string_view word) { return LetterHash(word, 1, 2); }

} // namespace

class TestHighlighterIdl : public QObject {
    Q_OBJECT
private slots:
    void lines_data()
    {
        Columns();
        // Matching is case-sensitive, so only the exact spelling counts and Long and String fall
        // back to ident.
        Row("words in exact case", "long string Long String TRUE Object in_out",
            "type(long) space( ) type(string) space( ) ident(Long) space( ) ident(String) space( ) key(TRUE) space( ) "
            "key(Object) space( ) ident(in_out)");
        // A digit ends a word, so long2 still finds type(long), while int is not a listed word
        // here and stays an ident.
        Row("a digit ends a word", "int8 Interface2 long2", "ident(int) number(8) space( ) ident(Interface) number(2) space( ) type(long) number(2)");
        // The range 1..2 splits into a number, two symbols and a number, and 0x1F is no hex
        // literal: only the 0 and the 1 are numbers.
        Row("numbers", "1.5e3 1..2 0x1F", "number(1.5e3) space( ) number(1) symbol(.) symbol(.) number(2) space( ) number(0) ident(x) number(1) ident(F)");
        Row("include with angle brackets", "#include <orb.idl>",
            "pre(#include) space( ) symbol(<) ident(orb) symbol(.) ident(idl) symbol(>)");
        Row("only include and pragma are preprocessor", "#pragma prefix #define X #includes",
            "pre(#pragma) space( ) ident(prefix) space( ) ident(#define) space( ) ident(X) space( ) ident(#includes)");
        Row("a preprocessor word runs to a blank", "#a/*b\tc", "ident(#a/*b) space(\t) ident(c)");
        Row("escaped quote in a string", "\"a\\\"b\" 'c\\'", "string(\"a\\\"b\") space( ) string('c\\')");
        // A backslash at the end of the line escapes nothing, so the string simply ends with the
        // line.
        Row("backslash last on the line ends the string", "\"ab\\", "string(\"ab\\)");
        Row("symbols and unknown characters", "()*+,-.:;<=>?[\\]{} ! | \xc2\xa7",
            "symbol(() symbol()) symbol(*) symbol(+) symbol(,) symbol(-) symbol(.) symbol(:) symbol(;) symbol(<) "
            "symbol(=) symbol(>) symbol(?) symbol([) symbol(\\) symbol(]) symbol({) symbol(}) space( ) unknown(!) "
            "space( ) unknown(|) space( ) unknown(\xc2\xa7)");
        Row("comments", "a /*/ b // c", "ident(a) space( ) comment(/*/) space( ) ident(b) space( ) comment(// c)");
        // Tabs, CR and LF join the blanks around them in one space token.
        Row("blank run takes line breaks", " \t\r\n x", "space( \t\r\n ) ident(x)");
    }
    void lines()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, tokens);
        // A fresh highlighter for each row, started in state 0.
        TIdlHighlighter hl;
        QCOMPARE(QByteArray::fromStdString(Scan(hl, kNames, View(line), 0)), tokens);
    }

    void states_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("dump");
        // The empty middle line keeps the comment state and adds no token.
        QTest::newRow("block comment over lines") << QByteArray("a /* b||c */ d")
            << QByteArray("ident(a) space( ) comment(/* b) =>1\n =>1\ncomment(c */) space( ) ident(d) =>0\n");
        // Strings of either quote close with their line, so the next line starts in state 0.
        QTest::newRow("open strings end with their line") << QByteArray("\"ab|c'd|e")
            << QByteArray("string(\"ab) =>0\nident(c) string('d) =>0\nident(e) =>0\n");
        QTest::newRow("a final backslash does not continue") << QByteArray("\"ab\\|c\"")
            << QByteArray("string(\"ab\\) =>0\nident(c) string(\") =>0\n");
    }
    void states()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, dump);
        TIdlHighlighter hl;
        QCOMPARE(QByteArray::fromStdString(ScanLines(hl, kNames, View(text))), dump);
    }

    // While an open string is the current token the state says which one.
    void openStringState()
    {
        TIdlHighlighter hl;
        hl.ResetLineState();
        hl.StartLine("\"ab", 0);
        // While the unclosed string is the current token the state reads rsString; once NextToken
        // reaches the line end it falls back to rsNormal.
        QCOMPARE(hl.LineState(), TLineState(TIdlHighlighter::rsString));
        hl.NextToken();
        QVERIFY(hl.AtLineEnd());
        QCOMPARE(hl.LineState(), TLineState(TIdlHighlighter::rsNormal));
        // Started again in state 0, an apostrophe opener reports rsChar instead.
        hl.StartLine("'ab", 0);
        QCOMPARE(hl.LineState(), TLineState(TIdlHighlighter::rsChar));
    }

    void everyWordHashesInsideTheTable()
    {
        TIdlHighlighter hl;
        int count = 0;
        // An empty result passes; any other result is printed by QVERIFY2 as the failing word.
        std::string word = UnfoundWord(hl, TIdlHighlighter::kDatatypes, TIdlHighlighter::tkDatatype,
                                       TIdlHighlighter::kHashSlots, LookupHash, count);
        QVERIFY2(word.empty(), word.c_str());
        word = UnfoundWord(hl, TIdlHighlighter::kReservedWords, TIdlHighlighter::tkKey, TIdlHighlighter::kHashSlots,
                           LookupHash, count);
        QVERIFY2(word.empty(), word.c_str());
        // count is not reset between the two lists, so 48 is their combined total.
        QCOMPARE(count, 48);
    }
};

QTEST_GUILESS_MAIN(TestHighlighterIdl)
#include "tst_highlighter_idl.moc"

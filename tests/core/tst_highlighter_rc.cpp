/*
 * Checks the resource-script highlighter with token dumps. Single lines are scanned from state 0,
 * and multi-line texts show block comments carrying their state across '|' line breaks. A last
 * slot walks the reserved words with the lookup's own hash. Each table slot builds a fresh
 * highlighter, so rows can't affect one another.
 */
#include "highlighters/HighlighterRC.h"

#include "TokenTable.h"

using namespace tarvel;
using namespace tokentable;

namespace {

const KindNames kNames = {"comment", "directive", "ident", "key", "eol", "number", "space", "string", "symbol", "unknown"};

// The lookup's own hash: letters 1 to 26 in either case, '_' 31.
int LookupHash(std::string_view word) { return LetterHash(word, 1, 1, 31); }

} // namespace

class TestHighlighterRC : public QObject {
    Q_OBJECT
private slots:
    void lines_data()
    {
        Columns();
        // Reserved words match only in exact case, and a word may hold digits and underscores.
        Row("words in exact case", "MENUITEM menuitem MenuItem STATE3 IDM_OPEN",
            "key(MENUITEM) space( ) ident(menuitem) space( ) ident(MenuItem) space( ) key(STATE3) space( ) ident(IDM_OPEN)");
        // A number run takes hex digits, x, a trailing L and a minus, so 1-2 is one token; a point
        // is an unknown instead.
        Row("numbers take signs and hexadecimal digits", "0x7F00 10L 1-2 1..2",
            "number(0x7F00) space( ) number(10L) space( ) number(1-2) space( ) number(1) unknown(.) unknown(.) number(2)");
        // No escapes: the string closes at the quote after the backslash, and the next two quotes
        // pair up across the space, leaving open a plain word.
        Row("no escapes in strings", "\"a\\\"b\" \"open",
            "string(\"a\\\") ident(b) string(\" \") ident(open)");
        // Only these symbols count; parentheses, = and ; are unknown, and the two-byte UTF-8
        // sequence is one unknown token.
        Row("symbols and unknown characters", ", { | } ( ) = ; / \xc3\xa9",
            "symbol(,) space( ) symbol({) space( ) symbol(|) space( ) symbol(}) space( ) unknown(() space( ) "
            "unknown()) space( ) unknown(=) space( ) unknown(;) space( ) symbol(/) space( ) unknown(\xc3\xa9)");
        Row("include line is one directive", "#include \"res.h\"", "directive(#include \"res.h\")");
        // A // comment cuts the directive, which keeps the space before it.
        Row("directive stops before a line comment", "#define X 1 // note",
            "directive(#define X 1 ) comment(// note)");
        // A block comment closed on the line also cuts the directive, and what follows is scanned
        // as ordinary tokens.
        Row("directive with a closed block comment", "#if /* c */ x",
            "directive(#if ) comment(/* c */) space( ) ident(x)");
    }
    void lines()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, tokens);
        TRCHighlighter hl;
        QCOMPARE(QByteArray::fromStdString(Scan(hl, kNames, View(line), 0)), tokens);
    }

    void comments_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("dump");
        // A line with a block comment still open ends in state 2, any other in state 0.
        QTest::newRow("block comment over lines") << QByteArray("a /* b||c */ d")
            << QByteArray("ident(a) space( ) comment(/* b) =>2\n =>2\ncomment(c */) space( ) ident(d) =>0\n");
        QTest::newRow("comment opened in a directive") << QByteArray("#define X /* a|b */ c")
            << QByteArray("directive(#define X ) comment(/* a) =>2\ncomment(b */) space( ) ident(c) =>0\n");
        QTest::newRow("the opener inside a directive does not close it") << QByteArray("#define Y /*/ z|*/")
            << QByteArray("directive(#define Y ) comment(/*/ z) =>2\ncomment(*/) =>0\n");
        QTest::newRow("nor anywhere else") << QByteArray("/*/|x")
            << QByteArray("comment(/*/) =>2\ncomment(x) =>2\n");
    }
    void comments()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, dump);
        TRCHighlighter hl;
        QCOMPARE(QByteArray::fromStdString(ScanLines(hl, kNames, View(text))), dump);
    }

    void everyWordHashesInsideTheTable()
    {
        TRCHighlighter hl;
        int count = 0;
        // Runs with the highlighter's own word list, slot count and LookupHash; a non-empty result
        // names the failing word and serves as the failure message, and count must come back as
        // 80.
        const std::string word = UnfoundWord(hl, TRCHighlighter::kReservedWords, TRCHighlighter::tkKey,
                                             TRCHighlighter::kHashSlots, LookupHash, count);
        QVERIFY2(word.empty(), word.c_str());
        QCOMPARE(count, 80);
    }
};

QTEST_GUILESS_MAIN(TestHighlighterRC)
#include "tst_highlighter_rc.moc"

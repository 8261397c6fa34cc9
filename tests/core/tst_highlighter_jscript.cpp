/*
 * Checks TJScriptHighlighter against expected token streams. Single lines are scanned from state
 * 0, and block comments across lines go through ScanLines, where each '|' starts a new line. One
 * test starts its scan inside a comment, and a final pass covers the three word lists from
 * HighlighterJScriptWords.h. The rows fix which names are keys, non-reserved words and event
 * names, always in exact case, and show that comparisons scan as single-character symbols.
 */
#include "highlighters/HighlighterJScript.h"
#include "highlighters/HighlighterJScriptWords.h"

#include "TokenTable.h"

using namespace tarvel;
using namespace tokentable;

namespace {

// Names the expected strings use for each token kind.
const KindNames kNames = {"comment", "ident", "key",     "eol",    "number", "space",
                          "string",  "symbol", "unknown", "nonres", "event"};

} // namespace

class TestHighlighterJScript : public QObject {
    Q_OBJECT
private slots:
    void lines_data()
    {
        Columns();
        // Case counts in every word class: onLoad is an event name, but onload and OnLoad are
        // idents.
        Row("three word classes in exact case", "typeof this Typeof THIS document write Math PI onLoad onload OnLoad",
            "key(typeof) space( ) key(this) space( ) ident(Typeof) space( ) ident(THIS) space( ) nonres(document) "
            "space( ) nonres(write) space( ) nonres(Math) space( ) nonres(PI) space( ) event(onLoad) space( ) "
            "ident(onload) space( ) ident(OnLoad)");
        Row("member access", "body.onLoad = x", "nonres(body) symbol(.) event(onLoad) space( ) symbol(=) space( ) ident(x)");
        // The dollar sign is no word character here, so $x gives an unknown token and then an
        // ident.
        Row("unknown characters, one each", "$x #@\\^`\x7f",
            "unknown($) ident(x) space( ) unknown(#) unknown(@) unknown(\\) unknown(^) unknown(`) unknown(\x7f)");
        Row("non-ASCII, one token a character", "\xd0\xb8\xd0\xbc\xe2\x82\xac\xff",
            "unknown(\xd0\xb8) unknown(\xd0\xbc) unknown(\xe2\x82\xac) unknown(\xff)");
        // 0xG stops at the 0 and 1e5 has no exponent, but a point between digits keeps a number
        // going, so 1.2.3 and 0x1.F are single numbers while 1..2 splits.
        Row("numbers", "0x1F 0XaB 0xG 1e5 3.14 1.2.3 1..2 0x1.F",
            "number(0x1F) space( ) number(0XaB) space( ) number(0) ident(xG) space( ) number(1) ident(e5) space( ) "
            "number(3.14) space( ) number(1.2.3) space( ) number(1) symbol(.) symbol(.) number(2) space( ) "
            "number(0x1.F)");
        Row("a minus is no part of a number", "a=-1", "ident(a) symbol(=) symbol(-) number(1)");
        // Comparison operators are never combined: each character is its own symbol, unlike the
        // compound operators in the next row.
        Row("comparisons are single symbols", "== <= != ===",
            "symbol(=) symbol(=) space( ) symbol(<) symbol(=) space( ) symbol(!) symbol(=) space( ) symbol(=) "
            "symbol(=) symbol(=)");
        Row("operators", "%= *= &= && |= || ++ += -- -= -> ... .. /= /",
            "symbol(%=) space( ) symbol(*=) space( ) symbol(&=) space( ) symbol(&&) space( ) symbol(|=) space( ) "
            "symbol(||) space( ) symbol(++) space( ) symbol(+=) space( ) symbol(--) space( ) symbol(-=) space( ) "
            "symbol(->) space( ) symbol(...) space( ) symbol(.) symbol(.) space( ) symbol(/=) space( ) symbol(/)");
        Row("no regular expression literals", "/a+/g", "symbol(/) ident(a) symbol(+) symbol(/) ident(g)");
        Row("line comment", "x // y /* z", "ident(x) space( ) comment(// y /* z)");
        Row("escaped quotes stay in the string", "'it\\'s' \"a\\\"b\"", "string('it\\'s') space( ) string(\"a\\\"b\")");
        Row("an escaped backslash does not escape the quote", "'a\\\\' x", "string('a\\\\') space( ) ident(x)");
        // Of three backslashes, two escape each other and the third escapes the quote, so the
        // string runs to the line end.
        Row("three backslashes escape it", "'a\\\\\\' x", "string('a\\\\\\' x)");
        Row("empty strings", "'' \"\"", "string('') space( ) string(\"\")");
        // Three quotes open a string and the next quote closes it, so four quotes in a row make
        // one string.
        Row("three quotes open a string that a fourth closes", "\"\"\"x\" \"\"\"\"",
            "string(\"\"\"x\") space( ) string(\"\"\"\")");
        Row("an open string ends with the line", "\"abc 'd", "string(\"abc 'd)");
    }
    void lines()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, tokens);
        TJScriptHighlighter hl;
        QCOMPARE(QByteArray::fromStdString(Scan(hl, kNames, View(line), 0)), tokens);
    }

    void blockComments_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("dump");
        QTest::newRow("over lines") << QByteArray("a /* b|c|d */ e")
            << QByteArray("ident(a) space( ) comment(/* b) =>1\ncomment(c) =>1\ncomment(d */) space( ) ident(e) =>0\n");
        QTest::newRow("empty line inside") << QByteArray("/*||*/") << QByteArray("comment(/*) =>1\n =>1\ncomment(*/) =>0\n");
        // The opener's star does not close it, so the comment stays open past the line end.
        QTest::newRow("the opener's star does not close") << QByteArray("/*/ x") << QByteArray("comment(/*/ x) =>1\n");
        // An unclosed string ends with its line and leaves state 0.
        QTest::newRow("strings never continue") << QByteArray("'a|b'") << QByteArray("string('a) =>0\nident(b) string(') =>0\n");
    }
    void blockComments()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, dump);
        TJScriptHighlighter hl;
        QCOMPARE(QByteArray::fromStdString(ScanLines(hl, kNames, View(text))), dump);
    }

    void lineBreakInsideACommentIsSpace()
    {
        TJScriptHighlighter hl;
        QCOMPARE(QByteArray::fromStdString(Scan(hl, kNames, "\nx */y", TJScriptHighlighter::rsComment)),
                 QByteArray("space(\n) comment(x */) ident(y)"));
    }

    void everyListedWordHasItsKind()
    {
        TJScriptHighlighter hl;
        int count = 0;
        // Pairs each word list with the kind name its words must scan as.
        const std::pair<std::string_view, const char *> lists[] = {
            {kJScriptReservedWords, "key"}, {kJScriptEventNames, "event"}, {kJScriptNonReservedWords, "nonres"}};
        for (const auto &[list, kind] : lists)
            for (std::size_t start = 0; start < list.size(); ++count) {
                // find gives npos after the last comma, and min caps it at the size. For "a,b":
                // comma 1, word a, start 2; then comma 3, word b, start 4 ends the loop.
                const std::size_t comma = std::min(list.find(',', start), list.size());
                const std::string word(list.substr(start, comma - start));
                QCOMPARE(QByteArray::fromStdString(Scan(hl, kNames, word, 0)),
                         QByteArray(kind) + "(" + QByteArray::fromStdString(word) + ")");
                start = comma + 1;
            }
        // 399 words across all three lists.
        QCOMPARE(count, 399);
    }
};

QTEST_GUILESS_MAIN(TestHighlighterJScript)
#include "tst_highlighter_jscript.moc"

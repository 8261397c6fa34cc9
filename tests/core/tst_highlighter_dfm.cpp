/*
 * Tests for the DFM highlighter. Single-line rows start from kInitialState and cover
 * case-insensitive keys, character codes, hex numbers, points in numbers, quoted strings and
 * unknown characters. Brace comments are checked over several lines, with each line's resulting
 * state shown after "=>".
 */
#include "highlighters/HighlighterDfm.h"

#include "TokenTable.h"

using namespace tarvel;
using namespace tokentable;

namespace {

const KindNames kNames = {"comment", "ident", "key", "eol", "number", "space", "string", "symbol", "unknown"};

} // namespace

class TestHighlighterDfm : public QObject {
    Q_OBJECT
private slots:
    void lines_data()
    {
        Columns();
        // Keys match in any case only as whole words, and the point after "end" is a separate
        // symbol.
        Row("keys in any case, whole words only", "object OBJECT Object objects object1 end. End_",
            "key(object) space( ) key(OBJECT) space( ) key(Object) space( ) ident(objects) space( ) ident(object1) "
            "space( ) key(end) symbol(.) space( ) ident(End_)");
        Row("inherited before inline", "inherited INLINE Inline inherit inlined",
            "key(inherited) space( ) key(INLINE) space( ) key(Inline) space( ) ident(inherit) space( ) ident(inlined)");
        // '#' with digits is a character-code string and '$' starts a hex number even with no
        // digits. A '#' followed by a letter is only string(#).
        Row("character codes and hexadecimal", "#13#10 $FF00 $ #x",
            "string(#13) string(#10) space( ) number($FF00) space( ) number($) space( ) string(#) ident(x)");
        // A single point stays in the number, so "1.5" gives "1." and then "5". When a second
        // point follows, both points are symbols.
        Row("a point ends a number", "1.5 1..2 1e5E 7.",
            "number(1.) number(5) space( ) number(1) symbol(.) symbol(.) number(2) space( ) number(1e5E) space( ) "
            "number(7.)");
        // A doubled apostrophe stays inside the string, and an unclosed string runs to the line
        // end.
        Row("doubled apostrophe stays inside", "'It''s' 'open", "string('It''s') space( ) string('open)");
        // A closing brace outside a comment is read as an identifier.
        Row("closing brace outside a comment", "} x", "ident(}) space( ) ident(x)");
        Row("symbols and unknown characters", "(),./<=>[]:-+;\"",
            "symbol(() symbol()) symbol(,) symbol(.) symbol(/) symbol(<) symbol(=) symbol(>) symbol([) symbol(]) "
            "unknown(:) unknown(-) unknown(+) unknown(;) unknown(\")");
        // Each UTF-8 character, and each stray byte such as \xff, becomes one unknown token.
        Row("non-ASCII, one token a character", "\xd0\xb6\xe2\x82\xac\xff",
            "unknown(\xd0\xb6) unknown(\xe2\x82\xac) unknown(\xff)");
        Row("comment on one line", "a {b} c", "ident(a) space( ) comment({b}) space( ) ident(c)");
    }
    void lines()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, tokens);
        TDfmHighlighter hl;
        QCOMPARE(QByteArray::fromStdString(Scan(hl, kNames, View(line), TDfmHighlighter::kInitialState)), tokens);
    }

    void comments_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("dump");
        // Comment state 1 survives the empty line, and the line after the comment closes ends in
        // state 2, like plain lines.
        QTest::newRow("runs over lines") << QByteArray("a { b|c||d } e")
            << QByteArray("ident(a) space( ) comment({ b) =>1\ncomment(c) =>1\n =>1\ncomment(d }) space( ) ident(e) =>2\n");
        QTest::newRow("closed in the first column") << QByteArray("{|}x")
            << QByteArray("comment({) =>1\ncomment(}) ident(x) =>2\n");
        // A break inside the line ends the token; met first, it is taken so
        // the token is never empty.
        QTest::newRow("line break inside") << QByteArray("{a\nb}")
            << QByteArray("comment({a) comment(\nb}) =>2\n");
        // Only the first "}" closes the comment; the second is an identifier.
        QTest::newRow("brace closes only once") << QByteArray("{a}}|x")
            << QByteArray("comment({a}) ident(}) =>2\nident(x) =>2\n");
    }
    void comments()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, dump);
        TDfmHighlighter hl;
        QCOMPARE(QByteArray::fromStdString(ScanLines(hl, kNames, View(text))), dump);
    }
};

QTEST_GUILESS_MAIN(TestHighlighterDfm)
#include "tst_highlighter_dfm.moc"

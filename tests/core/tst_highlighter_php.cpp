/*
 * Checks the PHP highlighter with the shared table helpers in three ways: single lines scanned
 * from state 0, multi-line dumps split at '|', and direct scans started in a chosen state. The
 * rows pin down case-insensitive reserved words, one token per non-ASCII character, number and
 * operator boundaries and comments. They also cover how double-quoted strings split into string
 * and variable tokens for interpolation, brace forms included. The line state is what lets open
 * strings, string variables and block comments continue, and the last tests confirm that scanning
 * reads nothing before the given line and that the reserved word list is found complete.
 */
#include "highlighters/HighlighterPHP.h"

#include "TokenTable.h"

using namespace tarvel;
using namespace tokentable;

namespace {

// One label per token kind, used by Scan and ScanLines to name the tokens in the dumps.
const KindNames kNames = {"comment", "ident", "key", "eol", "number", "space", "string", "symbol", "unknown", "var"};

} // namespace

class TestHighlighterPHP : public QObject {
    Q_OBJECT
private slots:
    void lines_data()
    {
        Columns();
        // Reserved words match in any case, but a trailing digit makes an identifier.
        Row("reserved words in any case", "ECHO Echo echo Echo1 __FILE__ __file__ highlight_string",
            "key(ECHO) space( ) key(Echo) space( ) key(echo) space( ) ident(Echo1) space( ) key(__FILE__) space( ) "
            "key(__file__) space( ) key(highlight_string)");
        // No tag handling is done: '<?php' is two symbols and an identifier.
        Row("the opening tag is plain code", "<?php", "symbol(<) symbol(?) ident(php)");
        // A dollar with no name after it is still a variable token, and '$$b' splits into '$' and
        // '$b'.
        Row("variables", "$a $_x1 $ $$b", "var($a) space( ) var($_x1) space( ) var($) space( ) var($) var($b)");
        Row("non-ASCII is unknown, one token a character", "$\xd0\xb8\xd0\xbc\xd1\x8f \\`\x7f",
            "var($) unknown(\xd0\xb8) unknown(\xd0\xbc) unknown(\xd1\x8f) space( ) unknown(\\) unknown(`) unknown(\x7f)");
        // '10-5' and '10L' each stay one number, '12px' ends the number at 'p', and '1..2' gives
        // two separate dot symbols.
        Row("numbers", "0x1F 1e5 10L 1.5 10-5 12px 1..2",
            "number(0x1F) space( ) number(1e5) space( ) number(10L) space( ) number(1.5) space( ) number(10-5) space( ) "
            "number(12) ident(px) space( ) number(1) symbol(.) symbol(.) number(2)");
        // Only '<<=' is kept as one three-character token; '===', '!==', '>>=' and '.=' are cut
        // after two characters or after one.
        Row("three-character operators but <<= come out as two", "=== !== >>= .= <<=",
            "symbol(==) symbol(=) space( ) symbol(!=) symbol(=) space( ) symbol(>>) symbol(=) space( ) symbol(.) "
            "symbol(=) space( ) symbol(<<=)");
        Row("operators", "&& &= ++ += -- -= -> => <= << >= || |= %= ^= *= /= ! ~ @",
            "symbol(&&) space( ) symbol(&=) space( ) symbol(++) space( ) symbol(+=) space( ) symbol(--) space( ) "
            "symbol(-=) space( ) symbol(->) space( ) symbol(=>) space( ) symbol(<=) space( ) symbol(<<) space( ) "
            "symbol(>=) space( ) symbol(||) space( ) symbol(|=) space( ) symbol(%=) space( ) symbol(^=) space( ) "
            "symbol(*=) space( ) symbol(/=) space( ) symbol(!) space( ) symbol(~) space( ) symbol(@)");
        // Both '#' and '//' run to the end of the line, swallowing any other comment marker in it.
        Row("comments", "a # b // c", "ident(a) space( ) comment(# b // c)");
        Row("a quote after an escaped quote stays open", "\"a\\\"b\" x", "string(\"a\\\"b\") space( ) ident(x)");
        Row("two backslashes close", "\"a\\\\\" x", "string(\"a\\\\\") space( ) ident(x)");
        Row("no variables in apostrophes", "'$x \\' y' z", "string('$x \\' y') space( ) ident(z)");
        Row("an escaped dollar is text", "\"\\$x {\\$y}\"", "string(\"\\$x {\\$y}\")");
        Row("an escaped brace is text", "\"\\{$x}\"", "string(\"\\{$x}\")");
        // Inside double quotes a variable takes in word indexes, quoted keys and '->' members as
        // part of its token, and the text between variables stays string.
        Row("interpolated variables",
            "\"$a $a[0] $a['key'] $obj->name $obj->list[2]\"",
            "string(\") var($a) string( ) var($a[0]) string( ) var($a['key']) string( ) var($obj->name) string( ) "
            "var($obj->list[2]) string(\")");
        // A variable ends before an index or member that is not a plain word or quoted key with
        // its closing bracket, and the rest goes back to string.
        Row("an index that is no word stops the variable", "\"$a[$i] $a[] $b-> $c['k'\"",
            "string(\") var($a) string([) var($i) string(] ) var($a) string([] ) var($b) string(-> ) var($c) "
            "string(['k'\")");
        // '{$...}' and '${...}' each become one variable token up to the matching brace, calls and
        // arguments included.
        Row("brace forms", "\"{$a['k']} ${name} {$o->f(1)} x\"",
            "string(\") var({$a['k']}) string( ) var(${name}) string( ) var({$o->f(1)}) string( x\")");
        // Nested braces are counted, and an unclosed brace form runs to the end of the line.
        Row("nested braces and an open brace form", "\"{$a[{$b}]} {$c",
            "string(\") var({$a[{$b}]}) string( ) var({$c)");
        Row("variables next to each other", "\"$a$b{$c}$d\"",
            "string(\") var($a) var($b) var({$c}) var($d) string(\")");
        // A dollar followed by a space or '-' stays text, while a digit does start a variable, as
        // '$1x' shows.
        Row("a dollar before no name is text", "\"$ $1x $-\"", "string(\"$ ) var($1x) string( $-\")");
    }
    void lines()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, tokens);
        TPHPHighlighter hl;
        QCOMPARE(QByteArray::fromStdString(Scan(hl, kNames, View(line), 0)), tokens);
    }

    void overLines_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("dump");
        // Each '|' starts a new line; the open double-quoted string carries its state through the
        // empty line and closes on the last one.
        QTest::newRow("quoted string with variables") << QByteArray("$s = \"a $x|$y b||c\";")
            << QByteArray("var($s) space( ) symbol(=) space( ) string(\"a ) var($x) =>2\nvar($y) string( b) =>2\n =>2\n"
                          "string(c\") symbol(;) =>0\n");
        QTest::newRow("apostrophe string") << QByteArray("'a|$b'") << QByteArray("string('a) =>1\nstring($b') =>0\n");
        // At the start of a continued string, '{' is text, though '$a' after it still becomes a
        // variable.
        QTest::newRow("a brace in the first column is text") << QByteArray("\"|{$a}\"")
            << QByteArray("string(\") =>2\nstring({) var($a) string(}\") =>0\n");
        QTest::newRow("block comment") << QByteArray("a /* b||c */ d")
            << QByteArray("ident(a) space( ) comment(/* b) =>3\n =>3\ncomment(c */) space( ) ident(d) =>0\n");
        QTest::newRow("the opener's star does not close") << QByteArray("/*/ x */") << QByteArray("comment(/*/ x */) =>0\n");
    }
    void overLines()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, dump);
        TPHPHighlighter hl;
        QCOMPARE(QByteArray::fromStdString(ScanLines(hl, kNames, View(text))), dump);
    }

    // A line break inside a line: in a string it belongs to the string token,
    // and at the start of a token it is a space token; in a comment likewise.
    void lineBreaksInsideALine()
    {
        TPHPHighlighter hl;
        QCOMPARE(QByteArray::fromStdString(Scan(hl, kNames, "a\r\nb", TPHPHighlighter::rsQuoteString)),
                 QByteArray("string(a\r) space(\n) string(b)"));
        QCOMPARE(QByteArray::fromStdString(Scan(hl, kNames, "\nx */y", TPHPHighlighter::rsComment)),
                 QByteArray("space(\n) comment(x */) ident(y)"));
    }

    // A backslash in the buffer before the line is no part of it: the quote
    // in the first column closes the string.
    void escapesLookNoFurtherBackThanTheLine()
    {
        const std::string buffer = "\\\"x";
        TPHPHighlighter hl;
        // The view starts one byte into the buffer, at the quote, so the backslash before it is
        // readable memory but lies outside the line.
        QCOMPARE(QByteArray::fromStdString(Scan(hl, kNames, std::string_view(buffer).substr(1), TPHPHighlighter::rsQuoteString)),
                 QByteArray("string(\") ident(x)"));
        QCOMPARE(hl.LineState(), TLineState(TPHPHighlighter::rsNormal));
    }

    // A stored state that names a variable which is not there.
    void strayVariableStateFallsBackToTheString()
    {
        TPHPHighlighter hl;
        // Without a '$' at the start the text is treated as string up to the quote, which closes
        // it.
        QCOMPARE(QByteArray::fromStdString(Scan(hl, kNames, "ab\"", TPHPHighlighter::rsStringVariable)),
                 QByteArray("string(ab\")"));
        QCOMPARE(hl.LineState(), TLineState(TPHPHighlighter::rsNormal));
    }

    void everyReservedWordIsFound()
    {
        TPHPHighlighter hl;
        int count = 0;
        std::string_view list = TPHPHighlighter::kReservedWords;
        // count rises once per word in the loop header; std::min turns find's npos into the list
        // size so the last word is taken whole.
        for (std::size_t start = 0; start < list.size(); ++count) {
            const std::size_t comma = std::min(list.find(',', start), list.size());
            std::string word(list.substr(start, comma - start));
            for (char &c : word)
                c = char(std::toupper(static_cast<unsigned char>(c)));
            QCOMPARE(QByteArray::fromStdString(Scan(hl, kNames, word, 0)), "key(" + QByteArray::fromStdString(word) + ")");
            start = comma + 1;
        }
        // The list holds 56 reserved words in all.
        QCOMPARE(count, 56);
    }
};

QTEST_GUILESS_MAIN(TestHighlighterPHP)
#include "tst_highlighter_php.moc"

/*
 * Tests for the C# highlighter, all driven through the shared token-table helpers. Single-line
 * rows start a fresh highlighter in rsNeutral and compare the token dump. Multi-line rows split
 * the text at '|', and after each line the dump shows "=>" and the state that line hands to the
 * next. The last test reads the comma-separated reserved-word list, checks that each word's hash
 * falls under the slot bound, and checks that each word scans as a key.
 */
#include "highlighters/HighlighterCS.h"

#include "TokenTable.h"

#include <sstream>

using namespace tarvel;
using namespace tokentable;
using CS = TCSHighlighter;

namespace {

// Kind names printed in the token dumps. Every expected string below uses exactly these words, so
// renaming one means editing the rows too.
const KindNames kNames = {"asm", "comment", "directive", "ident", "key", "eol",
                          "number", "space", "string", "symbol", "illegal"};

// The classic per-hash lookup: a word whose hash reaches the slot count is
// never compared, so every reserved word must hash below it.
constexpr int kSlots = 207;
// Upper-case letters add 1 to 26 and lower-case letters add 2 to 27; any other byte adds nothing.
// For example, "int" gives 10 + 15 + 21 = 46.
int ClassicHash(std::string_view word)
{
    int hash = 0;
    for (unsigned char c : word) {
        if (c >= 'A' && c <= 'Z')
            hash += c - 'A' + 1;
        else if (c >= 'a' && c <= 'z')
            hash += c - 'a' + 2;
    }
    return hash;
}

} // namespace

class TestHighlighterCS : public QObject {
    Q_OBJECT
private slots:
    void lines_data()
    {
        Columns();
        // Matching is case-sensitive, so "String" and "Int32" stay identifiers while the
        // lower-case words are keys.
        Row("reserved words are case-sensitive", "string int String Int32 foreach partial",
            "key(string) space( ) key(int) space( ) ident(String) space( ) ident(Int32) space( ) key(foreach) "
            "space( ) key(partial)");
        Row("region", "#region Setup", "directive(#region Setup)");
        // The directive stops before "//" and keeps the trailing blank, so the line comment
        // becomes its own token.
        Row("directive then line comment", "#define X // note", "directive(#define X ) comment(// note)");
        // A '#' anywhere on the line, not only at its start, opens a directive that runs to the
        // line end.
        Row("hash in mid-line", "a = 1; # b", "ident(a) space( ) symbol(=) space( ) number(1) symbol(;) space( ) "
                                              "directive(# b)");
        Row("directive with a closed comment", "#if A /* c */ B", "directive(#if A ) comment(/* c */) directive( B)");
        // '@' is illegal on its own, and the backslash inside the following quotes does not end
        // the string.
        Row("verbatim string", "@\"C:\\x\"", "illegal(@) string(\"C:\\x\")");
        // The two-byte sequence \xc3\xa9 forms one illegal token, while the lone byte \xff forms
        // another.
        Row("illegal characters", "$ \\ ` \x7f \xc3\xa9\xff",
            "illegal($) space( ) illegal(\\) space( ) illegal(`) space( ) illegal(\x7f) space( ) illegal(\xc3\xa9) "
            "illegal(\xff)");
        Row("numbers", "0x1F 10UL 1.5 3.0f 1e5", "number(0x1F) space( ) number(10UL) space( ) number(1.5) space( ) "
                                                 "number(3.0f) space( ) number(1e5)");
        // A leading point is a symbol and never part of the number after it.
        Row("point before a digit", ".5", "symbol(.) number(5)");
        Row("ellipsis", "x...y", "ident(x) symbol(...) ident(y)");
        // When a second point follows the first, the number stops before the first point, so
        // "1..2" gives two symbols.
        Row("range stops a number", "1..2", "number(1) symbol(.) symbol(.) number(2)");
        Row("operators", "-> -- -= :: <<= >>= >> |= || & ^= !",
            "symbol(->) space( ) symbol(--) space( ) symbol(-=) space( ) symbol(::) space( ) symbol(<<=) space( ) "
            "symbol(>>=) space( ) symbol(>>) space( ) symbol(|=) space( ) symbol(||) space( ) symbol(&) space( ) "
            "symbol(^=) space( ) symbol(!)");
        Row("escaped quote", "\"a\\\"b\" x", "string(\"a\\\"b\") space( ) ident(x)");
        // An unclosed character literal runs to the line end as a string.
        Row("character literals", "'\\'' '\\\\' 'a", "string('\\'') space( ) string('\\\\') space( ) string('a)");
        Row("line comment", "x // y", "ident(x) space( ) comment(// y)");
    }
    void lines()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, tokens);
        CS hl;
        // Each row uses a fresh highlighter started from rsNeutral, so no state leaks between
        // rows.
        QCOMPARE(QByteArray::fromStdString(Scan(hl, kNames, View(line), CS::rsNeutral)), tokens);
    }

    void lineStates_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("expected");
        // The empty middle line keeps block-comment state 1 until the third line closes it.
        QTest::newRow("block comment over lines")
            << QByteArray("a /* b||c */ d")
            << QByteArray("ident(a) space( ) comment(/* b) =>1\n =>1\ncomment(c */) space( ) ident(d) =>0\n");
        // Each trailing backslash keeps the directive state 6, and an empty line drops the state
        // back to 0.
        QTest::newRow("continued directive, ended by an empty line")
            << QByteArray("#define A \\|  B \\||x")
            << QByteArray("directive(#define A \\) =>6\ndirective(  B \\) =>6\n =>0\nident(x) =>0\n");
        QTest::newRow("comment in a directive closes on the next line")
            << QByteArray("#if X /* a|b */ Y|z")
            << QByteArray("directive(#if X ) comment(/* a) =>7\ncomment(b */) directive( Y) =>0\nident(z) =>0\n");
        QTest::newRow("comment in a directive closes at the line end")
            << QByteArray("#if X /* a|b */|z") << QByteArray("directive(#if X ) comment(/* a) =>7\ncomment(b */) =>0\nident(z) =>0\n");
        // The opener's own star never closes the comment.
        QTest::newRow("slash star slash in a directive stays open")
            << QByteArray("#if A /*/ B|*/ C")
            << QByteArray("directive(#if A ) comment(/*/ B) =>7\ncomment(*/) directive( C) =>0\n");
        // A continuation line that begins with "//" becomes a comment and ends the directive. One
        // that begins with a closed block comment goes back to directive text after it.
        QTest::newRow("continuation line opening with a comment")
            << QByteArray("#a \\|// c|#b \\|/* d */ e")
            << QByteArray("directive(#a \\) =>6\ncomment(// c) =>0\ndirective(#b \\) =>6\n"
                          "comment(/* d */) directive( e) =>0\n");
        // A backslash at the end of a string carries state 10 across the empty line. The next
        // line's quote then closes the string, and the final quote opens a new string that is not
        // continued.
        QTest::newRow("continued string")
            << QByteArray("s = \"ab\\||\"c\" d")
            << QByteArray("ident(s) space( ) symbol(=) space( ) string(\"ab\\) =>10\n =>10\nstring(\") ident(c) "
                          "string(\" d) =>0\n");
        QTest::newRow("continued string closes later")
            << QByteArray("\"a\\|b\\\"c\" d") << QByteArray("string(\"a\\) =>10\nstring(b\\\"c\") space( ) ident(d) =>0\n");
        // An escaped backslash is not a continuation, so the string ends with its line in state 0.
        QTest::newRow("two backslashes do not continue")
            << QByteArray("\"a\\\\|b") << QByteArray("string(\"a\\\\) =>0\nident(b) =>0\n");
        // A backslash at the end of a character literal does not continue it onto the next line.
        QTest::newRow("character literals do not continue")
            << QByteArray("'a\\|b") << QByteArray("string('a\\) =>0\nident(b) =>0\n");
    }
    void lineStates()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, expected);
        CS hl;
        QCOMPARE(QByteArray::fromStdString(ScanLines(hl, kNames, View(text))), expected);
    }

    // A rescan of the line after an empty continuation must not look back
    // into another line's text.
    void emptyContinuationLineAlone()
    {
        CS hl;
        // An empty line scanned from the continued-directive state yields no tokens and returns to
        // neutral.
        QCOMPARE(Scan(hl, kNames, "", CS::rsContinuedDirective), std::string());
        QCOMPARE(hl.LineState(), TLineState(CS::rsNeutral));
        // A line holding only a backslash continues the directive again.
        QCOMPARE(Scan(hl, kNames, "\\", CS::rsContinuedDirective), std::string("directive(\\)"));
        QCOMPARE(hl.LineState(), TLineState(CS::rsContinuedDirective));
    }

    void everyReservedWordHashesInsideItsTable()
    {
        // getline with ',' as delimiter splits the reserved-word list into single words.
        std::istringstream list(CS::kReservedWords);
        int count = 0;
        for (std::string word; std::getline(list, word, ',');) {
            ++count;
            // The failure message names the word whose hash reaches kSlots.
            QVERIFY2(ClassicHash(word) < kSlots, word.c_str());
            CS hl;
            QCOMPARE(Scan(hl, kNames, word, CS::rsNeutral), "key(" + word + ")");
        }
        // The count pins the list length, so adding or removing a word must update it.
        QCOMPARE(count, 76);
    }
};

QTEST_GUILESS_MAIN(TestHighlighterCS)
#include "tst_highlighter_cs.moc"

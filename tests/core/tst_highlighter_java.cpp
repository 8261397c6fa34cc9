/*
 * Checks TJavaHighlighter. Single lines are scanned from rsNeutral against expected token streams.
 * Multi-line text goes through ScanLines, where each '|' starts a new line and the dump gives the
 * state left after each line. A final pass runs over the reserved-word list, checking each word's
 * ClassicHash against the slot count and scanning it alone.
 */
#include "highlighters/HighlighterJava.h"

#include "TokenTable.h"

#include <sstream>

using namespace tarvel;
using namespace tokentable;
using Java = TJavaHighlighter;

namespace {

// Names the expected strings use for each token kind.
const KindNames kNames = {"comment", "doc", "ident", "invalid", "key", "eol",
                          "number", "space", "string", "symbol", "unknown"};

// The classic per-hash lookup: a word whose hash reaches the slot count is
// never compared, so every reserved word must hash below it.
constexpr int kSlots = 173;
// Sums letter values: A to Z count 1 to 26, a to z count 2 to 27, and bytes from 192 up count c -
// 95, except 215 and 247. Any other byte adds nothing. For class: 4 + 13 + 2 + 20 + 20 = 59, below
// 173.
int ClassicHash(std::string_view word)
{
    int hash = 0;
    for (unsigned char c : word) {
        if (c >= 'A' && c <= 'Z')
            hash += c - 'A' + 1;
        else if (c >= 'a' && c <= 'z')
            hash += c - 'a' + 2;
        else if (c >= 192 && c != 215 && c != 247)
            hash += c - 95;
    }
    return hash;
}

} // namespace

class TestHighlighterJava : public QObject {
    Q_OBJECT
private slots:
    void lines_data()
    {
        Columns();
        Row("reserved words are case-sensitive", "class this Class String System",
            "key(class) space( ) key(this) space( ) ident(Class) space( ) ident(String) space( ) ident(System)");
        // The dollar sign and bytes of 128 and above belong to words, so a euro sign followed by 1
        // is a single ident.
        Row("dollar and non-ASCII letters are word characters", "$x a$b caf\xc3\xa9 \xc3\x97\xc3\xb7 \xe2\x82\xac" "1",
            "ident($x) space( ) ident(a$b) space( ) ident(caf\xc3\xa9) space( ) ident(\xc3\x97\xc3\xb7) space( ) "
            "ident(\xe2\x82\xac\x31)");
        Row("malformed bytes, the old multiply and divide signs among them, are word characters",
            "a\xff\x80\xd7\xf7z", "ident(a\xff\x80\xd7\xf7z)");
        // A reserved word counts only as a whole word; letters, digits or a dollar glued to it
        // make an ident.
        Row("keyword glued to a word", "intx int1 $int", "ident(intx) space( ) ident(int1) space( ) ident($int)");
        // @ and # are flagged invalid, and the name after them scans as usual.
        Row("annotation", "@Override", "invalid(@) ident(Override)");
        Row("hash", "#x", "invalid(#) ident(x)");
        Row("unrecognised characters", "\\ ` \x7f", "unknown(\\) space( ) unknown(`) space( ) unknown(\x7f)");
        // Numbers
        Row("number forms", "0x1F 10L 1.5e10 3.14f .5", "number(0x1F) space( ) number(10L) space( ) number(1.5e10) "
                                                        "space( ) number(3.14f) space( ) number(.5)");
        // A minus between digits stays inside the number, so 10-5 is one number token.
        Row("minus inside a number", "10-5", "number(10-5)");
        // In 1..2 the first point ends the number, and the second begins .2.
        Row("range stops a number", "1..2", "number(1) symbol(.) number(.2)");
        Row("lone point", "a.b", "ident(a) symbol(.) ident(b)");
        // Operators
        Row("shift assignment", "x>>>=2", "ident(x) symbol(>>>=) number(2)");
        Row("right shifts", "a>>>b>>=c>>d>=e>f", "ident(a) symbol(>>>) ident(b) symbol(>>=) ident(c) symbol(>>) "
                                                 "ident(d) symbol(>=) ident(e) symbol(>) ident(f)");
        Row("left shifts", "<<= << <= <", "symbol(<<=) space( ) symbol(<<) space( ) symbol(<=) space( ) symbol(<)");
        Row("doubled and compound", "&& &= & ++ += -- -= || |= | != %= ^ ==",
            "symbol(&&) space( ) symbol(&=) space( ) symbol(&) space( ) symbol(++) space( ) symbol(+=) space( ) "
            "symbol(--) space( ) symbol(-=) space( ) symbol(||) space( ) symbol(|=) space( ) symbol(|) space( ) "
            "symbol(!=) space( ) symbol(%=) space( ) symbol(^) space( ) symbol(==)");
        Row("slash forms", "a/=b/c", "ident(a) symbol(/=) ident(b) symbol(/) ident(c)");
        // Literals
        Row("escaped quote", "\"a\\\"b\" x", "string(\"a\\\"b\") space( ) ident(x)");
        // A final backslash does not carry the string on; it ends with the line.
        Row("trailing backslash ends at the line end", "\"ab\\", "string(\"ab\\)");
        Row("unterminated", "'abc", "string('abc)");
        Row("character literal", "'\\'' c", "string('\\'') space( ) ident(c)");
        Row("empty string", "\"\" x", "string(\"\") space( ) ident(x)");
        // The run of three quotes opens one string, which the next quote closes.
        Row("tripled quote opener", "\"\"\"a\" b", "string(\"\"\"a\") space( ) ident(b)");
        Row("line comment", "x // y /*", "ident(x) space( ) comment(// y /*)");
        Row("closed comments", "/* a */ /** b */ x", "comment(/* a */) space( ) doc(/** b */) space( ) ident(x)");
    }
    void lines()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, tokens);
        Java hl;
        // Every row starts in rsNeutral.
        QCOMPARE(QByteArray::fromStdString(Scan(hl, kNames, View(line), Java::rsNeutral)), tokens);
    }

    void lineStates_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("expected");
        // A documentation comment keeps its own state across lines, the empty one included, and
        // the line where it closes ends in the same state as plain code.
        QTest::newRow("documentation over lines")
            << QByteArray("/** one|two||three */ x")
            << QByteArray("doc(/** one) =>2\ndoc(two) =>2\n =>2\ndoc(three */) space( ) ident(x) =>3\n");
        QTest::newRow("block comment over lines")
            << QByteArray("a /* b|c */ d") << QByteArray("ident(a) space( ) comment(/* b) =>1\ncomment(c */) space( ) ident(d) =>3\n");
        // Only the byte after the opener decides, and the opener never closes.
        QTest::newRow("empty documentation comment")
            << QByteArray("/**/|x") << QByteArray("doc(/**/) =>3\nident(x) =>3\n");
        QTest::newRow("slash star slash stays open")
            << QByteArray("/*/|*/") << QByteArray("comment(/*/) =>1\ncomment(*/) =>3\n");
        // A backslash at the end of a string leaves no open state, and b begins a plain line.
        QTest::newRow("literals do not continue")
            << QByteArray("\"a\\|b") << QByteArray("string(\"a\\) =>3\nident(b) =>3\n");
    }
    void lineStates()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, expected);
        Java hl;
        QCOMPARE(QByteArray::fromStdString(ScanLines(hl, kNames, View(text))), expected);
    }

    void everyReservedWordHashesInsideItsTable()
    {
        // Builds a string from the comma-separated list and reads it back one word at a time with
        // getline.
        std::istringstream list(Java::kReservedWords);
        int count = 0;
        for (std::string word; std::getline(list, word, ',');) {
            ++count;
            // Checking the hash first makes a failure name the word itself rather than report a
            // wrong token.
            QVERIFY2(ClassicHash(word) < kSlots, word.c_str());
            // A fresh highlighter for each word, and the word alone must scan as one key token.
            Java hl;
            QCOMPARE(Scan(hl, kNames, word, Java::rsNeutral), "key(" + word + ")");
        }
        // The count catches a list that gained or lost words.
        QCOMPARE(count, 52);
    }
};

QTEST_GUILESS_MAIN(TestHighlighterJava)
#include "tst_highlighter_java.moc"

/*
 * Checks TIssHighlighter against expected token streams. Single lines are scanned from state 0.
 * Multi-line text goes through ScanLines, where each '|' starts a new line and each dump line ends
 * with '=>' and the state it leaves. A data-driven pass runs over the three word lists. Together
 * the rows fix case-sensitive word classes, number and operator forms, directives, and which
 * constructs carry over a backslash at a line end.
 */
#include "highlighters/HighlighterIss.h"

#include "TokenTable.h"

using namespace tarvel;
using namespace tokentable;

namespace {

// Names the expected strings use for each token kind.
const KindNames kNames = {"comment", "def", "directive", "func", "ident", "key",
                          "eol", "number", "space", "string", "symbol", "unknown"};

// The lookup's own hash: upper-case letters 1 to 26, lower case 2 to 27.
int LookupHash(std::string_view word) { return LetterHash(word, 1, 2); }

// Copies the view with its explicit size, so the list needs no terminating zero.
QByteArray Bytes(std::string_view s) { return QByteArray(s.data(), qsizetype(s.size())); }

} // namespace

class TestHighlighterIss : public QObject {
    Q_OBJECT
private slots:
    void lines_data()
    {
        Columns();
        Row("words in exact case", "if If while WHILE TRUE MessageBox",
            "key(if) space( ) ident(If) space( ) key(while) space( ) ident(WHILE) space( ) def(TRUE) space( ) "
            "func(MessageBox)");
        // Each list is matched in exact case, so one spelling can be a function or key while its
        // upper-case form is a definition.
        Row("one word, two spellings, two kinds", "AskPath ASKPATH default DEFAULT exit EXIT __LINE__",
            "func(AskPath) space( ) def(ASKPATH) space( ) key(default) space( ) def(DEFAULT) space( ) key(exit) "
            "space( ) def(EXIT) space( ) def(__LINE__)");
        // Digits and underscores continue a word, so a keyword prefix such as in if_x leaves one
        // ident.
        Row("digits and underscores belong to the word", "Sd2 SdShowDlgEdit1 if_x", "ident(Sd2) space( ) func(SdShowDlgEdit1) space( ) ident(if_x)");
        // 0x0000FFFF stays one number, but 0xAB stops after 0x and leaves AB as an ident. In 1..2
        // the second point begins the number .2.
        Row("numbers", "0x0000FFFF 1.5 .5 1..2 0xAB 10L",
            "number(0x0000FFFF) space( ) number(1.5) space( ) number(.5) space( ) number(1) symbol(.) number(.2) "
            "space( ) number(0x) ident(AB) space( ) number(10L)");
        Row("points", ". ... .x", "symbol(.) space( ) symbol(...) space( ) symbol(.) ident(x)");
        // A directive ends where a directive word does, so #defined splits into #define and d, and
        // a bare # is a directive by itself.
        Row("directives take their words without a boundary", "#ifdef #ifndef #defined #elseif # x",
            "directive(#ifdef) space( ) directive(#ifndef) space( ) directive(#define) ident(d) space( ) "
            "directive(#elseif) space( ) directive(#) space( ) ident(x)");
        Row("include line", "#include \"ifx.h\"", "directive(#include) space( ) string(\"ifx.h\")");
        Row("operators", "!= ! %= && &= *= ++ += -- -= -> :: <<= <= >>= >= == || |= /= / ~ ?",
            "symbol(!=) space( ) symbol(!) space( ) symbol(%=) space( ) symbol(&&) space( ) symbol(&=) space( ) "
            "symbol(*=) space( ) symbol(++) space( ) symbol(+=) space( ) symbol(--) space( ) symbol(-=) space( ) "
            "symbol(->) space( ) symbol(::) space( ) symbol(<<=) space( ) symbol(<=) space( ) symbol(>>=) space( ) "
            "symbol(>=) space( ) symbol(==) space( ) symbol(||) space( ) symbol(|=) space( ) symbol(/=) space( ) "
            "symbol(/) space( ) symbol(~) space( ) symbol(?)");
        // Outside ASCII, each UTF-8 sequence is one unknown token, and a lone 0xff byte is a token
        // of its own.
        Row("unknown characters, one UTF-8 sequence each", "^@$\\`\xd0\xb6\xe2\x82\xac\xff",
            "unknown(^) unknown(@) unknown($) unknown(\\) unknown(`) unknown(\xd0\xb6) unknown(\xe2\x82\xac) "
            "unknown(\xff)");
        Row("escapes in strings", "\"a\\\"b\\\\\" 'c\\'d'", "string(\"a\\\"b\\\\\") space( ) string('c\\'d')");
        Row("comments", "x /* a */ y // z", "ident(x) space( ) comment(/* a */) space( ) ident(y) space( ) comment(// z)");
        Row("blank run takes line breaks", " \t\r\n x", "space( \t\r\n ) ident(x)");
    }
    void lines()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, tokens);
        TIssHighlighter hl;
        QCOMPARE(QByteArray::fromStdString(Scan(hl, kNames, View(line), 0)), tokens);
    }

    void continuations_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("dump");
        QTest::newRow("block comment") << QByteArray("a /* b|c */ d")
            << QByteArray("ident(a) space( ) comment(/* b) =>1\ncomment(c */) space( ) ident(d) =>0\n");
        QTest::newRow("opener does not close") << QByteArray("/*/|*/")
            << QByteArray("comment(/*/) =>1\ncomment(*/) =>0\n");
        // A backslash at the end of a line comment carries it on, even across an empty line that
        // keeps the same state; the line after the last comment line starts fresh.
        QTest::newRow("line comment over a backslash, an empty line between") << QByteArray("// a\\||b|c")
            << QByteArray("comment(// a\\) =>3\n =>3\ncomment(b) =>0\nident(c) =>0\n");
        QTest::newRow("line comment continues again") << QByteArray("//\\|x\\|y")
            << QByteArray("comment(//\\) =>3\ncomment(x\\) =>3\ncomment(y) =>0\n");
        // A double-quoted string ending in a backslash stays open into the next line, with a state
        // of its own.
        QTest::newRow("string over a backslash") << QByteArray("s = \"ab\\|cd\" x")
            << QByteArray("ident(s) space( ) symbol(=) space( ) string(\"ab\\) =>9\nstring(cd\") space( ) ident(x) =>0\n");
        // On the continued line, a quote in the first column closes the string at once and b is an
        // ident.
        QTest::newRow("string continuation closed in the first column") << QByteArray("\"a\\|\"b")
            << QByteArray("string(\"a\\) =>9\nstring(\") ident(b) =>0\n");
        // The escaped quote on the continued line does not close the string; the last quote does.
        QTest::newRow("escaped quote on the continuation") << QByteArray("\"a\\||\\\"b\"")
            << QByteArray("string(\"a\\) =>9\n =>9\nstring(\\\"b\") =>0\n");
        // An apostrophe string closes with its line even after a backslash.
        QTest::newRow("apostrophe string never continues") << QByteArray("'ab\\|c")
            << QByteArray("string('ab\\) =>0\nident(c) =>0\n");
        // A directive line does not continue: the backslash is an unknown character, and y starts
        // a plain line.
        QTest::newRow("directive ends with its line") << QByteArray("#define X \\|y")
            << QByteArray("directive(#define) space( ) ident(X) space( ) unknown(\\) =>0\nident(y) =>0\n");
    }
    void continuations()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, dump);
        TIssHighlighter hl;
        QCOMPARE(QByteArray::fromStdString(ScanLines(hl, kNames, View(text))), dump);
    }

    // The lookup bound must hide no listed word, and no word is listed twice.
    void everyWordHashesInsideTheTable_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("count");
        // Each row pairs a list with the kind its words must be found as and the number of words
        // it holds.
        QTest::newRow("reserved words") << Bytes(TIssHighlighter::kReservedWords) << int(TIssHighlighter::tkKey) << 70;
        QTest::newRow("functions") << Bytes(TIssHighlighter::kFunctions) << int(TIssHighlighter::tkFunction) << 283;
        QTest::newRow("definitions") << Bytes(TIssHighlighter::kDefinitions) << int(TIssHighlighter::tkDefinition) << 494;
    }
    void everyWordHashesInsideTheTable()
    {
        QFETCH(QByteArray, list);
        QFETCH(int, kind);
        QFETCH(int, count);
        TIssHighlighter hl;
        int seen = 0;
        // A fresh highlighter and counter for each list; an empty result means every word was
        // found with the given kind.
        const std::string word = UnfoundWord(hl, View(list), kind, TIssHighlighter::kHashSlots, LookupHash, seen);
        QVERIFY2(word.empty(), word.c_str());
        QCOMPARE(seen, count);
    }
};

QTEST_GUILESS_MAIN(TestHighlighterIss)
#include "tst_highlighter_iss.moc"

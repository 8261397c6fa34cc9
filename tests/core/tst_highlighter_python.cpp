/*
 * Checks the Python highlighter by comparing token dumps, each token printed as its kind name with
 * its text in parentheses, against expected strings. One table scans single lines from the normal
 * state. A second splits its text into lines at each '|', so the dump also shows the state each
 * line leaves behind. A last slot chains scans on one highlighter to show that a continuation line
 * takes its closing quote from the state handed in, not from the previous scan.
 */
#include "highlighters/HighlighterPython.h"

#include "TokenTable.h"

using namespace tarvel;
using namespace tokentable;
using Py = TPythonHighlighter;

namespace {

// Kind spellings handed to each scan; every kind named in the expected strings below comes from
// this list.
const KindNames kNames = {"comment", "ident", "key", "eol", "number", "space", "string", "symbol",
                          "builtin", "doc", "system", "hex", "octal", "float", "error"};

} // namespace

class TestHighlighterPython : public QObject {
    Q_OBJECT
private slots:
    void lines_data()
    {
        // Sets up the line and tokens columns that lines() fetches; each Row gives a row name, an
        // input line and its expected dump.
        Columns();
        // Numbers
        Row("decimal", "42", "number(42)");
        Row("hex", "0x1F 0x1FL", "hex(0x1F) space( ) hex(0x1FL)");
        Row("octal", "0777", "octal(0777)");
        // A trailing L makes a decimal literal an error, while hex keeps it, as 0x1FL above shows.
        Row("long is an error", "0L 10L 1L", "error(0L) space( ) error(10L) space( ) error(1L)");
        // A leading zero reads the digits as octal, so an 8 spoils the literal; a point, exponent
        // or j suffix makes such digits a float instead, as the next row and 07j show.
        Row("08", "08", "error(08)");
        Row("floats from 0", "08.5 09e1 0.5", "float(08.5) space( ) float(09e1) space( ) float(0.5)");
        Row("floats", "1.5 .5 1e10 1E+5 3j", "float(1.5) space( ) float(.5) space( ) float(1e10) space( ) float(1E+5) space( ) float(3j)");
        // An exponent needs a digit after its optional sign; without one the whole run, letters
        // included, is one error token.
        Row("bare exponent", "1e", "error(1e)");
        Row("exponent sign without digit", "1e+x", "error(1e+x)");
        Row("two points", "1.2.3", "error(1.2.3)");
        // Three points after a number stay an ellipsis symbol rather than a fraction point, while
        // two dots alone make two one-dot symbols.
        Row("number then ellipsis", "1...", "number(1) symbol(...)");
        Row("float then ellipsis", "1.5...", "float(1.5) symbol(...)");
        Row("lone dot", "a.b", "ident(a) symbol(.) ident(b)");
        Row("two dots", "..", "symbol(.) symbol(.)");
        // Letters glued to digits join the number token and make it an error, in decimal and hex
        // alike.
        Row("glued word", "12ab", "error(12ab)");
        Row("hex glued word", "0x1g", "error(0x1g)");
        Row("octal then imaginary", "07j", "float(07j)");
        // Words
        Row("keywords", "print exec yield", "key(print) space( ) key(exec) space( ) key(yield)");
        Row("built-ins", "True None self", "builtin(True) space( ) builtin(None) space( ) builtin(self)");
        Row("case-sensitive", "Print", "ident(Print)");
        Row("system names", "__init__ __name__", "system(__init__) space( ) system(__name__)");
        // __future__ has the double-underscore shape, yet it dumps as a built-in, so the listed
        // word outranks the system-name form.
        Row("listed underscore name", "__future__", "builtin(__future__)");
        // A system name needs exactly two underscores on each side around something else; all
        // underscores, or three on either side, stay identifiers.
        Row("not system names", "____ ___x__ __x___", "ident(____) space( ) ident(___x__) space( ) ident(__x___)");
        Row("prefix words", "return upper ru", "key(return) space( ) ident(upper) space( ) ident(ru)");
        // Strings
        Row("escaped quote", "'it\\'s' x", "string('it\\'s') space( ) ident(x)");
        // The line holds 'a\\': the backslash escapes the backslash, so the quote after them
        // closes the string.
        Row("escaped backslash", "'a\\\\' x", "string('a\\\\') space( ) ident(x)");
        // Of three backslashes the first pair cancels and the third escapes the quote, so the
        // string runs to the quote after b.
        Row("three backslashes", "'a\\\\\\'b' x", "string('a\\\\\\'b') space( ) ident(x)");
        Row("unterminated", "'abc", "string('abc)");
        Row("prefixes", "u\"x\" ur'x' r\"x\" UR\"x\"", "string(u\"x\") space( ) string(ur'x') space( ) string(r\"x\") space( ) string(UR\"x\")");
        // Only u, r and ur (UR too) glue to the quote; ru is a plain word followed by its own
        // string.
        Row("ru is a word", "ru'x'", "ident(ru) string('x')");
        Row("one-line docstring", "\"\"\"doc\"\"\" x", "doc(\"\"\"doc\"\"\") space( ) ident(x)");
        // The line holds '''a\'''': the escaped quote is text and the three after it close the
        // docstring.
        Row("escaped quote in a docstring", "'''a\\''''", "doc('''a\\'''')");
        Row("escaped backslash closes a docstring", "'''a\\\\''' x", "doc('''a\\\\''') space( ) ident(x)");
        // Runs of one or two quotes don't close a docstring, and neither do three of the other
        // kind.
        Row("long docstring with lone quotes", "\"\"\"one \" two \"\" three, four and five\"\"\" x",
            "doc(\"\"\"one \" two \"\" three, four and five\"\"\") space( ) ident(x)");
        Row("other quote in a docstring", "'''a\"\"\"b''' x", "doc('''a\"\"\"b''') space( ) ident(x)");
        Row("empty string", "''", "string('')");
        // Symbols and errors
        Row("comparisons", "<= <> < >= >", "symbol(<=) space( ) symbol(<>) space( ) symbol(<) space( ) symbol(>=) space( ) symbol(>)");
        Row("comment", "x # y", "ident(x) space( ) comment(# y)");
        Row("error characters", "$?@", "error($) error(?) error(@)");
        // Each two-byte UTF-8 sequence becomes one error token, never split per byte.
        Row("non-ASCII is one error per character", "\xd0\xb6\xc3\xa9", "error(\xd0\xb6) error(\xc3\xa9)");
    }
    void lines()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, tokens);
        // A new highlighter per row, scanning from the normal state, so no row inherits another's
        // state.
        Py hl;
        QCOMPARE(QByteArray::fromStdString(Scan(hl, kNames, View(line), Py::rsNormal)), tokens);
    }

    // Each dump line gives a line's tokens, then '=>' and the state at its end; an empty line
    // dumps only its state.
    void lineStates_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("expected");
        // The docstring's state passes unchanged through the empty line, and the closing line ends
        // with the same state as lines that leave nothing open.
        QTest::newRow("docstring over lines")
            << QByteArray("x = \"\"\"one||two\"\"\" y")
            << QByteArray("ident(x) space( ) symbol(=) space( ) doc(\"\"\"one) =>4\n =>4\ndoc(two\"\"\") space( ) ident(y) =>2\n");
        QTest::newRow("apostrophe docstring")
            << QByteArray("'''a|b'''") << QByteArray("doc('''a) =>3\ndoc(b''') =>2\n");
        // A backslash at the end of an unclosed string carries it to the next line, with different
        // states for apostrophe and quote strings.
        QTest::newRow("continued string")
            << QByteArray("s = 'abc\\|de\\'f' g")
            << QByteArray("ident(s) space( ) symbol(=) space( ) string('abc\\) =>5\nstring(de\\'f') space( ) ident(g) =>2\n");
        QTest::newRow("continued double-quoted string")
            << QByteArray("\"a\\|b'c\" d") << QByteArray("string(\"a\\) =>6\nstring(b'c\") space( ) ident(d) =>2\n");
        QTest::newRow("continued twice")
            << QByteArray("'a\\|b\\|c'") << QByteArray("string('a\\) =>5\nstring(b\\) =>5\nstring(c') =>2\n");
        QTest::newRow("escaped quote first on the continuation line")
            << QByteArray("'a\\|\\'b'") << QByteArray("string('a\\) =>5\nstring(\\'b') =>2\n");
        QTest::newRow("escaped backslash first on the continuation line")
            << QByteArray("'a\\|\\\\' b") << QByteArray("string('a\\) =>5\nstring(\\\\') space( ) ident(b) =>2\n");
        // A continuation line that neither closes the string nor ends in a backslash still ends
        // it, so the next line starts normally.
        QTest::newRow("continuation ends without a backslash")
            << QByteArray("'a\\|b|c") << QByteArray("string('a\\) =>5\nstring(b) =>2\nident(c) =>2\n");
        // An escaped quote at the line's end must not step past it.
        QTest::newRow("backslash ends a docstring line")
            << QByteArray("'''a\\|'''") << QByteArray("doc('''a\\) =>3\ndoc(''') =>2\n");
        // The escaped quote ending the middle line leaves the docstring open, and the next line's
        // three quotes close it.
        QTest::newRow("escaped quote ends a docstring line")
            << QByteArray("'''|a\\'|'''") << QByteArray("doc(''') =>3\ndoc(a\\') =>3\ndoc(''') =>2\n");
    }
    void lineStates()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, expected);
        Py hl;
        QCOMPARE(QByteArray::fromStdString(ScanLines(hl, kNames, View(text))), expected);
    }

    // A continuation line rescanned on its own closes with its own quote,
    // whatever string the highlighter scanned last.
    void continuationRescannedAlone()
    {
        Py hl;
        Scan(hl, kNames, "x = 'a\\", Py::rsNormal);
        // A string carried over by a final backslash sets the apostrophe continuation state.
        QCOMPARE(hl.LineState(), TLineState(Py::rsContinuedApostrophe));
        // Handed the quote state instead, the line closes at the double quote and the apostrophe
        // in it is text; the state from the scan above plays no part.
        QCOMPARE(Scan(hl, kNames, "b'c\" d", Py::rsContinuedQuote), std::string("string(b'c\") space( ) ident(d)"));
        // The reverse: with the apostrophe state, the apostrophe closes and the double quote is
        // text.
        QCOMPARE(Scan(hl, kNames, "b\"c' d", Py::rsContinuedApostrophe), std::string("string(b\"c') space( ) ident(d)"));
    }
};

QTEST_GUILESS_MAIN(TestHighlighterPython)
#include "tst_highlighter_python.moc"

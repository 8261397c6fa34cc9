/*
 * Checks TIniHighlighter one line at a time. Each row scans a single line from state 0 and
 * compares the printed tokens. It then confirms that the state after the line is 0 again, so
 * nothing in these rows carries into the next line. The rows pin down sections, comments, keys
 * before '=', values as text, numbers or strings, and how non-ASCII characters split into tokens.
 */
#include "highlighters/HighlighterIni.h"

#include "TokenTable.h"

using namespace tarvel;
using namespace tokentable;

namespace {

// Names the expected strings use for each token kind.
const KindNames kNames = {"comment", "text", "section", "key", "eol", "number", "space", "string", "symbol"};

} // namespace

class TestHighlighterIni : public QObject {
    Q_OBJECT
private slots:
    void lines_data()
    {
        Columns();
        Row("section", "[Section]", "section([Section])");
        // A section with no closing bracket takes the rest of the line, the semicolon included.
        Row("unclosed section", "[Sec ; x", "section([Sec ; x)");
        Row("section ends at its bracket", "[a]b]", "section([a]) text(b) text(])");
        // A section is recognised only in the first column; when indented, its brackets are plain
        // text.
        Row("indented section", " [Sec]", "space( ) text([) text(Sec) text(])");
        Row("comment", "; note = 1", "comment(; note = 1)");
        // A semicolon starts a comment only at the line start; after a value it is plain text.
        Row("semicolon after a value", "a=1 ; b", "key(a) symbol(=) number(1) space( ) text(;) space( ) text(b)");
        Row("key and value", "Key=value", "key(Key) symbol(=) text(value)");
        // The key keeps its trailing blank, while the blank before the value is a separate space
        // token.
        Row("spaces around equals", "Key = value", "key(Key ) symbol(=) space( ) text(value)");
        Row("key from a digit", "1=one", "key(1) symbol(=) text(one)");
        Row("number glued to letters", "a=12px", "key(a) symbol(=) text(12px)");
        Row("float", "a=1.5e3", "key(a) symbol(=) number(1.5e3)");
        Row("version", "a=1.2.3", "key(a) symbol(=) number(1.2.3)");
        Row("string", "a=\"x y\" z", "key(a) symbol(=) string(\"x y\") space( ) text(z)");
        Row("apostrophes", "a='x'", "key(a) symbol(=) string('x')");
        Row("unterminated string", "a=\"x y", "key(a) symbol(=) string(\"x y)");
        Row("line starts with a string", "\"k\"=v", "string(\"k\") symbol(=) text(v)");
        // All three opening quotes stay in one string that the next quote closes, and the two
        // quotes left over form an empty string.
        Row("triple quotes", "a=\"\"\"abc\"\"\"", "key(a) symbol(=) string(\"\"\"abc\") string(\"\")");
        Row("empty string", "a=\"\"", "key(a) symbol(=) string(\"\")");
        Row("equals alone", "=", "symbol(=)");
        Row("underscore ends text", "k=a_b", "key(k) symbol(=) text(a) text(_b)");
        // With no '=' on the line, the whole line is a key, blanks included.
        Row("key without equals", "plain words", "key(plain words)");
        // Each non-ASCII character is a whole token, never a byte of one.
        Row("UTF-8 value", "k=\xd0\xb6\xd1\x83\xd0\xba", "key(k) symbol(=) text(\xd0\xb6) text(\xd1\x83) text(\xd0\xba)");
        Row("UTF-8 key", "\xd0\xb6=1", "key(\xd0\xb6) symbol(=) number(1)");
        // ASCII letters right after a non-ASCII character join its token, but each new non-ASCII
        // character starts a new one.
        Row("UTF-8 then letters", "k=\xc3\xa9t\xc3\xa9", "key(k) symbol(=) text(\xc3\xa9t) text(\xc3\xa9)");
        // The CR closes the string and stays inside it, and the rest of the line is text again.
        Row("CR ends a string and is kept", "a='x\ry", "key(a) symbol(=) string('x\r) text(y)");
    }
    void lines()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, tokens);
        TIniHighlighter hl;
        QCOMPARE(QByteArray::fromStdString(Scan(hl, kNames, View(line), 0)), tokens);
        QCOMPARE(hl.LineState(), TLineState(0));
    }
};

QTEST_GUILESS_MAIN(TestHighlighterIni)
#include "tst_highlighter_ini.moc"

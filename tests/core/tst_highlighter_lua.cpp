/*
 * Checks TLuaHighlighter against expected token streams. Single lines are scanned from state 0.
 * Double-quoted strings continued over a backslash at the line end go through ScanLines, where
 * each '|' starts a new line. A final pass covers the reserved and library word lists, checking
 * each word's LookupHash against kHashSlots before comparing the kind of its first token.
 */
#include "highlighters/HighlighterLua.h"

#include "TokenTable.h"

using namespace tarvel;
using namespace tokentable;

namespace {

// Names the expected strings use for each token kind.
const KindNames kNames = {"comment", "func", "ident", "key", "eol", "number", "space", "string", "symbol", "unknown"};

// The lookup's own hash: upper-case letters 1 to 26, lower case 2 to 27.
int LookupHash(std::string_view word)
{
    int hash = 0;
    for (unsigned char c : word)
        hash += c >= 'A' && c <= 'Z' ? c - 'A' + 1 : c >= 'a' && c <= 'z' ? c - 'a' + 2 : 0;
    return hash;
}

} // namespace

class TestHighlighterLua : public QObject {
    Q_OBJECT
private slots:
    void lines_data()
    {
        Columns();
        // print, tostring and getn scan as functions, while string and table stay idents.
        Row("words in exact case", "local Local function print tostring getn string table",
            "key(local) space( ) ident(Local) space( ) key(function) space( ) func(print) space( ) func(tostring) "
            "space( ) func(getn) space( ) ident(string) space( ) ident(table)");
        // Only the exact spelling _VERSION is a listed name; the other underscore words are
        // idents.
        Row("underscore names", "_VERSION _version _ALERT2", "func(_VERSION) space( ) ident(_version) space( ) ident(_ALERT2)");
        // Two points are two symbols, but three points make one symbol.
        Row("concatenation and varargs", "a .. b ...", "ident(a) space( ) symbol(.) symbol(.) space( ) ident(b) space( ) symbol(...)");
        Row("comment after code", "x = 1 -- note", "ident(x) space( ) symbol(=) space( ) number(1) space( ) comment(-- note)");
        // Everything after -- is a line comment; --[[ opens no block comment.
        Row("no block comments", "--[[ a ]] b", "comment(--[[ a ]] b)");
        // A minus before a digit stays a symbol, and the number starts at the digit.
        Row("minus before a digit", "-1 -= ->", "symbol(-) number(1) space( ) symbol(-=) space( ) symbol(->)");
        // 0xFF and 0x1E scan whole, but 0xAB stops after 0x and leaves AB as an ident.
        Row("numbers", "3.14 .5 1e10 0xFF 0x1E 0xAB 1..2",
            "number(3.14) space( ) number(.5) space( ) number(1e10) space( ) number(0xFF) space( ) number(0x1E) space( ) "
            "number(0x) ident(AB) space( ) number(1) symbol(.) number(.2)");
        Row("operators", "<<= << <= < >>= >= |= || | && &= ++ += :: != %= #",
            "symbol(<<=) space( ) symbol(<<) space( ) symbol(<=) space( ) symbol(<) space( ) symbol(>>=) space( ) "
            "symbol(>=) space( ) symbol(|=) space( ) symbol(||) space( ) symbol(|) space( ) symbol(&&) space( ) "
            "symbol(&=) space( ) symbol(++) space( ) symbol(+=) space( ) symbol(::) space( ) symbol(!=) space( ) "
            "symbol(%=) space( ) symbol(#)");
        Row("unknown characters", "$@\\`\x7f", "unknown($) unknown(@) unknown(\\) unknown(`) unknown(\x7f)");
        // Outside ASCII, each UTF-8 sequence is one unknown token, and a lone 0xff byte is a token
        // of its own.
        Row("non-ASCII, one token a character", "\xd0\xb6\xe2\x82\xac\xff",
            "unknown(\xd0\xb6) unknown(\xe2\x82\xac) unknown(\xff)");
        Row("escapes in strings", "\"a\\\"b\\\\\" 'c\\'d'", "string(\"a\\\"b\\\\\") space( ) string('c\\'d')");
        Row("open strings end with the line", "\"abc 'de", "string(\"abc 'de)");
        Row("apostrophe string never continues", "'ab\\", "string('ab\\)");
        Row("blank run takes line breaks", " \t\r\n x", "space( \t\r\n ) ident(x)");
    }
    void lines()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, tokens);
        TLuaHighlighter hl;
        QCOMPARE(QByteArray::fromStdString(Scan(hl, kNames, View(line), 0)), tokens);
    }

    void continuedStrings_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("dump");
        // A backslash at the end of a double-quoted string keeps it open into the next line, with
        // a state of its own.
        QTest::newRow("trailing backslash continues") << QByteArray("s = \"ab\\|cd\" x")
            << QByteArray("ident(s) space( ) symbol(=) space( ) string(\"ab\\) =>4\nstring(cd\") space( ) ident(x) =>0\n");
        // A quote in the first column closes the continued string at once, and b is an ident.
        QTest::newRow("quote in the first column closes") << QByteArray("\"a\\|\"b")
            << QByteArray("string(\"a\\) =>4\nstring(\") ident(b) =>0\n");
        // An empty line keeps the string open and adds no token.
        QTest::newRow("empty line keeps it open") << QByteArray("\"a\\||b\"")
            << QByteArray("string(\"a\\) =>4\n =>4\nstring(b\") =>0\n");
        QTest::newRow("continues again") << QByteArray("\"a\\|b\\|c\"")
            << QByteArray("string(\"a\\) =>4\nstring(b\\) =>4\nstring(c\") =>0\n");
        // A continued line without its own backslash closes the string at the line end, even with
        // no quote.
        QTest::newRow("ends unclosed") << QByteArray("\"a\\|b") << QByteArray("string(\"a\\) =>4\nstring(b) =>0\n");
    }
    void continuedStrings()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, dump);
        TLuaHighlighter hl;
        QCOMPARE(QByteArray::fromStdString(ScanLines(hl, kNames, View(text))), dump);
    }

    // The lookup bound must hide no listed word.
    void everyWordHashesInsideTheTable()
    {
        TLuaHighlighter hl;
        for (std::string_view list : {TLuaHighlighter::kReservedWords, TLuaHighlighter::kLibraryNames}) {
            // Compares list contents, so the reserved list expects tkKey and the library list
            // tkFunction.
            const int kind = list == TLuaHighlighter::kReservedWords ? TLuaHighlighter::tkKey : TLuaHighlighter::tkFunction;
            for (std::size_t start = 0; start < list.size();) {
                const std::size_t comma = std::min(list.find(',', start), list.size());
                const std::string_view word = list.substr(start, comma - start);
                // Checking the bound first makes a failure name the word itself.
                QVERIFY2(LookupHash(word) < TLuaHighlighter::kHashSlots, std::string(word).c_str());
                // The same highlighter is restarted in state 0 on each word, and only the kind of
                // its first token is compared.
                hl.StartLine(word, 0);
                QCOMPARE(hl.TokenKind(), kind);
                start = comma + 1;
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestHighlighterLua)
#include "tst_highlighter_lua.moc"

/*
 * Checks a C/C++ highlighter token by token. scan drives StartLine, TokenKind, TokenView and
 * NextToken until AtLineEnd and prints each token as "kind(text)". scanLines hands each line the
 * state the previous line left and appends that end state. The rows cover number forms, exact-case
 * keywords, longest-match operators, literals, comments, directives and illegal UTF-8. Other tests
 * cover states over lines, empty and finished lines, the attribute table and the file filter.
 */
#include "highlighters/HighlighterCpp.h"
#include "highlight/TokenDump.h"

#include <QtTest>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <set>


using namespace tarvel;
using Cpp = TCppHighlighter;

namespace {

const char *kindName(int kind)
{
    // Indexed by token kind, so the order has to follow the highlighter's kind values; any kind
    // outside the 15 entries prints "?".
    static const char *const names[] = {"asm", "comment", "directive", "ident", "key", "eol", "number", "space",
                                        "string", "symbol", "illegal", "char", "float", "hex", "octal"};
    return kind >= 0 && kind < 15 ? names[kind] : "?";
}

// One line as "kind(text) kind(text) ...", scanned from the given state.
std::string scan(Cpp &hl, std::string_view line, TLineState state = Cpp::rsNeutral)
{
    // StartLine already yields the first token, so the state has to be in place before it is
    // called.
    hl.SetLineState(state);
    hl.StartLine(line, 0);
    std::string out;
    while (!hl.AtLineEnd()) {
        if (!out.empty())
            out += ' ';
        out += kindName(hl.TokenKind());
        out += '(';
        out += hl.TokenView();
        out += ')';
        hl.NextToken();
    }
    return out;
}

// Several lines, each as its tokens followed by " =>state".
std::string scanLines(Cpp &hl, const QStringList &lines)
{
    std::string out;
    // Resetting first makes every call start neutral, whatever the highlighter scanned before.
    hl.ResetLineState();
    for (int i = 0; i < lines.size(); ++i) {
        // The byte array has to stay alive while the view built on it is scanned.
        const QByteArray line = lines[i].toUtf8();
        out += scan(hl, std::string_view(line.constData(), line.size()), hl.LineState());
        out += " =>" + std::to_string(hl.LineState()) + "\n";
    }
    return out;
}

void row(const char *name, std::string_view line, std::string_view tokens)
{
    // The length is passed explicitly, because a view can hold an embedded NUL (see the NUL row)
    // and must not be cut at it.
    QTest::newRow(name) << QByteArray(line.data(), qsizetype(line.size()))
                        << QByteArray(tokens.data(), qsizetype(tokens.size()));
}

} // namespace

class TestHighlighterCpp : public QObject {
    Q_OBJECT
private slots:
    void singleLines_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("tokens");
        // Numbers
        row("hex", "0x1F", "hex(0x1F)");
        row("hex long", "0x1FL", "hex(0x1FL)");
        // E is a hex digit, so the plus sign is not an exponent sign.
        row("hex E then sign", "0x1E+1", "hex(0x1E) symbol(+) number(1)");
        row("octal", "0777", "octal(0777)");
        // An 8 or 9 after a leading 0 makes the whole digit run illegal.
        row("bad octal", "089", "illegal(089)");
        row("octal then 8", "0778", "illegal(0778)");
        row("zero", "0", "number(0)");
        row("float", "0.5", "float(0.5)");
        row("exponent", "1.5e10", "float(1.5e10)");
        row("exponent no point", "1e10", "float(1e10)");
        row("float suffix", "1.0f", "float(1.0f)");
        row("signed exponent suffix", "1.5e-3f", "float(1.5e-3f)");
        row("two points", "1.2.3", "float(1.2.3)");
        row("unsigned long", "10UL", "number(10UL)");
        row("long long", "1LL", "number(1LL)");
        // A bare exponent letter leaves the digits illegal and the e as an identifier, while
        // "1e+x" below keeps the sign in the illegal token.
        row("bare e", "1e", "illegal(1) ident(e)");
        row("three L", "1LLL", "illegal(1LL) ident(L)");
        row("bare 0x", "0x", "illegal(0x)");
        // A 0x with no hex digit after it keeps only the 0, as illegal.
        row("0x then word", "0xg", "illegal(0) ident(xg)");
        row("glued word", "123abc", "illegal(123) ident(abc)");
        // The first dot is not taken into the 1, because a second dot follows it.
        row("range dots", "1..2", "number(1) symbol(.) float(.2)");
        row("leading point", ".5", "float(.5)");
        row("ellipsis", "...", "symbol(...)");
        row("member dot", "a.b", "ident(a) symbol(.) ident(b)");
        row("hex point", "0x1.5", "illegal(0x1) float(.5)");
        row("sign without digit", "1e+x", "illegal(1e+) ident(x)");
        row("two exponents", "1e5e5", "illegal(1e5) ident(e5)");
        row("two U", "1UU", "illegal(1U) ident(U)");
        row("float then U", "1.0U", "illegal(1.0) ident(U)");
        row("minus is an operator", "a-1", "ident(a) symbol(-) number(1)");
        // A non-ASCII byte after digits leaves the number valid, unlike the ASCII letters in
        // "123abc".
        row("UTF-8 after number", "1\xc3\xa9", "number(1) illegal(\xc3\xa9)");
        // Keywords are exact-case
        row("keyword", "while", "key(while)");
        row("capitalised", "While", "ident(While)");
        row("upper", "WHILE", "ident(WHILE)");
        row("longest keyword", "reinterpret_cast<T>", "key(reinterpret_cast) symbol(<) ident(T) symbol(>)");
        row("underscored", "__int64 _x9", "key(__int64) space( ) ident(_x9)");
        // Keywords match whole identifiers only, so a keyword prefix does not count.
        row("keyword prefix", "int8_t", "ident(int8_t)");
        // Operators take the longest form
        row("shift assign", "a<<=b>>=c", "ident(a) symbol(<<=) ident(b) symbol(>>=) ident(c)");
        row("arrow", "p->q", "ident(p) symbol(->) ident(q)");
        row("doubles", "&&||::++--", "symbol(&&) symbol(||) symbol(::) symbol(++) symbol(--)");
        row("assigns", "!=%=&=*=^=|===", "symbol(!=) symbol(%=) symbol(&=) symbol(*=) symbol(^=) symbol(|=) symbol(==)");
        // No operator ":::" or "::=" exists, so the third colon stands alone.
        row("no ::=", ":::", "symbol(::) symbol(:)");
        row("divide", "a/=2/b", "ident(a) symbol(/=) number(2) symbol(/) ident(b)");
        row("single symbols", "(),;?[]{}~", "symbol(() symbol()) symbol(,) symbol(;) symbol(?) symbol([) symbol(]) symbol({) symbol(}) symbol(~)");
        // Strings and characters
        row("string escapes", "\"a\\\"b\\\\\" x", "string(\"a\\\"b\\\\\") space( ) ident(x)");
        row("unterminated string", "\"abc", "string(\"abc)");
        row("string with UTF-8", "\"\xd0\xbf\xd1\x80\xd0\xb8\"", "string(\"\xd0\xbf\xd1\x80\xd0\xb8\")");
        row("char", "'a' '\\'' '\\\\'", "char('a') space( ) char('\\'') space( ) char('\\\\')");
        // An unclosed character literal runs to the end of the line.
        row("unterminated char", "'ab", "char('ab)");
        row("char backslash at end", "'\\", "char('\\)");
        // Comments
        row("line comment", "x; // y */", "ident(x) symbol(;) space( ) comment(// y */)");
        row("block comment", "a/*b*/c", "ident(a) comment(/*b*/) ident(c)");
        row("no early close", "/*/ x */", "comment(/*/ x */)");
        // Preprocessor
        row("directive", "#include <x.h>", "directive(#include <x.h>)");
        row("indented directive", "  # if A", "space(  ) directive(# if A)");
        // The directive token stops before the line comment.
        row("directive line comment", "#define X 1 // note", "directive(#define X 1 ) comment(// note)");
        // After an inner comment, the rest of the line is directive again.
        row("directive inner comment", "#define X /* a */ 1", "directive(#define X ) comment(/* a */) directive( 1)");
        row("directive comment opener", "#define X /*/ a */", "directive(#define X ) comment(/*/ a */)");
        // A # is a directive only at the start of a line after blanks; elsewhere each # is illegal
        // on its own.
        row("stray hashes", "a ## b", "ident(a) space( ) illegal(#) illegal(#) space( ) ident(b)");
        // Illegal characters: one UTF-8 character per token
        row("at sign", "@x", "illegal(@) ident(x)");
        row("dollar backslash backquote", "$\\`", "illegal($) illegal(\\) illegal(`)");
        row("DEL", "\x7f", "illegal(\x7f)");
        row("UTF-8 in identifier", "na\xc3\xafve", "ident(na) illegal(\xc3\xaf) ident(ve)");
        row("four-byte char", "\xf0\x9f\x98\x80", "illegal(\xf0\x9f\x98\x80)");
        // Each byte that does not begin a valid UTF-8 sequence is its own illegal token.
        row("malformed UTF-8", "\xc3(\xff", "illegal(\xc3) symbol(() illegal(\xff)");
        // Control characters count as space.
        row("control chars are space", "a\x01\tb", "ident(a) space(\x01\t) ident(b)");
        row("NUL ends the line", std::string_view("a\0b", 3), "ident(a)");
    }

    void singleLines()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, tokens);
        Cpp hl;
        QCOMPARE(QByteArray::fromStdString(scan(hl, std::string_view(line.constData(), line.size()))), tokens);
        // None of these lines leaves an open construct, so each ends neutral.
        QCOMPARE(hl.LineState(), TLineState(Cpp::rsNeutral));
    }

    void lineStates_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("expected");
        // An empty line prints no tokens and passes the state on unchanged.
        QTest::newRow("block comment over lines")
            << QStringList{"a /* one", "", "two", "three */ b"}
            << "ident(a) space( ) comment(/* one) =>1\n =>1\ncomment(two) =>1\n"
               "comment(three */) space( ) ident(b) =>0\n";
        // A backslash at the end of a line comment does not continue it.
        QTest::newRow("line comment does not continue")
            << QStringList{"// x \\", "y"} << "comment(// x \\) =>0\nident(y) =>0\n";
        // State 10 carries the string across the empty line.
        QTest::newRow("continued string")
            << QStringList{"s = \"ab\\", "", "cd\" x", "y"}
            << "ident(s) space( ) symbol(=) space( ) string(\"ab\\) =>10\n =>10\n"
               "string(cd\") space( ) ident(x) =>0\nident(y) =>0\n";
        QTest::newRow("string continued twice")
            << QStringList{"\"a\\", "b\\", "c\""} << "string(\"a\\) =>10\nstring(b\\) =>10\nstring(c\") =>0\n";
        // An escaped backslash at the end does not continue the string.
        QTest::newRow("escaped backslash ends the line")
            << QStringList{"\"a\\\\", "b"} << "string(\"a\\\\) =>0\nident(b) =>0\n";
        QTest::newRow("continued directive")
            << QStringList{"#define M(a) \\", "", "  (a) + 1 \\", "int x;"}
            << "directive(#define M(a) \\) =>11\n =>11\ndirective(  (a) + 1 \\) =>11\n"
               "directive(int x;) =>0\n";
        // A comment opened inside a directive ends the line in state 7. Once it closes, the rest
        // of the line is directive and the next line is neutral.
        QTest::newRow("directive comment closes on the next line")
            << QStringList{"#define X /* a", "b */ 1", "y"}
            << "directive(#define X ) comment(/* a) =>7\ncomment(b */) directive( 1) =>0\nident(y) =>0\n";
        QTest::newRow("directive comment closes at line end")
            << QStringList{"#if A /* a", "b */", "y"}
            << "directive(#if A ) comment(/* a) =>7\ncomment(b */) =>0\nident(y) =>0\n";
        // A continued directive line may open with a comment, and a line comment ends the
        // continuation.
        QTest::newRow("continued directive opens with comments")
            << QStringList{"#define X \\", "/* c */ 2 \\", "// d"}
            << "directive(#define X \\) =>11\ncomment(/* c */) directive( 2 \\) =>11\ncomment(// d) =>0\n";
        QTest::newRow("hash after a comment is not a directive")
            << QStringList{"/* a */ #x"} << "comment(/* a */) space( ) illegal(#) ident(x) =>0\n";
        // A continued directive followed by a line holding only a closed comment ends neutral.
        QTest::newRow("continuation stops at an empty scan")
            << QStringList{"#define A \\", "/**/"} << "directive(#define A \\) =>11\ncomment(/**/) =>0\n";
    }

    void lineStates()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, expected);
        Cpp hl;
        QCOMPARE(QString::fromStdString(scanLines(hl, lines)), expected);
    }

    void protocolEdges()
    {
        Cpp hl;
        // An empty line yields no token and keeps the state it was given.
        hl.SetLineState(Cpp::rsContinuedString);
        hl.StartLine("", 0);
        QVERIFY(hl.AtLineEnd());
        QCOMPARE(hl.LineState(), TLineState(Cpp::rsContinuedString));
        QVERIFY(hl.TokenText().empty());
        QVERIFY(hl.TokenAttribute() == nullptr);

        hl.ResetLineState();
        hl.StartLine("x", 0);
        hl.NextToken();
        QVERIFY(hl.AtLineEnd());
        // Calling NextToken past the end is allowed; the token start stays at the line length, 1.
        hl.NextToken();
        QVERIFY(hl.AtLineEnd());
        QCOMPARE(hl.TokenStart(), std::size_t(1));

        // An abandoned walk in a directive comment must not leak into the next line.
        hl.StartLine("#if /* x */", 0);
        hl.StartLine("*/ y", 0);
        QCOMPARE(hl.TokenKind(), int(Cpp::tkComment));
        QCOMPARE(hl.TokenText(), std::string("*/"));

        // Line breaks inside a line are single space tokens, even inside open constructs.
        QCOMPARE(scan(hl, "a\r\nb\nc"), std::string("ident(a) space(\r\n) ident(b) space(\n) ident(c)"));
        // A line break inside the open block comment is its own space token, and the comment
        // resumes after it and stays open.
        QCOMPARE(scan(hl, "x\r/* c", Cpp::rsBlockComment), std::string("comment(x) space(\r) comment(/* c)"));
        QCOMPARE(hl.LineState(), TLineState(Cpp::rsBlockComment));
        // The continued string resumes after the embedded CRLF.
        QCOMPARE(scan(hl, "\"a\\\r\nb", Cpp::rsNeutral), std::string("string(\"a\\) space(\r\n) string(b)"));
    }

    void attributesAndIdentity()
    {
        Cpp hl;
        // Names in attribute index order, which is alphabetical; 14 entries.
        const std::vector<std::string> names = {"Assembler", "Character", "Comment", "Float", "Hexadecimal",
                                                "Identifier", "Illegal Char", "Number", "Octal", "Preprocessor",
                                                "Reserved Word", "Space", "String", "Symbol"};
        QCOMPARE(hl.AttributeCount(), int(names.size()));
        for (int i = 0; i < hl.AttributeCount(); ++i)
            QCOMPARE(hl.AttributeAt(i)->Name(), names[i]);
        QCOMPARE(hl.CommentAttri->StyleDefault(), TFontStyles(fsItalic));
        QCOMPARE(hl.KeyAttri->StyleDefault(), TFontStyles(fsBold));
        QCOMPARE(hl.SpaceAttri->ForegroundDefault(), clWindow);
        QCOMPARE(hl.StringAttri->Foreground(), clNone);

        QCOMPARE(hl.DefaultAttribute(dakComment), hl.CommentAttri);
        QCOMPARE(hl.DefaultAttribute(dakIdentifier), hl.IdentifierAttri);
        QCOMPARE(hl.DefaultAttribute(dakKeyword), hl.KeyAttri);
        QCOMPARE(hl.DefaultAttribute(dakString), hl.StringAttri);
        QCOMPARE(hl.DefaultAttribute(dakWhitespace), hl.SpaceAttri);
        QCOMPARE(hl.DefaultAttribute(dakSymbol), hl.SymbolAttri);
        // Kind value 6 has no default attribute.
        QVERIFY(hl.DefaultAttribute(6) == nullptr);

        QCOMPARE(hl.LanguageName(), std::string("C/C++"));
        QCOMPARE(hl.DefaultFilter(), std::string("C/C++ Files (*.c;*.cpp;*.h;*.hpp)|*.c;*.cpp;*.h;*.hpp"));
        QVERIFY(!hl.FilterIsCustom());
        // Any filter other than the default marks the filter as custom.
        hl.SetDefaultFilter("C++ files (*.cpp,*.h,*.hpp)|*.cpp;*.h;*.hpp");
        QVERIFY(hl.FilterIsCustom());
        QCOMPARE(hl.Capabilities(), int(hcUserSettings | hcRegistry));

        const TCharSet ident = hl.IdentifierCharacters();
        // The identifier set includes the UTF-8 lead byte 0xC3 alongside the ASCII letters, digits
        // and underscore.
        QVERIFY(ident.Contains('_') && ident.Contains('0') && ident.Contains('z') && ident.Contains(0xC3));
        QVERIFY(!ident.Contains('$') && !ident.Contains('@') && !ident.Contains(' '));
    }

};

QTEST_GUILESS_MAIN(TestHighlighterCpp)
#include "tst_highlighter_cpp.moc"

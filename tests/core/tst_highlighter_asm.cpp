/*
 * Feeds single lines to the assembly highlighter and compares the tokens it yields, printed as
 * kind(text) with the names in kNames, against expected strings. lines_data() gives one row per
 * scanning rule through the TokenTable helpers, and lines() scans each row from line state 0.
 * noLineState() scans three lines in sequence and expects the state after each of them to be 0.
 */
#include "highlighters/HighlighterAsm.h"

#include "TokenTable.h"

using namespace tarvel;
using namespace tokentable;

namespace {

// Printed names of the token kinds, as they appear in the expected token strings.
const KindNames kNames = {"comment", "ident", "key", "eol", "number", "space", "string", "symbol", "unknown"};

} // namespace

class TestHighlighterAsm : public QObject {
    Q_OBJECT
private slots:
    void lines_data()
    {
        Columns();
        // Mnemonics match in any letter case, while eax and proc stay identifiers. f2xm1 is a
        // keyword but f2xm2 is not, so whole words are matched.
        Row("mnemonics in any case", "MOV Mov mov eax proc f2xm1 F2XM1 f2xm2",
            "key(MOV) space( ) key(Mov) space( ) key(mov) space( ) ident(eax) space( ) ident(proc) space( ) "
            "key(f2xm1) space( ) key(F2XM1) space( ) ident(f2xm2)");
        Row("a word covers its digits and underscores", "mov_x movs2 _mov", "ident(mov_x) space( ) ident(movs2) space( ) ident(_mov)");
        Row("comments", "x ; a # b", "ident(x) space( ) comment(; a # b)");
        Row("hash comment", "# a ; b", "comment(# a ; b)");
        Row("slashes", "a / b // c", "ident(a) space( ) symbol(/) space( ) ident(b) space( ) comment(// c)");
        // Commas and square brackets come out as identifiers, while + is a symbol.
        Row("operands", "mov eax, [ebx+4]",
            "key(mov) space( ) ident(eax) ident(,) space( ) ident([) ident(ebx) symbol(+) number(4) ident(])");
        // A hex number needs a leading digit, so 0FFh is a number while FFh is an identifier. 1..2
        // stays a single number token.
        Row("numbers", "0FFh FFh 10h 3.14 1..2",
            "number(0FFh) space( ) ident(FFh) space( ) number(10h) space( ) number(3.14) space( ) number(1..2)");
        // Only <=, <> and >= pair up; << and >< each split into two one-character symbols.
        Row("comparisons", "<= <> < >= > << ><",
            "symbol(<=) space( ) symbol(<>) space( ) symbol(<) space( ) symbol(>=) space( ) symbol(>) space( ) "
            "symbol(<) symbol(<) space( ) symbol(>) symbol(<)");
        Row("symbols", "&()*+-.:=^{}", "symbol(&) symbol(() symbol()) symbol(*) symbol(+) symbol(-) symbol(.) "
                                       "symbol(:) symbol(=) symbol(^) symbol({) symbol(})");
        // A two-byte UTF-8 sequence stays one token, while \x7f and a lone \xff are one token
        // each.
        Row("other characters are identifiers, one character each", "!$%?@\\|~\x7f\xc2\xb5\xff",
            "ident(!) ident($) ident(%) ident(?) ident(@) ident(\\) ident(|) ident(~) ident(\x7f) ident(\xc2\xb5) "
            "ident(\xff)");
        // Doubling is no escape here: the second apostrophe closes the first string and the third
        // opens a new one.
        Row("doubled apostrophe starts a second string", "'it''s'", "string('it') string('s')");
        Row("empty strings", "'' \"\"", "string('') space( ) string(\"\")");
        Row("three delimiters open a string", "'''x' y", "string('''x') space( ) ident(y)");
        Row("other quote inside", "\"it's\" 'say \"hi\"'", "string(\"it's\") space( ) string('say \"hi\"')");
        Row("open string ends with its line", "'abc", "string('abc)");
        // The line break is kept out of the string and comes back as a space token.
        Row("open string stops before the line break", "'ab\r\nx", "string('ab) space(\r\n) ident(x)");
    }
    void lines()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, tokens);
        TAsmHighlighter hl;
        QCOMPARE(QByteArray::fromStdString(Scan(hl, kNames, View(line), 0)), tokens);
    }

    void noLineState()
    {
        TAsmHighlighter hl;
        QCOMPARE(QByteArray::fromStdString(ScanLines(hl, kNames, "'open|/* x|y")),
                 QByteArray("string('open) =>0\nsymbol(/) symbol(*) space( ) ident(x) =>0\nident(y) =>0\n"));
    }
};

QTEST_GUILESS_MAIN(TestHighlighterAsm)
#include "tst_highlighter_asm.moc"

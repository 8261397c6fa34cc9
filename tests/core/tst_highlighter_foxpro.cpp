/*
 * Tests for the FoxPro highlighter. Single-line rows scan from state 0 and cover the comment
 * forms, dotted operators, listed abbreviations, brace and quote literals, numbers and
 * comparisons. The last test checks that every reserved word hashes under the lookup's slot count
 * and is reported as a key on its first token.
 */
#include "highlighters/HighlighterFoxpro.h"

#include "TokenTable.h"

using namespace tarvel;
using namespace tokentable;

namespace {

const KindNames kNames = {"comment", "ident", "key", "eol", "number", "space", "string", "symbol", "unknown"};

// The lookup's own hash: letters 1 to 26 in either case, '_' 31.
int LookupHash(std::string_view word)
{
    int hash = 0;
    for (unsigned char c : word)
        hash += c >= 'A' && c <= 'Z' ? c - 'A' + 1 : c >= 'a' && c <= 'z' ? c - 'a' + 1 : c == '_' ? 31 : 0;
    return hash;
}

} // namespace

class TestHighlighterFoxpro : public QObject {
    Q_OBJECT
private slots:
    void lines_data()
    {
        Columns();
        // A star is a comment only in the first column.
        Row("star in the first column", "* note", "comment(* note)");
        Row("star after blanks multiplies", " * a*b", "space( ) symbol(*) space( ) ident(a) symbol(*) ident(b)");
        // "&&" starts a comment that runs to the line end.
        Row("ampersand comment", "IF FILE(x) && File exists?",
            "key(IF) space( ) key(FILE) symbol(() ident(x) symbol()) space( ) comment(&& File exists?)");
        Row("single ampersand", "&x", "symbol(&) ident(x)");
        // Listed dotted operators match in any case. ".x" is not one, so the point becomes a
        // symbol.
        Row("dotted operators", ".T. .f. .AND. .or. .Not. .x",
            "symbol(.T.) space( ) symbol(.f.) space( ) symbol(.AND.) space( ) symbol(.or.) space( ) symbol(.Not.) "
            "space( ) symbol(.) ident(x)");
        // Abbreviations count only when listed: REPL and REPLA are keys, REPLAC is not.
        Row("words in any case, abbreviations listed", "IF If if REPL REPLA REPLAC REPLACE _MSYSMENU",
            "key(IF) space( ) key(If) space( ) key(if) space( ) key(REPL) space( ) key(REPLA) space( ) "
            "ident(REPLAC) space( ) key(REPLACE) space( ) key(_MSYSMENU)");
        Row("a word covers digits", "set1 x_2", "ident(set1) space( ) ident(x_2)");
        // A brace literal runs to its closing brace or, if unclosed, to the line end.
        Row("brace literal", "{^2004-01-01} {open", "string({^2004-01-01}) space( ) string({open)");
        Row("no escapes: a doubled delimiter opens the next", "'a''b' \"a\"\"b\"",
            "string('a') string('b') space( ) string(\"a\") string(\"b\")");
        // Three quotes open one string that closes at the next quote.
        Row("three quotes open", "\"\"\"x\"y \"\"", "string(\"\"\"x\") ident(y) space( ) string(\"\")");
        Row("open strings end with the line", "\"abc", "string(\"abc)");
        Row("at sign and a say", "@ 1,1 SAY", "key(@) space( ) number(1) symbol(,) number(1) space( ) key(SAY)");
        Row("numbers", "1.5E3 0x1F 12f 1..2 .5",
            "number(1.5E3) space( ) number(0x1F) space( ) number(12f) space( ) number(1) symbol(.) symbol(.) "
            "number(2) space( ) symbol(.) number(5)");
        // "<>" is cut as two symbols, unlike the other comparisons.
        Row("comparisons", "< <= << <<= > >= >> >>= = == <>",
            "symbol(<) space( ) symbol(<=) space( ) symbol(<<) space( ) symbol(<<=) space( ) symbol(>) space( ) "
            "symbol(>=) space( ) symbol(>>) space( ) symbol(>>=) space( ) symbol(=) space( ) symbol(==) space( ) "
            "symbol(<) symbol(>)");
        Row("unknown characters", "#$\\`}\x7f\xc3\xa9\xff",
            "unknown(#) unknown($) unknown(\\) unknown(`) unknown(}) unknown(\x7f) unknown(\xc3\xa9) unknown(\xff)");
    }
    void lines()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, tokens);
        TFoxproHighlighter hl;
        QCOMPARE(QByteArray::fromStdString(Scan(hl, kNames, View(line), 0)), tokens);
    }

    // The lookup bound must hide no listed word.
    void everyWordHashesInsideTheTable()
    {
        TFoxproHighlighter hl;
        const std::string_view list = TFoxproHighlighter::kReservedWords;
        int words = 0;
        for (std::size_t start = 0; start < list.size(); ++words) {
            const std::size_t comma = std::min(list.find(',', start), list.size());
            const std::string_view word = list.substr(start, comma - start);
            QVERIFY2(LookupHash(word) < TFoxproHighlighter::kHashSlots, std::string(word).c_str());
            // StartLine cuts the first token, so TokenKind is readable without scanning further.
            hl.StartLine(word, 0);
            QCOMPARE(hl.TokenKind(), int(TFoxproHighlighter::tkKey));
            start = comma + 1;
        }
        // The count pins the reserved-word list length.
        QCOMPARE(words, 256);
    }
};

QTEST_GUILESS_MAIN(TestHighlighterFoxpro)
#include "tst_highlighter_foxpro.moc"

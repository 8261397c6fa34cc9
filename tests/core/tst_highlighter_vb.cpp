/*
 * Checks the three Basic highlighters (VB, VBScript and VB.NET) against shared token rows, fixed
 * names and filters, and their reserved-word lists. A bit set on each row picks which highlighters
 * Make builds to scan it, and every scan must end in state 0. The last slot recomputes the word
 * lookup's hash to show that every listed word falls inside the table and is still found with its
 * letter case swapped.
 */
#include "highlighters/HighlighterVB.h"

#include "TokenTable.h"

#include <memory>

using namespace tarvel;
using namespace tokentable;

namespace {

const KindNames kNames = {"comment", "ident", "key", "eol", "number", "space", "string", "symbol", "unknown"};

// Bit flags, so one row can name several highlighters joined with '|'.
enum Dialect { VB = 1, Script = 2, Net = 4, All = VB | Script | Net };

// Any value other than Script or Net, combined flags included, gives the plain VB highlighter.
std::unique_ptr<TVBHighlighter> Make(Dialect d)
{
    switch (d) {
    case Script: return std::make_unique<TVBScriptHighlighter>();
    case Net: return std::make_unique<TVBNETHighlighter>();
    default: return std::make_unique<TVBHighlighter>();
    }
}

// The lookup's own hash: letters 1 to 26 in either case, '_' 31.
int LookupHash(std::string_view word)
{
    int hash = 0;
    for (unsigned char c : word) {
        // ORing 0x20 folds ASCII upper case onto lower case. Bytes other than letters count 0
        // unless they are '_'. Example: "Dim" gives 4 + 9 + 13 = 26.
        const unsigned char lower = c | 0x20;
        hash += lower >= 'a' && lower <= 'z' ? lower - 'a' + 1 : c == '_' ? 31 : 0;
    }
    return hash;
}

} // namespace

class TestHighlighterVB : public QObject {
    Q_OBJECT
private slots:
    void lines_data()
    {
        QTest::addColumn<int>("dialects");
        Columns();
        // Values go in column order: the dialect bits first, then the line and the tokens.
        const auto row = [](const char *name, int dialects, std::string_view line, std::string_view tokens) {
            QTest::newRow(name) << dialects << QByteArray(line.data(), qsizetype(line.size()))
                                << QByteArray(tokens.data(), qsizetype(tokens.size()));
        };
        row("reserved words in any case", All, "Dim DIM dim", "key(Dim) space( ) key(DIM) space( ) key(dim)");
        row("rem comments", VB | Net, "Rem This is a comment", "comment(Rem This is a comment)");
        row("rem after code", VB | Net, "x = 1: REM note", "ident(x) space( ) symbol(=) space( ) number(1) symbol(:) space( ) comment(REM note)");
        // VBScript has no Rem comment, so Rem is only a keyword there.
        row("rem is a word in VBScript", Script, "Rem note", "key(Rem) space( ) ident(note)");
        // Rem starts a comment only as a whole word; "Remark" and "rem1" are identifiers.
        row("remark is a word", VB | Net, "Remark rem1", "ident(Remark) space( ) ident(rem1)");
        row("apostrophe comment", All, "x = 1 ' note", "ident(x) space( ) symbol(=) space( ) number(1) space( ) comment(' note)");
        // The "&H" prefix gets no special reading: '&' is a symbol and the rest is an identifier.
        row("hex is a symbol and a word", All, "&H4C", "symbol(&) ident(H4C)");
        // A letter ends a number, but repeated dots as in "1.2.3" stay inside it.
        row("numbers", All, "1.5E10 12abc 1.2.3", "number(1.5E10) space( ) number(12) ident(abc) space( ) number(1.2.3)");
        // A '%' suffix is unknown in VB and VB.NET but an identifier in VBScript.
        row("percent suffix, VB", VB | Net, "10%", "number(10) unknown(%)");
        row("percent suffix, VBScript", Script, "10%", "number(10) ident(%)");
        row("comparison symbols", All, "<> <= < >= > ==",
            "symbol(<>) space( ) symbol(<=) space( ) symbol(<) space( ) symbol(>=) space( ) symbol(>) space( ) symbol(=) symbol(=)");
        row("doubled quote splits the string", All, "\"a\"\"b\"", "string(\"a\") string(\"b\")");
        // After the opening quote, the doubled quote stays inside, so the string closes only at
        // the quote after 'a'.
        row("three quotes open", All, "\"\"\"a\" x", "string(\"\"\"a\") space( ) ident(x)");
        row("empty string", All, "\"\"", "string(\"\")");
        row("open string ends with the line", All, "\"abc", "string(\"abc)");
        // '#' opens a string-kind token that runs to the next '#' or the end of the line, so date
        // literals and directive lines share one kind.
        row("date literal", All, "#1/2/2024# #If DEBUG Then", "string(#1/2/2024#) space( ) string(#If DEBUG Then)");
        row("unknown characters, VB", VB | Net, "@!$\xd0\xb6\xff", "unknown(@) unknown(!) unknown($) unknown(\xd0\xb6) unknown(\xff)");
        row("unknown characters, VBScript", Script, "@\xe2\x82\xac", "ident(@) ident(\xe2\x82\xac)");
        row(".NET words", Net, "Imports Inherits AndAlso", "key(Imports) space( ) key(Inherits) space( ) key(AndAlso)");
        row(".NET words elsewhere", VB | Script, "Imports AndAlso", "ident(Imports) space( ) ident(AndAlso)");
        row("VB library words", VB, "MsgBox UBound", "key(MsgBox) space( ) key(UBound)");
        row("VB library words elsewhere", Script | Net, "MsgBox", "ident(MsgBox)");
    }
    void lines()
    {
        QFETCH(int, dialects);
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, tokens);
        // Each row is scanned once for every dialect bit it names, each time by a fresh
        // highlighter, and every line must leave state 0.
        for (Dialect d : {VB, Script, Net}) {
            if (!(dialects & d))
                continue;
            std::unique_ptr<TVBHighlighter> hl = Make(d);
            QCOMPARE(QByteArray::fromStdString(Scan(*hl, kNames, View(line), 0)), tokens);
            QCOMPARE(hl->LineState(), TLineState(0));
        }
    }

    void identity()
    {
        const struct {
            Dialect dialect;
            const char *name;
            const char *filter;
        } cases[] = {
            {VB, "Visual Basic", "Visual Basic Files (*.bas)|*.bas"},
            {Script, "MS VBScript", "VBScript Files (*.vbs)|*.vbs"},
            {Net, "Visual Basic.NET", "Visual Basic.NET Files (*.vb)|*.vb"},
        };
        for (const auto &c : cases) {
            std::unique_ptr<TVBHighlighter> hl = Make(c.dialect);
            QCOMPARE(hl->LanguageName(), std::string(c.name));
            QCOMPARE(hl->DefaultFilter(), std::string(c.filter));
            // A filter counts as custom only after SetDefaultFilter replaces the built-in one.
            QVERIFY(!hl->FilterIsCustom());
            hl->SetDefaultFilter("Basic (*.txt)|*.txt");
            QVERIFY(hl->FilterIsCustom());
            // Both bytes of "é" are word bytes, so a word never ends inside it.
            const TCharSet ident = hl->IdentifierCharacters();
            QVERIFY(ident.Contains('_') && ident.Contains('9') && ident.Contains(0xC3) && ident.Contains(0xA9));
            QVERIFY(!ident.Contains('$') && !ident.Contains('@') && !ident.Contains(' '));
        }
    }

    // The lookup bound must hide no listed word, and each listed word is a
    // reserved word in any letter case.
    void everyWordHashesInsideTheTable()
    {
        for (Dialect d : {VB, Script, Net}) {
            std::unique_ptr<TVBHighlighter> hl = Make(d);
            const TVBDialect &dialect = d == VB ? TVBHighlighter::kDialect
                : d == Script                  ? TVBScriptHighlighter::kDialect
                                               : TVBNETHighlighter::kDialect;
            // ReservedWords is one comma-separated string; each word runs up to the next comma or
            // the end of the list.
            std::string_view list = dialect.ReservedWords;
            int count = 0;
            for (std::size_t start = 0; start < list.size(); ++count) {
                // For the last word find returns npos, and min turns it into the list size, so the
                // list needs no trailing comma and start then moves past the end.
                const std::size_t comma = std::min(list.find(',', start), list.size());
                std::string word(list.substr(start, comma - start));
                // A word whose hash reached HashSlots could never be found, so every word must
                // hash below the slot count.
                QVERIFY2(LookupHash(word) < dialect.HashSlots, word.c_str());
                // Swapping the case of every letter checks that lookup ignores letter case; the
                // word scanned alone must give a tkKey token.
                for (char &c : word)
                    if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z')
                        c = char(c ^ 0x20); // swap the letter case
                hl->StartLine(word, 0);
                QVERIFY2(hl->TokenKind() == TVBHighlighter::tkKey, word.c_str());
                start = comma + 1;
            }
            // The word counts guard against entries silently added or dropped.
            QCOMPARE(count, d == VB ? 213 : d == Script ? 84 : 142);
        }
    }
};

QTEST_GUILESS_MAIN(TestHighlighterVB)
#include "tst_highlighter_vb.moc"

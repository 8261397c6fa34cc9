/*
 * Checks a COBOL highlighter by scanning fixed-format lines and comparing a compact "kind(text)"
 * dump against the expected text. Single lines go through Scan from state 0. Multi-line text goes
 * through ScanLines, which ends each line's dump with "=>" and the state it leaves. The other
 * tests check that the column setters clamp their values, that the catalogue's registered instance
 * has default columns, and that every word in the word lists hashes inside the lookup table and
 * gets its expected kind.
 */
#include "highlighters/HighlighterCatalogue.h"
#include "highlighters/HighlighterCobol.h"
#include "highlighters/HighlighterCobolWords.h"

#include "TokenTable.h"

using namespace tarvel;
using namespace tokentable;

namespace {

// Names are given by position, so the dump names each token by its kind value; the order has to
// follow the highlighter's kind numbering.
const KindNames kNames = {"comment", "ident", "areaA",  "preproc", "key", "bool",  "eol",   "number",
                          "space",   "string", "seq",   "ind",     "tag", "debug", "unknown"};

// Fixed-format text: the code (from column 8) padded with dots up to the
// given column, so that what follows it starts in the next column.
std::string Upto(std::string text, std::size_t column, char fill = '.')
{
    // resize both cuts and pads. For example, Upto("000100* x", 72) keeps 9 characters and adds 63
    // dots, so text appended after it starts at index 72, the first column past the code end.
    text.resize(column, fill);
    return text;
}

// The lookup's own hash: letters 1 to 26 in either case, '-' minus 19.
int LookupHash(std::string_view word)
{
    int hash = 0;
    // Going through unsigned char keeps bytes above 0x7F out of the letter ranges, so they add 0.
    // For example, END-IF gives 5+14+4-19+9+6 = 19, and a trailing period adds nothing.
    for (unsigned char c : word)
        hash += c >= 'A' && c <= 'Z' ? c - 'A' + 1 : c >= 'a' && c <= 'z' ? c - 'a' + 1 : c == '-' ? -19 : 0;
    return hash;
}

} // namespace

class TestHighlighterCobol : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs one source line with the dump expected when it is scanned on its own from
    // state 0.
    void lines_data()
    {
        Columns();
        Row("comment line", "000100* remark", "seq(000100) ind(*) comment( remark)");
        Row("slash comment line", "000100/ remark", "seq(000100) ind(/) comment( remark)");
        Row("debugging line", "000100D    DISPLAY X.", "seq(000100) ind(D) debug(    DISPLAY X.)");
        // Only an upper-case D marks a debugging line, so this line is scanned as ordinary code.
        Row("lower-case d is an ordinary line", "000100d    DISPLAY X.",
            "seq(000100) ind(d) space(    ) key(DISPLAY) space( ) ident(X.)");
        // A line that ends inside the sequence area gives just the one sequence token.
        Row("short line", "0001", "seq(0001)");
        // The comment text is 65 characters, running from index 7 to 71, and "TAG" at index 72 is
        // split off as the tag.
        Row("comment line stops at the code end", Upto("000100* x", 72) + "TAG",
            "seq(000100) ind(*) comment(" + Upto(" x", 65) + ") tag(TAG)");
        // Twelve characters plus 63 blanks make 75 characters. The blank run crosses the code end
        // as one space token, and the tag token begins only at the first non-blank, XYZ.
        Row("blanks run into the tag area", Upto("000100     A", 75, ' ') + "XYZ",
            "seq(000100) ind( ) space(    ) ident(A) space(" + std::string(63, ' ') + ") tag(XYZ)");
        // A name starting in the first code column is area A kind; the same name further right is
        // an ordinary identifier.
        Row("area A and area B names", "000100 MAIN-PARA.    MAIN-PARA.",
            "seq(000100) ind( ) areaA(MAIN-PARA.) space(    ) ident(MAIN-PARA.)");
        Row("reserved words stay reserved in area A", "000100 PROCEDURE DIVISION.",
            "seq(000100) ind( ) key(PROCEDURE) space( ) key(DIVISION.)");
        // Periods and any letters glued after them stay in the token, and the word is still
        // matched as reserved.
        Row("word takes its points", "000100     END-IF. SECTION.x",
            "seq(000100) ind( ) space(    ) key(END-IF.) space( ) key(SECTION.x)");
        // Matching takes the whole word: COMP-3 is reserved, but COMP-33 is not.
        Row("a digit in the word", "000100     COMP-3 COMP-33 SKIP1",
            "seq(000100) ind( ) space(    ) key(COMP-3) space( ) ident(COMP-33) space( ) preproc(SKIP1)");
        // A final period or a trailing sign is split off the number, an exponent sign stays inside
        // it, and "1+2" gives two numbers with the sign between them.
        Row("numbers", "000100     12. 0001.33E02 .5 9.99- 1E+3 1+2 .x",
            "seq(000100) ind( ) space(    ) number(12) unknown(.) space( ) number(0001.33E02) space( ) number(.5) "
            "space( ) number(9.99) unknown(-) space( ) number(1E+3) space( ) number(1) unknown(+) number(2) space( ) "
            "unknown(.) ident(x)");
        // Text between == delimiters forms one string token, even when it looks like a number.
        Row("pseudo-text", "000100     ==+00001== BY", "seq(000100) ind( ) space(    ) string(==+00001==) space( ) key(BY)");
        Row("single equals", "000100     A = B",
            "seq(000100) ind( ) space(    ) ident(A) space( ) unknown(=) space( ) ident(B)");
        // One letter directly before a quote forms a prefixed literal; letters with no quote after
        // them stay an identifier.
        Row("prefixed literals", "000100     X\"41\" g'AB' XY",
            "seq(000100) ind( ) space(    ) string(X\"41\") space( ) string(g'AB') space( ) ident(XY)");
        // A doubled apostrophe gives two string tokens here, not one literal.
        Row("doubled apostrophes", "000100     'IT''S'", "seq(000100) ind( ) space(    ) string('IT') string('S')");
        // LABEL is a keyword only when some form of RECORD follows it, in any case and after any
        // number of blanks.
        Row("LABEL before RECORD", "000100     LABEL   records",
            "seq(000100) ind( ) space(    ) key(LABEL) space(   ) key(records)");
        Row("LABEL before anything else", "000100     LABEL X",
            "seq(000100) ind( ) space(    ) preproc(LABEL) space( ) ident(X)");
        // Seventeen characters plus 52 blanks put RECORD at index 69. Only REC lies before the
        // code end, so the lookahead does not find RECORD and LABEL stays preproc.
        Row("LABEL with RECORD past the code end", Upto("000100     LABEL ", 69, ' ') + "RECORD",
            "seq(000100) ind( ) space(    ) preproc(LABEL) space(" + std::string(53, ' ') + ") ident(REC) tag(ORD)");
        Row("figurative constants and booleans", "000100     SPACES zeros TRUE false",
            "seq(000100) ind( ) space(    ) string(SPACES) space( ) string(zeros) space( ) bool(TRUE) space( ) bool(false)");
        Row("COPY and its file", "000100     COPY \"A.CPY\".",
            "seq(000100) ind( ) space(    ) preproc(COPY) space( ) string(\"A.CPY\") unknown(.)");
        // The word is looked up as cut at the code end: ADD (indexes 69 to 71) is reserved, and XY
        // is tag.
        Row("a word cut at the code end", Upto("000100     ", 69, ' ') + "ADDXY",
            "seq(000100) ind( ) space(" + std::string(62, ' ') + ") key(ADD) tag(XY)");
        // Columns are characters: two-byte letters in the sequence area and
        // in a comment still put the indicator and the tag area in place.
        Row("non-ASCII sequence area", "\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4* x",
            "seq(\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4) ind(*) comment( x)");
        // 65 two-byte letters fill the columns from 8 to 72, so TAG starts in column 73 even
        // though it sits at byte 137.
        std::string accents;
        for (int i = 0; i < 65; ++i)
            accents += "\xc3\xa9";
        Row("non-ASCII comment up to the code end", "000100*" + accents + "TAG",
            "seq(000100) ind(*) comment(" + accents + ") tag(TAG)");
        // The three-byte euro sign takes one column both as the indicator and as an unknown
        // character.
        Row("non-ASCII unknown and indicator", "000100\xe2\x82\xac    \xe2\x82\xac",
            "seq(000100) ind(\xe2\x82\xac) space(    ) unknown(\xe2\x82\xac)");
    }
    void lines()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, tokens);
        TCobolHighlighter hl;
        QCOMPARE(QByteArray::fromStdString(Scan(hl, kNames, View(line), 0)), tokens);
    }

    // Strings and pseudo-text over lines; "|" separates the lines.
    void continued_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("dump");
        const std::string openAtEnd = Upto("000100     MOVE \"", 72, 'A');
        const std::string closedAtEnd = Upto("000100     MOVE \"", 71, 'A') + "\"";
        const auto row = [](const char *name, const std::string &text, const std::string &dump) {
            QTest::newRow(name) << QByteArray::fromStdString(text) << QByteArray::fromStdString(dump);
        };
        // An open string ends the line in state 1; one closed in the last code column ends it in
        // state 4.
        const std::string openTokens = "seq(000100) ind( ) space(    ) key(MOVE) space( ) string(" + openAtEnd.substr(16) + ") =>1\n";
        const std::string closedTokens = "seq(000100) ind( ) space(    ) key(MOVE) space( ) string(" + closedAtEnd.substr(16) + ") =>4\n";
        // On a continuation line, the blanks before the reopening quote belong to the string
        // token.
        row("open at the code end", openAtEnd + "|000200-    \"REST\" TO X.",
            openTokens + "seq(000200) ind(-) string(    \"REST\") space( ) key(TO) space( ) ident(X.) =>0\n");
        // On any line the first delimiter reopens the string.
        row("open string runs into any line", openAtEnd + "|000200     REST\" X\"",
            openTokens + "seq(000200) ind( ) string(    REST\" X\") =>0\n");
        row("opened at the last character", "000100     \"", "seq(000100) ind( ) space(    ) string(\") =>1\n");
        // The third line is 12 characters plus 61 blanks and a quote. The string covers indexes 7
        // to 71, and the blank and quote at 72 and 73 fall into the tag area.
        row("continuation without a delimiter", openAtEnd + "|000200-    NO QUOTE|" + Upto("000300-    X", 73, ' ') + "\"",
            openTokens + "seq(000200) ind(-) string(    NO QUOTE) =>1\n"
                         "seq(000300) ind(-) string(    X" + std::string(60, ' ') + ") tag( \") =>1\n");
        // After state 4, a line with no continuation indicator starts fresh and ends in state 0.
        row("closed at the code end, then an ordinary line", closedAtEnd + "|000200     DISPLAY X.",
            closedTokens + "seq(000200) ind( ) space(    ) key(DISPLAY) space( ) ident(X.) =>0\n");
        // A continuation that begins with a doubled delimiter carries the closed literal on.
        row("closed at the code end, continued", closedAtEnd + "|000200-    \"\"DEF\" TO X.",
            closedTokens + "seq(000200) ind(-) string(    \"\"DEF\") space( ) key(TO) space( ) ident(X.) =>0\n");
        // A single delimiter instead starts a new literal, so the leading blanks are plain space.
        row("closed at the code end, no doubled delimiter", closedAtEnd + "|000200-    \"DEF\"",
            closedTokens + "seq(000200) ind(-) space(    ) string(\"DEF\") =>0\n");
        row("comment lines keep the state", closedAtEnd + "|000200* note|000300D    X|000400-    \"\"DEF\"",
            closedTokens + "seq(000200) ind(*) comment( note) =>4\nseq(000300) ind(D) debug(    X) =>4\n"
                           "seq(000400) ind(-) string(    \"\"DEF\") =>0\n");
        // Pseudo-text left open ends the line in state 3 and closes on the next line.
        row("pseudo-text over lines", "000100     ==ABC|000200     DEF== X",
            "seq(000100) ind( ) space(    ) string(==ABC) =>3\nseq(000200) ind( ) string(    DEF==) space( ) ident(X) =>0\n");
    }
    void continued()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, dump);
        // One highlighter reads every line, so each line starts from the state the previous line
        // left.
        TCobolHighlighter hl;
        QCOMPARE(QByteArray::fromStdString(ScanLines(hl, kNames, View(text))), QByteArray(dump));
    }

    void columnSettings()
    {
        THighlighterCatalogue catalogue;
        const auto *instance = dynamic_cast<const TCobolHighlighter *>(catalogue.FindInstance("HlCobol"));
        QVERIFY(instance);
        // Columns are counted from 0 here: area A in column 8, area B in column 12, and the code
        // ending in column 72.
        QCOMPARE(instance->AreaAStartPos(), 7);
        QCOMPARE(instance->AreaBStartPos(), 11);
        QCOMPARE(instance->CodeEndPos(), 71);

        TCobolHighlighter hl;
        // Each setter clamps its value to its neighbours. Area A cannot pass area B (50 becomes
        // 11), area B stays between area A and the code end (100 becomes 71, 2 becomes 7), and the
        // code end cannot fall below area A (3 becomes 7).
        hl.SetAreaAStartPos(50);
        QCOMPARE(hl.AreaAStartPos(), 11);
        hl.SetAreaAStartPos(7);
        hl.SetAreaBStartPos(100);
        QCOMPARE(hl.AreaBStartPos(), 71);
        hl.SetAreaBStartPos(2);
        QCOMPARE(hl.AreaBStartPos(), 7);
        hl.SetCodeEndPos(3);
        QCOMPARE(hl.CodeEndPos(), 7);
        // Free format: no sequence area, no indicator, no tag area to speak of.
        hl.SetAreaAStartPos(0);
        hl.SetCodeEndPos(1000);
        // With no indicator column, "*>" is not taken as a comment and scans as two unknown
        // characters.
        QCOMPARE(QByteArray::fromStdString(Scan(hl, kNames, "*> MOVE", 0)),
                 QByteArray("unknown(*) unknown(>) space( ) key(MOVE)"));
    }

    // Every listed word hashes inside the lookup's table and gets its kind.
    void everyWordHashesInsideTheTable()
    {
        using namespace cobolwords;
        // The LABEL list expects preproc, since no RECORD follows the word on these test lines.
        const std::pair<std::string_view, int> lists[] = {
            {kPreprocessor, TCobolHighlighter::tkPreprocessor}, {kFigurative, TCobolHighlighter::tkString},
            {kBooleans, TCobolHighlighter::tkBoolean},          {kLabel, TCobolHighlighter::tkPreprocessor},
            {kReserved, TCobolHighlighter::tkKey}};
        TCobolHighlighter hl;
        int count = 0;
        for (const auto &[list, kind] : lists) {
            for (const std::string &word : ListWords(list)) {
                const int hash = LookupHash(word);
                // A hash outside the table's range would index past its slots, so each word's hash
                // is checked first.
                QVERIFY2(hash >= 0 && hash < TCobolHighlighter::kHashSlots, word.c_str());
                // The word starts at index 11, area B, so the area A kind cannot apply to it.
                const std::string line = "000100     " + word;
                hl.StartLine(line, 0);
                // Steps past the sequence, indicator and blank tokens to the token that starts at
                // the word.
                while (hl.TokenStart() < 11)
                    hl.NextToken();
                QVERIFY2(hl.TokenKind() == kind, word.c_str());
                ++count;
            }
        }
        // The total across all lists, so any added or dropped word changes it.
        QCOMPARE(count, 597);
    }
};

QTEST_GUILESS_MAIN(TestHighlighterCobol)
#include "tst_highlighter_cobol.moc"

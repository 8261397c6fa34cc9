// Ruby and Tcl/Tk share one lexer; the cases show where they part.
#include "highlighters/HighlighterCatalogue.h"
#include "highlighters/HighlighterRuby.h"

#include "TokenTable.h"

using namespace tarvel;
using namespace tokentable;

namespace {

// Kind spellings for both highlighters; key2 is the kind given to words set with
// SetSecondKeyWords.
const KindNames kNames = {"comment", "ident", "key", "eol", "number", "key2", "space", "string", "symbol", "unknown"};

} // namespace

class TestHighlighterRuby : public QObject {
    Q_OBJECT
private slots:
    void ruby_data()
    {
        Columns();
        // Reserved words match in any letter case; to_i and ARGV aren't listed.
        Row("words in any case", "def DEF Def to_i ARGV", "key(def) space( ) key(DEF) space( ) key(Def) space( ) ident(to_i) space( ) ident(ARGV)");
        Row("slash is a symbol", "a/b", "ident(a) symbol(/) ident(b)");
        // The opening brackets, ; and < are symbols, but ), } and = are unknown.
        Row("symbols and unknowns", "(;{<)=}", "symbol(() symbol(;) symbol({) symbol(<) unknown()) unknown(=) unknown(})");
        Row("apostrophe string", "'text' x", "string('text') space( ) ident(x)");
        // No escapes: the string closes at the quote after the backslash, and the last quote opens
        // a string that ends with the line.
        Row("no escapes", "\"a\\\"b\"", "string(\"a\\\") ident(b) string(\")");
        // Three quotes open one string that closes at the next quote, while two quotes in a row
        // make an empty string.
        Row("doubled opener is skipped", "\"\"\"a\" \"\" x", "string(\"\"\"a\") space( ) string(\"\") space( ) ident(x)");
        Row("strings end with the line", "'abc", "string('abc)");
        // A point and an exponent stay in a number, as does a trailing point in 12., but two
        // points stop it and each point is unknown.
        Row("numbers", "1.5e3 1..5 12.", "number(1.5e3) space( ) number(1) unknown(.) unknown(.) number(5) space( ) number(12.)");
        // The comment stops before the line-break bytes, which form a space token.
        Row("comment to the line end", "x # note\r\n", "ident(x) space( ) comment(# note) space(\r\n)");
        // Each UTF-8 sequence, two or three bytes long, and the lone 0xFF byte is one unknown
        // token.
        Row("non-ASCII, one token a character", "\xd0\xb6\xe2\x82\xac\xff", "unknown(\xd0\xb6) unknown(\xe2\x82\xac) unknown(\xff)");
    }
    void ruby()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, tokens);
        TRubyHighlighter hl;
        QCOMPARE(QByteArray::fromStdString(Scan(hl, kNames, View(line), 0)), tokens);
    }

    void tcl_data()
    {
        Columns();
        // Default words match in any case but only whole, so putsx is an identifier.
        Row("class default words", "puts PUTS tk_messageBox putsx", "key(puts) space( ) key(PUTS) space( ) key(tk_messageBox) space( ) ident(putsx)");
        // A slash not followed by a star starts a comment running to the line end.
        Row("any slash starts a comment", "expr 4/2", "key(expr) space( ) number(4) comment(/2)");
        Row("hash comment, or a symbol before a star", "#c /*x #*", "comment(#c /*x #*)");
        // Before a star, / and # are each a symbol and the star unknown, so neither starts a
        // comment; after a # comment has begun they are text.
        Row("symbol before a star", "/*x #*", "symbol(/) unknown(*) ident(x) space( ) symbol(#) unknown(*)");
        // Apostrophes don't quote here and < isn't a symbol, unlike Ruby.
        Row("apostrophe and less-than are unknown", "'a' <", "unknown(') ident(a) unknown(') space( ) unknown(<)");
        Row("quote after a backslash goes on", "\"a\\\"b\" c", "string(\"a\\\"b\") space( ) ident(c)");
        // A quote after a doubled backslash still doesn't close, so the string runs on to the last
        // quote.
        Row("even after a doubled backslash", "\"a\\\\\"b\"", "string(\"a\\\\\"b\")");
    }
    void tcl()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, tokens);
        TTclTkHighlighter hl;
        QCOMPARE(QByteArray::fromStdString(Scan(hl, kNames, View(line), 0)), tokens);
    }

    void everyRubyWordIsReserved()
    {
        TRubyHighlighter hl;
        // Each reserved word, scanned as a line of its own, must come back as a key token and pass
        // IsKeyword.
        for (const std::string &w : ListWords(TRubyHighlighter::kReservedWords)) {
            hl.StartLine(w, 0);
            QVERIFY2(hl.TokenKind() == TRubyHighlighter::tkKey, w.c_str());
            QVERIFY(hl.IsKeyword(w));
        }
        QVERIFY(!hl.IsKeyword("to_i"));
        // The class default Tcl/Tk list holds 147 words.
        QCOMPARE(ListWords(TTclTkHighlighter::kDefaultKeyWords).size(), std::size_t(147));
    }

    // The lists are in byte order of their upper-cased words, the order the
    // byte-wise search needs: '_' and digits sort apart from letters.
    void secondWordsAnyCase()
    {
        TRubyHighlighter hl;
        hl.SetSecondKeyWords({"a_b", "ab", "a1", "A2", "def"});
        // Upper-cased and sorted by byte: digits come before letters and '_' after them, so A1 and
        // A2 precede AB, which precedes A_B.
        QCOMPARE(hl.SecondKeyWords(), (std::vector<std::string>{"A1", "A2", "AB", "A_B", "DEF"}));
        // Matching ignores case; def, also reserved, shows as key, not key2, and a3 is in neither
        // list.
        QCOMPARE(QByteArray::fromStdString(Scan(hl, kNames, "A_B a1 Ab def a3", 0)),
                 QByteArray("key2(A_B) space( ) key2(a1) space( ) key2(Ab) space( ) key(def) space( ) ident(a3)"));
        QVERIFY(hl.IsKeyword("a_B"));
        // Long words share one length in the quick test before the lookup.
        const std::string longWord(40, 'w');
        hl.SetSecondKeyWords({longWord});
        // The 35-byte word differs only in length and letter case, and still doesn't match.
        QCOMPARE(QByteArray::fromStdString(Scan(hl, kNames, longWord + " " + std::string(35, 'W'), 0)),
                 QByteArray::fromStdString("key2(" + longWord + ") space( ) ident(" + std::string(35, 'W') + ")"));
    }

    // A word is looked up the same wherever it stands: alone in a line
    // shorter than eight bytes, at the end of a longer line, or with more
    // of the line after it; up to eight bytes and beyond.
    void wordsAnywhere_data()
    {
        QTest::addColumn<QByteArray>("word");
        QTest::addColumn<QByteArray>("kind");
        // Each word with the kind it must get against the list set below: case is ignored,
        // prefixes and longer words miss, reserved words win, and x doesn't match the entry x-y.
        const char *cases[][2] = {
            {"A", "key2"},          {"ab_9", "key2"},      {"AB_9", "key2"},     {"ab_", "ident"},
            {"ab_90", "ident"},     {"eightchr", "key2"},  {"EIGHTCHR", "key2"}, {"eightch", "ident"},
            {"eightchrs", "ident"}, {"NineChars", "key2"}, {"ninechar", "ident"}, {"ninecharss", "ident"},
            {"def", "key"},         {"_", "key2"},         {"Z9", "key2"},       {"z", "ident"},
            {"end", "key"},         {"REQUIRE", "key"},    {"required", "ident"}, {"x", "ident"},
        };
        for (const auto &c : cases)
            QTest::newRow(c[0]) << QByteArray(c[0]) << QByteArray(c[1]);
    }
    void wordsAnywhere()
    {
        QFETCH(QByteArray, word);
        QFETCH(QByteArray, kind);
        TRubyHighlighter hl;
        // "def" is also a reserved word, and the first list wins; an entry
        // with any other byte matches no word.
        hl.SetSecondKeyWords({"a", "ab_9", "EightChr", "ninechars", "def", "_", "z9", "x-y", "\xc3\xa9"});
        const std::string w = word.toStdString();
        const std::string token = kind.toStdString() + "(" + w + ")";
        // Twelve blanks make the third line longer than eight bytes for every word here.
        const std::string pad(12, ' ');
        const std::pair<std::string, std::string> lines[] = {
            {w, token},
            {"; " + w, "symbol(;) space( ) " + token},
            {w + pad + ";", token + " space(" + pad + ") symbol(;)"},
        };
        for (const auto &[line, tokens] : lines)
            QCOMPARE(Scan(hl, kNames, line, 0), tokens);
        // Scanning those two entries' own text shows the split: x-y is two words around an unknown
        // hyphen, and the two-byte sequence is an unknown token.
        QCOMPARE(Scan(hl, kNames, "x-y \xc3\xa9", 0), std::string("ident(x) unknown(-) ident(y) space( ) unknown(\xc3\xa9)"));
    }

    // The program's Tcl/Tk instance reserves no word, and its second list
    // starts empty; Ruby's instance has no second reserved words.
    void instancesReserveNoSecondWords()
    {
        THighlighterCatalogue catalogue;
        // dynamic_cast yields null if the named instance is missing or of another class, which the
        // QVERIFY below catches.
        auto *tcl = dynamic_cast<TTclTkHighlighter *>(catalogue.FindInstance("HlTclTk"));
        auto *ruby = dynamic_cast<TRubyHighlighter *>(catalogue.FindInstance("HlRuby"));
        QVERIFY(tcl && ruby);
        // The program's Tcl/Tk instance holds one empty word in place of the class default list,
        // and the empty string is no keyword.
        QCOMPARE(tcl->KeyWords(), std::vector<std::string>{""});
        QVERIFY(tcl->SecondKeyWords().empty() && ruby->SecondKeyWords().empty());
        // So puts, a default word of the class, is an identifier here.
        QCOMPARE(QByteArray::fromStdString(Scan(*tcl, kNames, "if puts", 0)), QByteArray("ident(if) space( ) ident(puts)"));
        QVERIFY(!tcl->IsKeyword("") && !tcl->IsKeyword("if"));
        // Neither key kind has an attribute on this instance, and Ruby's instance has none for the
        // second-key kind.
        QVERIFY(!tcl->KindAttribute(TTclTkHighlighter::tkKey) && !tcl->KindAttribute(TTclTkHighlighter::tkSecondKey));
        QVERIFY(!ruby->KindAttribute(TRubyHighlighter::tkSecondKey));

        // Setting a second list makes its word match in any case and gives the second-key kind an
        // attribute.
        tcl->SetSecondKeyWords({"Puts"});
        QCOMPARE(QByteArray::fromStdString(Scan(*tcl, kNames, "PUTS puts", 0)), QByteArray("key2(PUTS) space( ) key2(puts)"));
        QVERIFY(tcl->KindAttribute(TTclTkHighlighter::tkSecondKey));
    }

    void defaultsDiffer()
    {
        TRubyHighlighter ruby;
        TTclTkHighlighter tcl;
        // Ruby has no default symbol attribute, while Tcl/Tk returns its own SymbolAttri.
        QVERIFY(!ruby.DefaultAttribute(dakSymbol));
        QCOMPARE(tcl.DefaultAttribute(dakSymbol), tcl.SymbolAttri);
        QCOMPARE(ruby.DefaultFilter(), std::string("Ruby Files (*.rb;*.rbw)|*.rb;*.rbw"));
        QCOMPARE(tcl.DefaultFilter(), std::string("Tcl/Tk Files (*.tcl)|*.tcl"));
        QVERIFY(!ruby.FilterIsCustom());
        // No line state, whatever the consumer hands in.
        for (TCustomHighlighter *hl : {static_cast<TCustomHighlighter *>(&ruby), static_cast<TCustomHighlighter *>(&tcl)}) {
            // Even with 5 handed in and a string left open at the line end, LineState reads 0
            // afterwards.
            hl->SetLineState(5);
            hl->StartLine("\"open", 0);
            hl->SkipToLineEnd();
            QCOMPARE(hl->LineState(), TLineState(0));
        }
    }
};

QTEST_GUILESS_MAIN(TestHighlighterRuby)
#include "tst_highlighter_ruby.moc"

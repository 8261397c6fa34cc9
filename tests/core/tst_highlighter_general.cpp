/*
 * Tests for the general highlighter and the "HlText" catalogue instance. Dump scans a line from a
 * given state, checks that tokens follow each other with no gap, and prints each token's kind and
 * text plus the final state. Other tests cover the comment styles and the states they carry,
 * preprocessor detection, keyword storage and lookup, string delimiters, change notification with
 * loading suppressed, identifier and word-break sets, and the attribute list.
 */
#include "highlighters/HighlighterCatalogue.h"
#include "highlighters/HighlighterGeneral.h"
#include "highlighters/NamedColours.h"

#include <QtTest>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>


using namespace tarvel;
using G = TGeneralHighlighter;

namespace {

const char *KindName(int kind)
{
    // Short kind names indexed by token kind; any kind outside 0 to 9 prints "?".
    static const char *const names[] = {"c", "id", "key", "end", "num", "pre", "sp", "str", "sym", "unk"};
    return kind >= 0 && kind < 10 ? names[kind] : "?";
}

// "kind[text] kind[text] ... /state", one line scanned from the given state.
std::string Dump(TCustomHighlighter &hl, std::string_view line, TLineState state = G::rsNormal)
{
    // The state is set before StartLine because StartLine already cuts the first token from it.
    hl.SetLineState(state);
    hl.StartLine(line, 0);
    std::string out;
    std::size_t expectStart = 0;
    while (!hl.AtLineEnd()) {
        // Each token must start where the last one ended. A gap returns a message naming the
        // expected offset in place of the dump.
        if (hl.TokenStart() != expectStart)
            return "gap at " + std::to_string(expectStart);
        const std::string text = hl.TokenText();
        expectStart += text.size();
        if (!out.empty())
            out += ' ';
        out += KindName(hl.TokenKind());
        out += '[' + text + ']';
        hl.NextToken();
    }
    // An empty line prints only "/" and the state.
    out += (out.empty() ? "/" : " /") + std::to_string(hl.LineState());
    return out;
}

// Collects the sender of each change callback, with context pointing at this Recorder.
struct Recorder {
    std::vector<TPersistent *> senders;
    static void Callback(void *context, TPersistent *sender)
    {
        static_cast<Recorder *>(context)->senders.push_back(sender);
    }
};

} // namespace

class TestHighlighterGeneral : public QObject {
    Q_OBJECT
private slots:
    void plainTextInstance_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("tokens");
        auto row = [](const char *name, const char *line, const char *tokens) {
            QTest::newRow(name) << QString::fromUtf8(line) << QString::fromUtf8(tokens);
        };
        row("words and string", "He said \"hi\"", "id[He] sp[ ] id[said] sp[ ] str[\"hi\"] /4");
        // In the text instance the apostrophe is unknown, so it does not open a string.
        row("apostrophe is a symbol", "it's", "id[it] unk['] id[s] /4");
        // '#' is a string token with or without digits after it.
        row("char code", "#42 # #", "str[#42] sp[ ] str[#] sp[ ] str[#] /4");
        // "$fg" stops after the hex digit f, leaving g as an identifier.
        row("hex", "$FF $ $fg", "num[$FF] sp[ ] num[$] sp[ ] num[$f] id[g] /4");
        row("float", "3.14 1.5e10", "num[3.14] sp[ ] num[1.5e10] /4");
        // Only a lower-case x extends the number, so "12X" splits.
        row("hex with x", "0x1F 12x 12X", "num[0x1F] sp[ ] num[12x] sp[ ] num[12] id[X] /4");
        row("range stops number", "1..5", "num[1] unk[.] unk[.] num[5] /4");
        // Three opening quotes start one string that ends at the next quote.
        row("triple delimiter", "\"\"\"abc\"", "str[\"\"\"abc\"] /4");
        row("doubled delimiter", "\"a\"\"b\"", "str[\"a\"] str[\"b\"] /4");
        row("empty string", "\"\"", "str[\"\"] /4");
        row("three delimiters alone", "\"\"\"", "str[\"\"\"] /4");
        row("unclosed string", "x \"open", "id[x] sp[ ] str[\"open] /4");
        // The text instance has no comments: '{' and '(' are symbols, while '}' and ')' are
        // unknown.
        row("no comments", "a/b;c{d}(e)//", "id[a] sym[/] id[b] sym[;] id[c] sym[{] id[d] unk[}] sym[(] id[e] unk[)] sym[/] sym[/] /4");
        row("no preprocessor", "#include", "str[#] id[include] /4");
        // Control characters join blanks in one space run.
        row("whitespace run", "\t \x01\x0b\x1fx", "sp[\t \x01\x0b\x1f] id[x] /4");
        // Each line-break form (CR LF, CR, LF) is its own space token.
        row("line breaks", "a\r\nb\rc\nd", "id[a] sp[\r\n] id[b] sp[\r] id[c] sp[\n] id[d] /4");
        row("underscore word", "_a1 9_", "id[_a1] sp[ ] num[9] id[_] /4");
        // Non-ASCII letters are not word characters. Each UTF-8 character is one unknown token and
        // splits the word around it.
        row("latin letter splits word", "café au", "id[caf] unk[é] sp[ ] id[au] /4");
        row("letter inside word", "naïve", "id[na] unk[ï] id[ve] /4");
        row("cyrillic one token per char", "Юг", "unk[Ю] unk[г] /4");
        row("euro then digit", "€5", "unk[€] num[5] /4");
        row("malformed byte", "\xC3(", "unk[\xC3] sym[(] /4");
        // Bytes of a truncated UTF-8 sequence become separate unknown tokens.
        row("truncated sequence", "a\xE2\x82", "id[a] unk[\xE2] unk[\x82] /4");
    }
    void plainTextInstance()
    {
        QFETCH(QString, line);
        QFETCH(QString, tokens);
        THighlighterCatalogue catalogue;
        TCustomHighlighter &hl = *catalogue.FindInstance("HlText");
        const std::string text = line.toStdString();
        QCOMPARE(QString::fromStdString(Dump(hl, text)), tokens);
    }

    void lineEndAndNul()
    {
        G hl;
        hl.SetLineState(G::rsPasComment);
        // An empty line is at its end at once and keeps the incoming comment state; NextToken
        // there leaves it at the end.
        hl.StartLine("", 0);
        QVERIFY(hl.AtLineEnd());
        QCOMPARE(hl.TokenText(), std::string());
        QCOMPARE(hl.LineState(), TLineState(G::rsPasComment));
        hl.NextToken();
        QVERIFY(hl.AtLineEnd());

        // A NUL ends the line: only "ab" is scanned, and extra NextToken calls leave TokenStart at
        // 2.
        const std::string withNul("ab\0cd", 5);
        QCOMPARE(Dump(hl, withNul), std::string("id[ab] /4"));
        hl.StartLine(withNul, 0);
        hl.NextToken();
        hl.NextToken();
        hl.NextToken();
        QVERIFY(hl.AtLineEnd());
        QCOMPARE(hl.TokenStart(), std::size_t(2));
    }

    void comments_data()
    {
        QTest::addColumn<uint>("styles");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("tokens");
        auto row = [](const char *name, unsigned styles, int state, const char *line, const char *tokens) {
            QTest::newRow(name) << uint(styles) << state << QString::fromUtf8(line) << QString::fromUtf8(tokens);
        };
        // From the rows, 4 is the normal state and open comments leave 1 (ANSI), 2 (Pascal) or 3
        // (C).
        row("ansi closed", csAnsiStyle, 4, "(* a *) b", "c[(* a *)] sp[ ] id[b] /4");
        row("ansi open", csAnsiStyle, 4, "x (* a", "id[x] sp[ ] c[(* a] /1");
        // The star of "(*" cannot also close it, so "(*)" stays open.
        row("ansi (*) does not close", csAnsiStyle, 4, "(*)", "c[(*)] /1");
        row("ansi continues", csAnsiStyle, 1, "a *) b", "c[a *)] sp[ ] id[b] /4");
        row("ansi stays open", csAnsiStyle, 1, "still", "c[still] /1");
        // "(." is a symbol only when ANSI comments are on; otherwise it is '(' followed by an
        // unknown point.
        row("ansi (. symbol", csAnsiStyle, 4, "(.x", "sym[(.] id[x] /4");
        row("(. without ansi", 0, 4, "(.x", "sym[(] unk[.] id[x] /4");
        row("pascal open", csPasStyle, 4, "a { b", "id[a] sp[ ] c[{ b] /2");
        row("pascal continues", csPasStyle, 2, "b } c", "c[b }] sp[ ] id[c] /4");
        row("pascal empty line keeps state", csPasStyle, 2, "", "/2");
        row("c closed", csCStyle, 4, "/* x */y", "c[/* x */] id[y] /4");
        row("c /*/ stays open", csCStyle, 4, "/*/", "c[/*/] /3");
        row("c continues", csCStyle, 3, "*/", "c[*/] /4");
        // In C-comment state "*)" does not close, even with ANSI style also on.
        row("c does not close on *)", csCStyle | csAnsiStyle, 3, "*) x", "c[*) x] /3");
        row("cpp line", csCPPStyle, 4, "a // b */", "id[a] sp[ ] c[// b */] /4");
        row("cpp off leaves slashes", csCStyle, 4, "//", "sym[/] sym[/] /4");
        row("asm", csAsmStyle, 4, "mov ; x", "id[mov] sp[ ] c[; x] /4");
        row("bas", csBasStyle, 4, ";x", "c[;x] /4");
        // A line break inside a comment is cut as space, and the comment continues after it.
        row("comment breaks at line break", csPasStyle, 2, "a\nb", "c[a] sp[\n] c[b] /2");
    }
    void comments()
    {
        QFETCH(uint, styles);
        QFETCH(int, state);
        QFETCH(QString, line);
        QFETCH(QString, tokens);
        G hl;
        hl.SetComments(styles);
        QCOMPARE(QString::fromStdString(Dump(hl, line.toStdString(), state)), tokens);
    }

    void multiLineComment()
    {
        G hl;
        hl.SetComments(csPasStyle);
        const char *lines[] = {"x { start", "middle", "end } y"};
        hl.ResetLineState();
        std::vector<TLineState> states;
        for (const char *l : lines) {
            hl.StartLine(l, 0);
            hl.SkipToLineEnd();
            states.push_back(hl.LineState());
            // Each line's end state is fed into the next line, as an editor would do.
            hl.SetLineState(states.back());
        }
        QCOMPARE(states, (std::vector<TLineState>{2, 2, 4}));
    }

    void preprocessor()
    {
        G hl;
        hl.SetDetectPreprocessor(true);
        // The directive is found after leading blanks. At the line end TokenAttribute is null.
        QCOMPARE(Dump(hl, "  #include <x>"), std::string("sp[  ] pre[#include <x>] /4"));
        QCOMPARE(hl.TokenAttribute(), nullptr);
        hl.StartLine("#if", 0);
        QCOMPARE(hl.TokenAttribute(), hl.PreprocessorAttri);
    }

    void keywords()
    {
        G hl;
        // Stored keywords are upper-cased with duplicates dropped, and "ß" folds to "SS". Lookup
        // is case-insensitive on the same folding.
        hl.SetKeyWords({"begin", "End", "begin", "straße"});
        QCOMPARE(hl.KeyWords(), (std::vector<std::string>{"BEGIN", "END", "STRASSE"}));
        QCOMPARE(Dump(hl, "BEGIN Begin end ender"), std::string("key[BEGIN] sp[ ] key[Begin] sp[ ] key[end] sp[ ] id[ender] /4"));
        QVERIFY(hl.IsKeyword("bEgIn"));
        QVERIFY(hl.IsKeyword("Straße"));
        QVERIFY(!hl.IsKeyword("beg"));
        QVERIFY(!hl.IsKeyword(""));
        hl.StartLine("end", 0);
        QCOMPARE(hl.TokenAttribute(), hl.KeyAttri);
        // Setting an empty list removes every keyword.
        hl.SetKeyWords({});
        QVERIFY(!hl.IsKeyword("end"));
    }

    void stringDelimiter()
    {
        G hl;
        // By default only the apostrophe delimits strings, so double quotes are unknown.
        QCOMPARE(Dump(hl, "'a' \"b\""), std::string("str['a'] sp[ ] unk[\"] id[b] unk[\"] /4"));
        hl.SetStringDelim(sdDoubleQuote);
        QCOMPARE(Dump(hl, "'a' \"b\""), std::string("unk['] id[a] unk['] sp[ ] str[\"b\"] /4"));
        hl.SetStringDelim(sdSingleQuote);
        QCOMPARE(Dump(hl, "'''x'"), std::string("str['''x'] /4"));
    }

    // Settings that change how text is cut must make the editor rescan (sender
    // is the highlighter); the others only repaint; equal values stay quiet.
    void notifications()
    {
        G hl;
        Recorder rec;
        hl.AddChangeListener(&Recorder::Callback, &rec);
        hl.SetComments(csCStyle);
        hl.SetComments(csCStyle);
        hl.SetDetectPreprocessor(true);
        hl.SetDetectPreprocessor(true);
        hl.SetStringDelim(sdDoubleQuote);
        hl.SetStringDelim(sdDoubleQuote);
        // Comment, preprocessor and delimiter changes each notify once with the highlighter as
        // sender, and repeating an equal value sends nothing.
        QCOMPARE(rec.senders, (std::vector<TPersistent *>{&hl, &hl, &hl}));
        rec.senders.clear();
        hl.SetKeyWords({"a"});
        hl.SetIdentifierChars("abc");
        // The keyword and identifier-set changes together leave exactly one callback, with a null
        // sender.
        QCOMPARE(rec.senders, (std::vector<TPersistent *>{nullptr}));
        rec.senders.clear();
        hl.BeginLoading();
        hl.SetComments(0);
        hl.SetKeyWords({});
        // While loading no callbacks fire, and EndLoading then sends exactly one.
        QVERIFY(rec.senders.empty());
        hl.EndLoading();
        QCOMPARE(rec.senders.size(), std::size_t(1));
        hl.RemoveChangeListener(&Recorder::Callback, &rec);
    }

    void identifierChars()
    {
        G hl;
        // By default every byte from '!' to 255 is an identifier character.
        TCharSet all = TCharSet::Range('!', 255);
        QVERIFY(hl.IdentifierCharacters() == all);
        QVERIFY(hl.IdentifierChars().starts_with("!\"#$%"));
        QVERIFY(hl.IdentifierChars().find("\u20AC") != std::string::npos);

        QVERIFY(hl.WordBreakCharacters().Contains('-'));
        hl.SetIdentifierChars("a-b");
        // The stored string comes back sorted with '-' first, and '-' leaves the word-break set.
        QCOMPARE(hl.IdentifierChars(), std::string("-ab"));
        QVERIFY(!hl.WordBreakCharacters().Contains('-'));
        QVERIFY(hl.WordBreakCharacters().Contains('.'));
        QVERIFY(!hl.IdentifierCharacters().Contains(0xC3));
        // Words for the lexer stay ASCII letters, digits and underscore.
        QCOMPARE(Dump(hl, "a-b"), std::string("id[a] unk[-] id[b] /4"));

        THighlighterCatalogue catalogue;
        auto &text = static_cast<G &>(*catalogue.FindInstance("HlText"));
        // The text instance lists ASCII word characters and '@' plus a few symbols stored as
        // UTF-8.
        QCOMPARE(text.IdentifierChars(),
                 std::string("0123456789@ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz"
                             "\u00A9\u00AE\u2022\u2026\u20AC\u2122"));
        const TCharSet set = text.IdentifierCharacters();
        QVERIFY(set.Contains('@') && set.Contains('_') && !set.Contains('!') && !set.Contains('-'));
        // High bytes such as 0x80, 0xD0 and 0xFF are in the set, so multibyte characters count as
        // identifier bytes.
        QVERIFY(set.Contains(0x80) && set.Contains(0xD0) && set.Contains(0xFF));
    }

    void attributesAndIdentity()
    {
        G hl;
        QCOMPARE(hl.LanguageName(), std::string("General"));
        QVERIFY(hl.DefaultFilter().empty());
        QVERIFY(hl.SampleSource().empty());
        std::vector<std::string> names;
        for (int i = 0; i < hl.AttributeCount(); ++i)
            names.push_back(hl.AttributeAt(i)->Name());
        QCOMPARE(names, (std::vector<std::string>{"Comment", "Identifier", "Number", "Preprocessor", "Reserved Word",
                                                  "Space", "String", "Symbol"}));
        QCOMPARE(hl.CommentAttri->Style(), int(fsItalic));
        QCOMPARE(hl.KeyAttri->Style(), int(fsBold));
        QCOMPARE(hl.KeyAttri->StyleDefault(), int(fsBold));
        QCOMPARE(hl.StringAttri->Foreground(), clNone);
        const THighlighterAttributes *expected[] = {hl.CommentAttri, hl.IdentifierAttri, hl.KeyAttri,
                                                    hl.StringAttri, hl.SpaceAttri, hl.SymbolAttri};
        // Kinds 0 to 5 map to these attributes in this order; any other kind gives null.
        for (int k = 0; k < 6; ++k)
            QCOMPARE(hl.DefaultAttribute(k), expected[k]);
        QCOMPARE(hl.DefaultAttribute(6), nullptr);
        QCOMPARE(hl.DefaultAttribute(-1), nullptr);

        // ')' is an unknown kind yet is painted with the symbol attribute.
        hl.StartLine(")", 0);
        QCOMPARE(hl.TokenKind(), int(G::tkUnknown));
        QCOMPARE(hl.TokenAttribute(), hl.SymbolAttri);
    }
};

QTEST_GUILESS_MAIN(TestHighlighterGeneral)
#include "tst_highlighter_general.moc"

/*
 * Drives the Object Pascal highlighter through its line-scanning protocol and checks its metadata,
 * attributes, token stream, carried line state, version-gated keywords and change notifications.
 * Most tests render tokens with Dump, which sets a start state, feeds each line to StartLine,
 * walks the tokens with AtLineEnd, TokenKind, TokenView and NextToken, and appends the state the
 * line leaves, so one expected string covers both tokens and state. Dump never resets between
 * lines, so each line starts in the state the previous one left; this is how multi-line comments,
 * asm blocks and property or exports clauses are checked. The settings and protocol tests call the
 * highlighter directly.
 */
#include "highlighters/HighlighterPas.h"

#include <QtTest>

#include <atomic>
#include <cstdlib>
#include <new>
#include <set>
#include <string>
#include <vector>


using namespace tarvel;
using Pas = TPasHighlighter;

namespace {

// The labels are positional: the array index is the kind number that TokenKind reports, so the
// expected strings depend on this order.
const char *KindName(int kind)
{
    static const char *const names[] = {"asm", "com", "id", "key", "eol", "num", "sp",
                                        "str", "sym", "unk", "flt", "hex", "dir", "chr"};
    // 14 is the array length; negative or larger kinds print '?' and never index the array.
    return kind >= 0 && kind < 14 ? names[kind] : "?";
}

// Scans lines starting from `state` and renders every token as kind[text],
// each line's tokens followed by "| <state>".
std::string Dump(Pas &hl, const std::vector<std::string> &lines, TLineState state = Pas::rsNeutral)
{
    std::string out;
    // The start state is set only once; every later line begins from whatever state the line
    // before it left.
    hl.SetLineState(state);
    for (const std::string &line : lines) {
        hl.StartLine(line, 0);
        while (!hl.AtLineEnd()) {
            out += KindName(hl.TokenKind());
            out += '[';
            out += hl.TokenView();
            out += "] ";
            hl.NextToken();
        }
        // The state is read after the last token, so it is the state this line hands on to the
        // next.
        out += "| " + std::to_string(hl.LineState());
        out += '\n';
    }
    // Drops the final newline so a dump ends with the last state; with no lines at all the string
    // stays empty.
    if (!out.empty())
        out.pop_back();
    return out;
}

// Single-line overload; with the default rsNeutral start it is what the tokens_data rows compare
// against.
std::string Dump(Pas &hl, const std::string &line, TLineState state = Pas::rsNeutral)
{
    return Dump(hl, std::vector<std::string>{line}, state);
}

// Records the sender of each change notification so settings can count them and check who sent
// them; the context given at registration must point at a Sender that is still alive.
struct Sender {
    std::vector<TPersistent *> senders;
    static void Callback(void *context, TPersistent *sender)
    {
        static_cast<Sender *>(context)->senders.push_back(sender);
    }
};

} // namespace

// Registers std::string with Qt's meta-type system so it can be a QTest data column and be read
// back with QFETCH.
Q_DECLARE_METATYPE(std::string)

class TestHighlighterPas : public QObject {
    Q_OBJECT
private slots:
    void identity()
    {
        Pas hl;
        QCOMPARE(hl.LanguageName(), std::string("Object Pascal"));
        QCOMPARE(hl.DefaultFilter(),
                 std::string("Pascal Files (*.pas;*.pp;*.dpr;*.dpk;*.inc)|*.pas;*.pp;*.dpr;*.dpk;*.inc"));
        // Until SetDefaultFilter is called the filter counts as the built-in one; after it,
        // FilterIsCustom reports true.
        QVERIFY(!hl.FilterIsCustom());
        hl.SetDefaultFilter("Pascal|*.pas");
        QVERIFY(hl.FilterIsCustom());
        QCOMPARE(hl.Capabilities(), hcUserSettings | hcRegistry);
        QCOMPARE(hl.DelphiVersion(), dvDelphi2005);
        QVERIFY(hl.PackageSource());
        QCOMPARE(hl.LineState(), TLineState(Pas::rsNeutral));
    }

    void attributes()
    {
        Pas hl;
        std::vector<std::string> names;
        for (int i = 0; i < hl.AttributeCount(); ++i)
            names.push_back(hl.AttributeAt(i)->Name());
        // AttributeAt is expected to return the twelve attributes in alphabetical order of their
        // names.
        const std::vector<std::string> sorted = {"Assembler", "Character", "Comment",   "Float",
                                                 "Hexadecimal", "Identifier", "Number", "Preprocessor",
                                                 "Reserved Word", "Space",   "String",  "Symbol"};
        QCOMPARE(names, sorted);
        QCOMPARE(hl.CommentAttri->StyleDefault(), TFontStyles(fsItalic));
        QCOMPARE(hl.DirectiveAttri->StyleDefault(), TFontStyles(fsItalic));
        QCOMPARE(hl.KeyAttri->StyleDefault(), TFontStyles(fsBold));
        // Unlike the comment, directive and keyword attributes, StringAttri carries no style at
        // all.
        QCOMPARE(hl.StringAttri->Style(), TFontStyles(0));
        // No attribute comes with a foreground or background colour of its own.
        for (int i = 0; i < hl.AttributeCount(); ++i) {
            QCOMPARE(hl.AttributeAt(i)->Foreground(), clNone);
            QCOMPARE(hl.AttributeAt(i)->Background(), clNone);
        }

        QCOMPARE(hl.DefaultAttribute(dakComment), hl.CommentAttri);
        QCOMPARE(hl.DefaultAttribute(dakIdentifier), hl.IdentifierAttri);
        QCOMPARE(hl.DefaultAttribute(dakKeyword), hl.KeyAttri);
        QCOMPARE(hl.DefaultAttribute(dakString), hl.StringAttri);
        QCOMPARE(hl.DefaultAttribute(dakWhitespace), hl.SpaceAttri);
        QCOMPARE(hl.DefaultAttribute(dakSymbol), hl.SymbolAttri);
        // Kind values outside those handled, such as 6 or -1, yield nullptr rather than a fallback
        // attribute.
        QCOMPARE(hl.DefaultAttribute(6), nullptr);
        QCOMPARE(hl.DefaultAttribute(-1), nullptr);

        const TCharSet ident = hl.IdentifierCharacters();
        // Checks both ends of each ASCII range plus underscore, and that bytes of 0x80 and above
        // are in the set, even though the scanner splits non-ASCII bytes out as unknown tokens.
        for (unsigned char c : std::string("09AZaz_\xC3\xA9\x80"))
            QVERIFY(ident.Contains(c));
        // Space, dot, dollar, hash, quote and brace begin other tokens, so none of them may be an
        // identifier character.
        for (unsigned char c : std::string(" .$#'{"))
            QVERIFY(!ident.Contains(c));
    }

    // Tokens of single lines in the neutral state.
    void tokens_data()
    {
        QTest::addColumn<std::string>("line");
        QTest::addColumn<std::string>("expected");
        // Each row is one line scanned from rsNeutral and the full Dump text expected, ending with
        // the state the line leaves.
        auto row = [](const char *name, std::string line, std::string expected) {
            QTest::newRow(name) << line << expected;
        };
        row("ansi comment", "(* a *)x", "com[(* a *)] id[x] | 10");
        row("ansi comment open", "a (* b", "id[a] sp[ ] com[(* b] | 1");
        row("ansi opener at end", "(*", "com[(*] | 1");
        // The opener's star cannot also close the comment, so '(*)' opens a comment that runs to
        // the end of the line.
        row("(*) stays open", "(*) x", "com[(*) x] | 1");
        row("brace comment", "{ x }y", "com[{ x }] id[y] | 10");
        row("brace comment open", "{ x", "com[{ x] | 4");
        row("directive", "{$R+}", "dir[{$R+}] | 10");
        row("directive open", "{$IFDEF X", "dir[{$IFDEF X] | 8");
        // A line comment swallows the rest of the line, any comment opener inside it included, and
        // leaves no open state behind.
        row("line comment", "a // b (* c", "id[a] sp[ ] com[// b (* c] | 10");
        row("string with doubled quote", "'It''s' x", "str['It''s'] sp[ ] id[x] | 10");
        row("empty string", "''", "str[''] | 10");
        // A string that lacks its closing quote ends with the line and does not carry over: the
        // state matches that of a complete line.
        row("unterminated string", "x := 'abc", "id[x] sp[ ] sym[:=] sp[ ] str['abc] | 10");
        row("subrange", "1..10", "num[1] sym[..] num[10] | 10");
        // A digit run followed by 'e' or 'E' is a float even with no exponent digits, as '1e'
        // shows; a dot followed by a digit makes a float too, while '..' does not.
        row("floats", "1.5e-3 2E10 1e 3.0", "flt[1.5e-3] sp[ ] flt[2E10] sp[ ] flt[1e] sp[ ] flt[3.0] | 10");
        // After a number without an 'e', '-' is not taken as an exponent sign, so '1.5-2' splits
        // into a float, a symbol and a number.
        row("minus is no exponent sign", "1-2 1.5-2", "num[1] sym[-] num[2] sp[ ] flt[1.5] sym[-] num[2] | 10");
        // A dollar starts a hex token even when no digits follow; the token stops at the first
        // non-hex character, so '$0g' yields '$0' and then the identifier 'g'.
        row("hex", "$FF $ $0g", "hex[$FF] sp[ ] hex[$] sp[ ] hex[$0] id[g] | 10");
        // A hash and its number form one character token, so '#13#10' is two tokens, one per hash;
        // '#$0D' is the hex form.
        row("chars", "#$0D #13#10", "chr[#$0D] sp[ ] chr[#13] chr[#10] | 10");
        row("two-char symbols", ":= >= <> <= @@ (. .)",
            "sym[:=] sp[ ] sym[>=] sp[ ] sym[<>] sp[ ] sym[<=] sp[ ] sym[@@] sp[ ] sym[(.] sp[ ] sym[.)] | 10");
        row("one-char symbols", "a:b>c<d@e(f.g/h", "id[a] sym[:] id[b] sym[>] id[c] sym[<] id[d] sym[@] id[e] "
                                                  "sym[(] id[f] sym[.] id[g] sym[/] id[h] | 10");
        row("other symbols", "[x]^+", "sym[[] id[x] sym[]] sym[^] sym[+] | 10");
        // '|' and DEL are not Pascal symbols, so each comes out as a separate unknown token.
        row("unrecognised", "a|b\x7f", "id[a] unk[|] id[b] unk[\x7f] | 10");
        row("keyword case", "END End end", "key[END] sp[ ] key[End] sp[ ] key[end] | 10");
        // A keyword must match the whole word: a digit, an underscore or further letters on either
        // side turn it into an identifier.
        row("not keywords", "end1 end_x BeginEnd _begin", "id[end1] sp[ ] id[end_x] sp[ ] id[BeginEnd] sp[ ] id[_begin] | 10");
        row("long identifier", "Implementationimplementation", "id[Implementationimplementation] | 10");
        row("keyword beside symbol", "begin(x)end;", "key[begin] sym[(] id[x] sym[)] key[end] sym[;] | 10");
        // These words are keywords only inside property or exports clauses, covered in multiline;
        // in neutral state they are identifiers.
        row("context words outside context", "read write index name stored", "id[read] sp[ ] id[write] sp[ ] id[index] sp[ ] id[name] sp[ ] id[stored] | 10");
        row("package words", "package contains requires", "key[package] sp[ ] key[contains] sp[ ] key[requires] | 10");
        row("version words", "cdecl safecall overload deprecated sealed",
            "key[cdecl] sp[ ] key[safecall] sp[ ] key[overload] sp[ ] key[deprecated] sp[ ] key[sealed] | 10");
        // Control characters below space are grouped with whitespace.
        row("tab and control chars", "\ta\x01", "sp[\t] id[a] sp[\x01] | 10");
        row("utf8 in identifier", "na\xC3\xAFve", "id[na] unk[\xC3\xAF] id[ve] | 10");
        // A whole multi-byte UTF-8 sequence is one unknown token, while a lead byte with no valid
        // continuation and a stray 0xFF byte each stand alone.
        row("utf8 4-byte char", "\xF0\x9F\x98\x80x", "unk[\xF0\x9F\x98\x80] id[x] | 10");
        row("malformed utf8", "\xFF\xC3x", "unk[\xFF] unk[\xC3] id[x] | 10");
        row("utf8 in string and comment", "'h\xC3\xA9' { \xC3\xA9 }", "str['h\xC3\xA9'] sp[ ] com[{ \xC3\xA9 }] | 10");
        // The explicit length keeps the NUL inside the string; scanning stops at it, so 'b' is
        // never reached.
        row("nul ends the line", std::string("a\0b", 3), "id[a] | 10");
        // CR LF together is one whitespace token, and a lone LF or CR is one as well.
        row("cr lf", "a\r\nb\nc\r", "id[a] sp[\r\n] id[b] sp[\n] id[c] sp[\r] | 10");
        row("empty", "", "| 10");
    }
    void tokens()
    {
        QFETCH(std::string, line);
        QFETCH(std::string, expected);
        // A fresh highlighter for each row, so no state can leak from one row into the next.
        Pas hl;
        QCOMPARE(Dump(hl, line), expected);
    }

    // Constructs that span lines, with the state each line leaves.
    void multiline_data()
    {
        QTest::addColumn<std::vector<std::string>>("lines");
        QTest::addColumn<int>("startState");
        QTest::addColumn<std::string>("expected");
        // Each row gives the lines in order, the start state and the expected dump, with one
        // output line for each input line.
        auto row = [](const char *name, std::vector<std::string> lines, int state, std::string expected) {
            QTest::newRow(name) << lines << state << expected;
        };
        // The empty second line keeps the comment open; once '*)' closes it, a second '*)' on the
        // same line is just the symbols '*' and ')'.
        row("ansi comment", {"x (*", "", "a *) b *)", "y"}, Pas::rsNeutral,
            "id[x] sp[ ] com[(*] | 1\n| 1\ncom[a *)] sp[ ] id[b] sp[ ] sym[*] sym[)] | 10\nid[y] | 10");
        row("brace comment", {"{ a", "b } c"}, Pas::rsNeutral, "com[{ a] | 4\ncom[b }] sp[ ] id[c] | 10");
        row("directive", {"{$IFDEF", "X}"}, Pas::rsNeutral, "dir[{$IFDEF] | 8\ndir[X}] | 10");
        // Inside a brace comment an ANSI opener means nothing, and the first '}' closes it.
        row("brace ends brace only", {"{ (* }x"}, Pas::rsNeutral, "com[{ (* }] id[x] | 10");
        row("asm on one line", {"asm mov ax, 1 end"}, Pas::rsNeutral,
            "key[asm] sp[ ] asm[mov] sp[ ] asm[ax] asm[,] sp[ ] asm[1] sp[ ] key[end] | 10");
        // In asm state, words, numbers, strings, hex values and commas all become asm tokens,
        // while both comment styles and line comments still work; an ANSI comment opened in asm
        // leaves a state of its own, and once it closes, 'end' returns to neutral.
        row("asm block", {"asm", "  mov eax, 'x' // c", "  { c } nop", "  db $FF (* x", "  *) end;"}, Pas::rsNeutral,
            "key[asm] | 3\n"
            "sp[  ] asm[mov] sp[ ] asm[eax] asm[,] sp[ ] asm['x'] sp[ ] com[// c] | 3\n"
            "sp[  ] com[{ c }] sp[ ] asm[nop] | 3\n"
            "sp[  ] asm[db] sp[ ] asm[$FF] sp[ ] com[(* x] | 2\n"
            "com[  *)] sp[ ] key[end] sym[;] | 10");
        // Comments opened in asm carry their own states, and closing them resumes asm rather than
        // neutral, so the 'x' right after the closer is an asm token.
        row("brace comment in asm", {"{ a", "b }x"}, Pas::rsAsm, "com[{ a] | 5\ncom[b }] asm[x] | 3");
        row("directive in asm", {"{$R+", "}x"}, Pas::rsAsm, "dir[{$R+] | 9\ndir[}] asm[x] | 3");
        row("asm word inside asm is a keyword", {"asm"}, Pas::rsAsm, "key[asm] | 3");
        // After 'property', read and write are keywords; the ';' ends the clause, so the same
        // words later on the line are identifiers again.
        row("property", {"property Count: Integer read FCount write SetCount; read write"}, Pas::rsNeutral,
            "key[property] sp[ ] id[Count] sym[:] sp[ ] id[Integer] sp[ ] key[read] sp[ ] id[FCount] sp[ ] "
            "key[write] sp[ ] id[SetCount] sym[;] sp[ ] id[read] sp[ ] id[write] | 10");
        // The property state survives line ends until the ';' on the last line, and inside it
        // 'Index' and 'stored' count as property words.
        row("property across lines", {"property Items[Index: Integer]: TItem", "  read GetItem stored False", "  default;"},
            Pas::rsNeutral,
            "key[property] sp[ ] id[Items] sym[[] key[Index] sym[:] sp[ ] id[Integer] sym[]] sym[:] sp[ ] id[TItem] | 6\n"
            "sp[  ] key[read] sp[ ] id[GetItem] sp[ ] key[stored] sp[ ] id[False] | 6\n"
            "sp[  ] key[default] sym[;] | 10");
        // Starts directly in rsProperty; 'name' is not a property word, and with no ';' the line
        // keeps the property state.
        row("property words", {"readonly writeonly implements nodefault name"}, Pas::rsProperty,
            "key[readonly] sp[ ] key[writeonly] sp[ ] key[implements] sp[ ] key[nodefault] sp[ ] id[name] | 6");
        // An exports clause has its own word set, in which 'index' and 'name' are keywords but
        // 'read' is not; its state carries to the next line until ';' ends it, so the final 'name'
        // is an identifier.
        row("exports", {"exports Foo index 1 read,", "Bar name 'B';", "name"}, Pas::rsNeutral,
            "key[exports] sp[ ] id[Foo] sp[ ] key[index] sp[ ] num[1] sp[ ] id[read] sym[,] | 7\n"
            "id[Bar] sp[ ] key[name] sp[ ] str['B'] sym[;] | 10\nid[name] | 10");
        // 'end' closes the property state even when no ';' comes first.
        row("end leaves property state", {"end read"}, Pas::rsProperty, "key[end] sp[ ] id[read] | 10");
        // A string cut off by the line end leaves the property state untouched for the next line.
        row("unterminated string keeps state", {"'abc", "x"}, Pas::rsProperty, "str['abc] | 6\nid[x] | 6");
    }
    void multiline()
    {
        QFETCH(std::vector<std::string>, lines);
        QFETCH(int, startState);
        QFETCH(std::string, expected);
        Pas hl;
        // startState comes in as an int column and converts to TLineState for Dump.
        QCOMPARE(Dump(hl, lines, startState), expected);
    }

    void versionGatedWords()
    {
        struct Case {
            const char *word;
            TDelphiVersion first;
        };
        // Mixed-case entries such as 'Cdecl' and 'Dispid' also check that gated words match
        // regardless of case.
        const Case cases[] = {
            {"Cdecl", dvDelphi2},      {"stdcall", dvDelphi2},    {"Finalization", dvDelphi2},
            {"safecall", dvDelphi3},   {"Dispid", dvDelphi3},     {"threadvar", dvDelphi3},
            {"automated", dvDelphi3},  {"dispinterface", dvDelphi3}, {"resourcestring", dvDelphi3},
            {"stringresource", dvDelphi3}, {"overload", dvDelphi4}, {"reintroduce", dvDelphi4},
            {"deprecated", dvDelphi6}, {"platform", dvDelphi6},   {"final", dvDelphi8},
            {"sealed", dvDelphi8},     {"helper", dvDelphi8},     {"operator", dvDelphi8},
        };
        Pas hl;
        for (const Case &c : cases) {
            // Each word is tried at every version; comparing v with c.first relies on
            // TDelphiVersion values rising with each release.
            for (int v = dvDelphi1; v <= dvDelphi2005; ++v) {
                hl.SetDelphiVersion(static_cast<TDelphiVersion>(v));
                const std::string expected = std::string(v >= c.first ? "key[" : "id[") + c.word + "] | 10";
                QCOMPARE(Dump(hl, c.word), expected);
            }
        }

        // Property words that came with later versions.
        hl.SetDelphiVersion(dvDelphi2);
        // In property state at Delphi 2, 'read' is a keyword but 'readonly' and 'implements' are
        // not; Delphi 3 adds only 'readonly'.
        QCOMPARE(Dump(hl, "read readonly implements", Pas::rsProperty),
                 std::string("key[read] sp[ ] id[readonly] sp[ ] id[implements] | 6"));
        hl.SetDelphiVersion(dvDelphi3);
        QCOMPARE(Dump(hl, "readonly implements", Pas::rsProperty),
                 std::string("key[readonly] sp[ ] id[implements] | 6"));

        // Line comments came with Delphi 2.
        hl.SetDelphiVersion(dvDelphi1);
        // Before Delphi 2, '//' is two '/' symbols and the rest of the line is scanned as code.
        QCOMPARE(Dump(hl, "a // b"), std::string("id[a] sp[ ] sym[/] sym[/] sp[ ] id[b] | 10"));
    }

    void settings()
    {
        Pas hl;
        Sender sender;
        // Notifications go to Sender::Callback with &sender as the context.
        hl.AddChangeListener(&Sender::Callback, &sender);

        hl.SetDelphiVersion(dvDelphi2005); // same value: no notification
        // Package source is already on by default, so setting it again sends nothing either.
        hl.SetPackageSource(true);
        QVERIFY(sender.senders.empty());

        // Dropping to Delphi 2 turns package source off and sends one notification naming the
        // highlighter, after which 'package' is an identifier.
        hl.SetDelphiVersion(dvDelphi2);
        QVERIFY(!hl.PackageSource());
        QCOMPARE(sender.senders, std::vector<TPersistent *>{&hl});
        QCOMPARE(Dump(hl, "package"), std::string("id[package] | 10"));

        // Turning package source on under Delphi 2 lifts the version to Delphi 3, and the whole
        // change sends just one more notification, two in all.
        hl.SetPackageSource(true);
        QCOMPARE(hl.DelphiVersion(), dvDelphi3);
        QCOMPARE(sender.senders.size(), std::size_t(2));
        QCOMPARE(sender.senders.back(), &hl);
        QCOMPARE(Dump(hl, "package"), std::string("key[package] | 10"));

        // Turning it off leaves the version where it is and makes package words identifiers again.
        hl.SetPackageSource(false);
        QCOMPARE(hl.DelphiVersion(), dvDelphi3);
        QCOMPARE(Dump(hl, "requires"), std::string("id[requires] | 10"));

        // A later version keeps the package flag as it is.
        hl.SetDelphiVersion(dvDelphi7);
        QVERIFY(!hl.PackageSource());

        std::vector<std::string> versions;
        // One entry per TDelphiVersion value, which makes the count dvDelphi2005 plus one.
        hl.ListUserSettings(versions);
        QCOMPARE(versions.size(), std::size_t(dvDelphi2005 + 1));
        // ApplyUserSettings takes a list index: a valid one succeeds, while -1 or one past the end
        // returns false and leaves the version unchanged.
        QVERIFY(hl.ApplyUserSettings(dvDelphi4));
        QCOMPARE(hl.DelphiVersion(), dvDelphi4);
        QVERIFY(!hl.ApplyUserSettings(-1));
        QVERIFY(!hl.ApplyUserSettings(dvDelphi2005 + 1));
        QCOMPARE(hl.DelphiVersion(), dvDelphi4);
    }

    void protocol()
    {
        Pas hl;
        // An empty line ends at once and keeps the state it was given.
        hl.SetLineState(Pas::rsAnsiComment);
        hl.StartLine("", 0);
        QVERIFY(hl.AtLineEnd());
        QCOMPARE(hl.TokenText(), std::string());
        QCOMPARE(hl.LineState(), TLineState(Pas::rsAnsiComment));

        hl.ResetLineState();
        QCOMPARE(hl.LineState(), TLineState(Pas::rsNeutral));

        // Token starts are byte offsets within the line, so 'a', ' ' and 'b' begin at 0, 1 and 2.
        hl.StartLine("a b", 0);
        std::vector<std::size_t> starts;
        while (!hl.AtLineEnd()) {
            starts.push_back(hl.TokenStart());
            hl.NextToken();
        }
        QCOMPARE(starts, (std::vector<std::size_t>{0, 1, 2}));
        // NextToken at the end stays at the end, and no attribute is reported there.
        hl.NextToken();
        QVERIFY(hl.AtLineEnd());
        QCOMPARE(hl.TokenAttribute(), nullptr);

        // Attributes follow the effective kind.
        hl.ResetLineState();
        // 'asm' is a keyword and switches to asm state, so the 'x' after it gets both the asm
        // attribute and the asm kind.
        hl.StartLine("asm x", 0);
        QCOMPARE(hl.TokenAttribute(), hl.KeyAttri);
        hl.NextToken();
        QCOMPARE(hl.TokenAttribute(), hl.SpaceAttri);
        hl.NextToken();
        QCOMPARE(hl.TokenAttribute(), hl.AsmAttri);
        QCOMPARE(hl.TokenKind(), int(Pas::tkAsm));

        // Each case starts from neutral so the asm state left above cannot leak in; the unknown
        // '|' token is drawn with the symbol attribute.
        const std::pair<const char *, THighlighterAttributes *> cases[] = {
            {"{c}", hl.CommentAttri}, {"{$c}", hl.DirectiveAttri}, {"x", hl.IdentifierAttri},
            {"1", hl.NumberAttri},    {"1.0", hl.FloatAttri},      {"$1", hl.HexAttri},
            {"' '", hl.StringAttri},  {"#1", hl.CharAttri},        {";", hl.SymbolAttri},
            {"|", hl.SymbolAttri},
        };
        for (const auto &[text, attr] : cases) {
            hl.ResetLineState();
            hl.StartLine(text, 0);
            QCOMPARE(hl.TokenAttribute(), attr);
        }
    }

};

QTEST_GUILESS_MAIN(TestHighlighterPas)
#include "tst_highlighter_pas.moc"

/*
 * Exercises the shared highlighter base, its UTF-8 helpers, line splitting, token dumps and
 * keyword table, mostly through TTinyHighlighter, a minimal highlighter defined here. Scanning
 * follows one pattern: StartLine makes the first token current, TokenStart, TokenText and
 * TokenKind describe it, and NextToken moves on until AtLineEnd. LineState carries an unfinished
 * construct into the next line. Attribute tests also use change listeners, which receive a context
 * pointer and the sender of each notification. The settings file is a sectioned key=value text
 * whose unrelated content survives a write.
 */
#include "highlight/HighlighterBase.h"
#include "highlight/KeywordTable.h"
#include "highlight/TokenDump.h"

#include <QtTest>

#include <fstream>
#include <limits>
#include <sstream>

using namespace tarvel;
using namespace std::literals;

namespace {

// Words (keywords "begin"/"end" in any case), blanks, brace comments that may
// span lines, and anything else as one symbol per character.
class TTinyHighlighter : public TCustomHighlighter {
public:
    // tkNull is the end-of-line kind: NextToken sets it on a zero byte and AtLineEnd tests for it.
    enum Kind { tkNull, tkIdent, tkKey, tkSpace, tkComment, tkSymbol };
    // rsComment stays in fState while a brace comment is open, so LineState hands it to the next
    // line and NextToken continues the comment there.
    enum State { rsNeutral = 0, rsComment = 1 };

    // The colours and style given here are what ForegroundDefault and StyleDefault report later.
    // The attribute list is kept sorted by name, so AttributeAt does not follow this order.
    TTinyHighlighter()
    {
        SymbolAttri = AddAttribute("Symbol");
        CommentAttri = AddAttribute("Comment", rgbColor(0, 128, 0), clNone, fsItalic);
        KeyAttri = AddAttribute("Reserved Word", clNone, clNone, fsBold);
        IdentAttri = AddAttribute("Identifier");
        SpaceAttri = AddAttribute("Space");
        BindAttributes();
        SetDefaultFilter("Tiny Files (*.tiny)|*.tiny");
    }

    // Maps the base's generic categories onto this highlighter's attributes; categories it lacks,
    // such as dakString, give null.
    THighlighterAttributes *DefaultAttribute(int kind) const override
    {
        switch (kind) {
        case dakComment: return CommentAttri;
        case dakIdentifier: return IdentAttri;
        case dakKeyword: return KeyAttri;
        case dakWhitespace: return SpaceAttri;
        case dakSymbol: return SymbolAttri;
        default: return nullptr;
        }
    }
    std::string LanguageName() const override { return "Tiny"; }
    bool AtLineEnd() const override { return fKind == tkNull; }
    int TokenKind() const override { return fKind; }
    // tkNull has no attribute, so at the line end this returns null.
    THighlighterAttributes *TokenAttribute() const override
    {
        switch (fKind) {
        case tkIdent: return IdentAttri;
        case tkKey: return KeyAttri;
        case tkSpace: return SpaceAttri;
        case tkComment: return CommentAttri;
        case tkSymbol: return SymbolAttri;
        default: return nullptr;
        }
    }
    TLineState LineState() const override { return fState; }
    void SetLineState(TLineState v) override { fState = v; }
    void ResetLineState() override { fState = rsNeutral; }

    // fTokenPos marks where the token begins, and each branch moves fRun past it. As the tests
    // show, At yields 0 at a NUL byte and at the end of the line, so both end the scan.
    void NextToken() override
    {
        fTokenPos = fRun;
        const unsigned char c = At(fRun);
        if (c == 0) {
            fKind = tkNull;
        } else if (fState == rsComment || c == '{') {
            fKind = tkComment;
            fState = rsComment;
            while (At(fRun) != 0 && At(fRun) != '}')
                ++fRun;
            if (At(fRun) == '}') {
                ++fRun;
                fState = rsNeutral;
            }
        } else if (c == ' ') {
            fKind = tkSpace;
            while (At(fRun) == ' ')
                ++fRun;
        } else if (kWord.Contains(c)) {
            std::uint32_t h;
            const std::size_t end = keywords().ScanWord(Line(), fRun, kWord, h);
            fKind = keywords().Find(Line().substr(fRun, end - fRun), h, tkIdent);
            fRun = end;
        } else {
            fKind = tkSymbol;
            // Steps over a whole UTF-8 sequence, or a single byte when the sequence is malformed,
            // so each non-letter character is one symbol.
            fRun += CharLengthAt(fRun);
        }
    }

    static const TKeywordTable &keywords()
    {
        // Built once on first use; false makes matching case-insensitive, as the keyword table
        // tests show.
        static const TKeywordTable t(false, "begin,end", tkKey);
        return t;
    }
    // ASCII letters only, so the bytes of multibyte characters go to the symbol branch.
    static constexpr TCharSet kWord = TCharSet::FromPattern("A-Za-z");

    THighlighterAttributes *SymbolAttri, *CommentAttri, *KeyAttri, *IdentAttri, *SpaceAttri;
    int fKind = tkNull;
    TLineState fState = rsNeutral;
};

// Defaulted equality lets QCOMPARE compare whole token lists.
struct Token {
    std::size_t start;
    std::string text;
    int kind;
    bool operator==(const Token &) const = default;
};

// Uses whatever line state the highlighter holds, so callers set or reset it first. StartLine
// already makes the first token current, so each token is recorded before NextToken.
std::vector<Token> scan(TCustomHighlighter &hl, std::string_view line)
{
    std::vector<Token> out;
    hl.StartLine(line, 0);
    while (!hl.AtLineEnd()) {
        out.push_back({hl.TokenStart(), hl.TokenText(), hl.TokenKind()});
        hl.NextToken();
    }
    return out;
}

// Records the sender of every change notification; the context pointer given at registration is
// the Recorder itself.
struct Recorder {
    std::vector<TPersistent *> senders;
    static void callback(void *context, TPersistent *sender)
    {
        static_cast<Recorder *>(context)->senders.push_back(sender);
    }
};

// Binary mode keeps CR LF pairs, which the settings tests compare byte for byte.
std::string readFile(const QString &path)
{
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const QString &path, std::string_view data)
{
    std::ofstream out(path.toStdString(), std::ios::binary);
    out << data;
}

} // namespace

class TestHighlighterBase : public QObject {
    Q_OBJECT
private slots:
    // An empty line is at its end right away and leaves the carried state alone. On "ab" the
    // single word is current after StartLine, so one NextToken reaches the end; further calls stay
    // there, with the start at the line length and an empty view.
    void emptyLineAndLineEnd()
    {
        TTinyHighlighter hl;
        hl.SetLineState(TTinyHighlighter::rsComment);
        hl.StartLine("", 0);
        QVERIFY(hl.AtLineEnd());
        QCOMPARE(hl.TokenText(), std::string());
        QCOMPARE(hl.LineState(), TLineState(TTinyHighlighter::rsComment));

        hl.ResetLineState();
        hl.StartLine("ab", 0);
        hl.NextToken();
        QVERIFY(hl.AtLineEnd());
        hl.NextToken();
        QVERIFY(hl.AtLineEnd());
        QCOMPARE(hl.TokenStart(), std::size_t(2));
        QCOMPARE(hl.TokenView(), std::string_view());
    }

    void tokensAndStateCarried()
    {
        TTinyHighlighter hl;
        hl.ResetLineState();
        // The text is a view into a larger buffer: nothing past its end is read.
        const std::string buffer = "BEGIN x {open}}";
        // Only the first 11 bytes, "BEGIN x {op", are scanned, so the comment token is cut at the
        // view's end and stays open.
        const std::vector<Token> first = scan(hl, std::string_view(buffer).substr(0, 11));
        const std::vector<Token> expected{{0, "BEGIN", TTinyHighlighter::tkKey},
                                          {5, " ", TTinyHighlighter::tkSpace},
                                          {6, "x", TTinyHighlighter::tkIdent},
                                          {7, " ", TTinyHighlighter::tkSpace},
                                          {8, "{op", TTinyHighlighter::tkComment}};
        QCOMPARE(first, expected);
        const TLineState carried = hl.LineState();
        QCOMPARE(carried, TLineState(TTinyHighlighter::rsComment));

        hl.SetLineState(carried);
        // The carried state makes "en}" a comment; "endx" is an identifier because keywords match
        // whole words only.
        const std::vector<Token> second = scan(hl, "en} endx");
        QCOMPARE(second.front(), (Token{0, "en}", TTinyHighlighter::tkComment}));
        QCOMPARE(second.back(), (Token{4, "endx", TTinyHighlighter::tkIdent}));
        QCOMPARE(hl.LineState(), TLineState(TTinyHighlighter::rsNeutral));
    }

    void nulAndMalformedUtf8()
    {
        TTinyHighlighter hl;
        hl.ResetLineState();
        // A NUL ends the scan; a malformed byte is one token, a whole sequence one token.
        const std::string line("a\xC3\xA9\xFF" "b\0c", 7);
        const std::vector<Token> t = scan(hl, line);
        QCOMPARE(t.size(), std::size_t(4));
        QCOMPARE(t[1], (Token{1, "\xC3\xA9", TTinyHighlighter::tkSymbol}));
        QCOMPARE(t[2], (Token{3, "\xFF", TTinyHighlighter::tkSymbol}));
        QCOMPARE(t[3].text, std::string("b"));
    }

    // Malformed or truncated sequences count as one byte, so scanning always advances; only an
    // empty text gives 0.
    void utf8SequenceLength_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("length");
        QTest::newRow("ascii") << QByteArray("a") << 1;
        QTest::newRow("two") << QByteArray("\xC3\xA9") << 2;
        QTest::newRow("three") << QByteArray("\xE2\x82\xAC") << 3;
        QTest::newRow("four") << QByteArray("\xF0\x9F\x98\x80") << 4;
        QTest::newRow("truncated") << QByteArray("\xE2\x82") << 1;
        QTest::newRow("lone continuation") << QByteArray("\x80") << 1;
        QTest::newRow("overlong") << QByteArray("\xC0\xAF") << 1;
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << 1;
        QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << 1;
        QTest::newRow("bad continuation") << QByteArray("\xE2\x28\xA1") << 1;
        QTest::newRow("empty") << QByteArray() << 0;
    }
    void utf8SequenceLength()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, length);
        QCOMPARE(utf8::SequenceLength(std::string_view(text.constData(), std::size_t(text.size())), 0),
                 std::size_t(length));
    }

    // Counting and stepping agree with the sequence lengths, malformed bytes
    // one character each, and stepping stops at the end with what is left.
    void utf8CountAndAdvance()
    {
        // Character counts: a is 1, the two-byte sequence 1, the three surrogate-form bytes 3, the
        // four-byte sequence 1 and the truncated pair 2, giving 8. Advancing 2 from 0 ends at byte
        // 3. Advancing 4 from 3 passes the three malformed bytes and the four-byte sequence,
        // reaching byte 10. Advancing 5 from 10 stops at the end with 3 left.
        const std::string_view text("a\xC3\xA9\xED\xA0\x80\xF0\x9F\x98\x80\xE2\x82");
        QCOMPARE(utf8::CountCharacters(text), std::size_t(8));
        QCOMPARE(utf8::CountCharacters({}), std::size_t(0));
        std::uint64_t chars = 2;
        QCOMPARE(utf8::AdvanceCharacters(text, 0, chars), std::size_t(3));
        QCOMPARE(chars, std::uint64_t(0));
        chars = 4;
        QCOMPARE(utf8::AdvanceCharacters(text, 3, chars), std::size_t(10));
        chars = 5;
        QCOMPARE(utf8::AdvanceCharacters(text, 10, chars), text.size());
        QCOMPARE(chars, std::uint64_t(3));
    }

    void attributeListSortedAndLookup()
    {
        TTinyHighlighter hl;
        // Names come back in alphabetical order, not in the order the constructor added them.
        // Out-of-range indexes give null, and FindAttribute ignores case.
        QCOMPARE(hl.AttributeCount(), 5);
        QStringList names;
        for (int i = 0; i < hl.AttributeCount(); ++i)
            names << QString::fromStdString(hl.AttributeAt(i)->Name());
        QCOMPARE(names, QStringList({"Comment", "Identifier", "Reserved Word", "Space", "Symbol"}));
        QVERIFY(!hl.AttributeAt(-1));
        QVERIFY(!hl.AttributeAt(hl.AttributeCount()));
        QCOMPARE(hl.FindAttribute("reserved WORD"), hl.KeyAttri);
        QVERIFY(!hl.DefaultAttribute(dakString));
        QVERIFY(!hl.DefaultAttribute(6));
        QCOMPARE(hl.DefaultAttribute(dakComment), hl.CommentAttri);

        // Defaults are what construction left; later changes do not move them.
        hl.CommentAttri->SetForeground(clWindowText);
        QCOMPARE(hl.CommentAttri->ForegroundDefault(), rgbColor(0, 128, 0));
        QCOMPARE(hl.CommentAttri->StyleDefault(), TFontStyles(fsItalic));
    }

    void duplicateAttributeRefused()
    {
        struct TDup : TTinyHighlighter {
            // COMMENT clashes with Comment because names compare without case; the throw leaves
            // the list at five attributes.
            void addDuplicate() { AddAttribute("COMMENT"); }
        } hl;
        try {
            hl.addDuplicate();
            QFAIL("duplicate accepted");
        } catch (const EListError &e) {
            QCOMPARE(QString(e.what()), QString("String list does not allow duplicates"));
        }
        QCOMPARE(hl.AttributeCount(), 5);
    }

    void changeNotification()
    {
        TTinyHighlighter hl;
        Recorder r, other;
        hl.AddChangeListener(&Recorder::callback, &r);
        hl.AddChangeListener(&Recorder::callback, &other);
        hl.RemoveChangeListener(&Recorder::callback, &other);

        // Setting a value an attribute already holds sends nothing; a real change notifies once,
        // with the attribute as sender.
        hl.CommentAttri->SetForeground(rgbColor(0, 128, 0)); // unchanged
        hl.CommentAttri->SetStyle(fsItalic);
        QVERIFY(r.senders.empty());
        hl.CommentAttri->SetBackground(clWindow);
        QCOMPARE(r.senders, std::vector<TPersistent *>{hl.CommentAttri});

        r.senders.clear();
        hl.KeyAttri->SetStyleFromInteger(10); // italic + strike-out, not bold: three set operations
        QCOMPARE(hl.KeyAttri->Style(), TFontStyles(fsItalic | fsStrikeOut));
        QCOMPARE(r.senders.size(), std::size_t(3));

        r.senders.clear();
        // Of these two calls only one notifies, and its sender is null.
        hl.SetEnabled(true);
        hl.SetEnabled(false);
        QCOMPARE(r.senders, std::vector<TPersistent *>{nullptr});

        r.senders.clear();
        // While loading, changes are held back, and EndLoading sends a single notification with a
        // null sender. The listener removed earlier gets none of them.
        hl.BeginLoading();
        hl.CommentAttri->SetForeground(clNone);
        hl.SetEnabled(true);
        QVERIFY(r.senders.empty());
        hl.EndLoading();
        QCOMPARE(r.senders, std::vector<TPersistent *>{nullptr});
        QVERIFY(other.senders.empty());
    }

    void listenerRemovesItselfWhileNotified()
    {
        TTinyHighlighter hl;
        struct Self {
            TTinyHighlighter *hl;
            int calls = 0;
            static void callback(void *context, TPersistent *)
            {
                auto *s = static_cast<Self *>(context);
                ++s->calls;
                s->hl->RemoveChangeListener(&Self::callback, s);
            }
        } a{&hl}, b{&hl};
        hl.AddChangeListener(&Self::callback, &a);
        hl.AddChangeListener(&Self::callback, &b);
        // Each listener removes itself on its first call. b is still called although a was removed
        // during the same notification, and the second notification reaches neither.
        hl.NotifyChange(&hl);
        hl.NotifyChange(&hl);
        QCOMPARE(a.calls, 1);
        QCOMPARE(b.calls, 1);
    }

    void assign()
    {
        TTinyHighlighter source, target;
        source.CommentAttri->SetForeground(rgbColor(1, 2, 3));
        source.KeyAttri->SetStyle(0);
        source.SetDefaultFilter("Other|*.x");
        source.SetHelpFile("/tmp/help.txt");
        source.SetEnabled(false);
        TCharSet breaks;
        breaks.Add(',');
        source.SetWordBreakCharacters(breaks);

        Recorder r;
        target.AddChangeListener(&Recorder::callback, &r);
        // Assign copies colours, styles, filter, help file, enabled flag and word break
        // characters, while names and attribute order stay as they were.
        target.Assign(source);
        QCOMPARE(target.CommentAttri->Foreground(), rgbColor(1, 2, 3));
        QCOMPARE(target.KeyAttri->Style(), TFontStyles(0));
        QCOMPARE(target.CommentAttri->Name(), std::string("Comment"));
        QCOMPARE(target.DefaultFilter(), std::string("Other|*.x"));
        QCOMPARE(target.HelpFile(), std::string("/tmp/help.txt"));
        QVERIFY(!target.Enabled());
        QVERIFY(target.WordBreakCharacters() == breaks);
        // Two attributes changed (one notification each) plus Enabled.
        QCOMPARE(r.senders.size(), std::size_t(3));
        // Attribute order is untouched by assignment.
        QCOMPARE(target.AttributeAt(0), target.CommentAttri);

        // A free attribute takes the name; a registered one keeps its own.
        THighlighterAttributes loose("Loose");
        // A free attribute takes the source's name; one owned by a highlighter keeps its own name
        // and only takes the values.
        loose.Assign(*source.CommentAttri);
        QCOMPARE(loose.Name(), std::string("Comment"));
        target.SymbolAttri->Assign(loose);
        QCOMPARE(target.SymbolAttri->Name(), std::string("Symbol"));
        QCOMPARE(target.SymbolAttri->Foreground(), rgbColor(1, 2, 3));
    }

    void defaultWordBreakCharacters()
    {
        const TCharSet s = TCustomHighlighter::DefaultWordBreakCharacters();
        // Underscore and '<' are not breaks by default; this highlighter's identifier characters
        // span bytes 33 to 255.
        QCOMPARE(s.Count(), 22);
        QVERIFY(s.Contains('\\') && s.Contains('|') && !s.Contains('_') && !s.Contains('<'));
        TTinyHighlighter hl;
        QVERIFY(hl.IdentifierCharacters() == TCharSet::Range(33, 255));
    }

    void settingsFileRoundTrip()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Tiny.hgl");
        // Other sections, keys, comments and case of existing names survive a write.
        writeFile(path, "; user notes\r\n[general]\r\nfilter=old|*.old\r\nMine=a,b|c;d\r\n\r\n"
                        "[Extra]\r\nKeep=1\r\n\r\n[COMMENT]\r\nforeground=255\r\n");
        TTinyHighlighter hl;
        hl.SetDefaultFilter("Tiny Files (*.tiny;*.tn)|*.tiny;*.tn");
        hl.CommentAttri->SetBackground(clWindow);
        hl.KeyAttri->SetStyle(fsBold | fsUnderline);
        QVERIFY(hl.WriteSettingsFile(path.toStdString()));

        const std::string written = readFile(path);
        // The file's own comment, the unknown Mine key and the [Extra] section survive. The filter
        // value is replaced in place, and HelpFile is appended after the existing keys of
        // [general].
        QVERIFY(written.rfind("; user notes\r\n[general]\r\nfilter=Tiny Files (*.tiny;*.tn)|*.tiny;*.tn\r\n"
                              "Mine=a,b|c;d\r\nHelpFile=\r\n\r\n[Extra]\r\nKeep=1\r\n",
                              0) == 0);
        // 32768 is 128 × 256, so green sits in the second byte of the stored colour. Style values
        // add flags: italic alone is 2, bold with underline 5, and italic with strike-out 10 in
        // changeNotification.
        QVERIFY(written.find("[COMMENT]\r\nforeground=32768\r\nBackground=-16777211\r\nStyle=2\r\n")
                != std::string::npos);
        QVERIFY(written.find("[Reserved Word]\r\nBackground=536870911\r\nForeground=536870911\r\nStyle=5\r\n")
                != std::string::npos);

        TTinyHighlighter back;
        QVERIFY(back.ReadSettingsFile(path.toStdString()));
        QCOMPARE(back.DefaultFilter(), hl.DefaultFilter());
        // Reading the written file back restores every attribute's colours and style.
        for (int i = 0; i < hl.AttributeCount(); ++i) {
            QCOMPARE(back.AttributeAt(i)->Foreground(), hl.AttributeAt(i)->Foreground());
            QCOMPARE(back.AttributeAt(i)->Background(), hl.AttributeAt(i)->Background());
            QCOMPARE(back.AttributeAt(i)->Style(), hl.AttributeAt(i)->Style());
        }
    }

    void settingsFilePartialAndBroken()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Tiny.hgl");
        // Only Style for Comment, a bad number for Space, an empty section, junk lines.
        writeFile(path, "garbage without equals\n[Comment\n=novalue\n[Comment]\nSTYLE = 10\n"
                        "[Space]\nForeground=abc\nBackground=$FF000005\n[Symbol]\n\0\x01\xFF\n[Identifier"sv);
        TTinyHighlighter hl;
        hl.SetDefaultFilter("kept?");
        hl.SetHelpFile("old help");
        hl.SpaceAttri->SetForeground(rgbColor(9, 9, 9));
        QVERIFY(!hl.ReadSettingsFile(path.toStdString())); // Symbol, Identifier, Reserved Word have no keys
        // With no filter or help file key present, both return to the defaults checked here. An
        // unparseable Foreground keeps the old colour, while the $-prefixed hex Background is read
        // as clWindow.
        QCOMPARE(hl.DefaultFilter(), std::string("All Files (*.*)|*.*"));
        QCOMPARE(hl.HelpFile(), std::string());
        QCOMPARE(hl.CommentAttri->Style(), TFontStyles(fsItalic | fsStrikeOut));
        QCOMPARE(hl.CommentAttri->Foreground(), rgbColor(0, 128, 0));
        QCOMPARE(hl.SpaceAttri->Foreground(), rgbColor(9, 9, 9));
        QCOMPARE(hl.SpaceAttri->Background(), clWindow);

        // A file that cannot be read changes nothing.
        TTinyHighlighter untouched;
        untouched.SetDefaultFilter("mine");
        // The read fails before anything is applied, so the filter set above remains.
        QVERIFY(!untouched.ReadSettingsFile(dir.filePath("missing.hgl").toStdString()));
        QCOMPARE(untouched.DefaultFilter(), std::string("mine"));
        // Writing through a link updates the file it points to.
        const QString real = dir.filePath("real.hgl"), link = dir.filePath("link.hgl");
        writeFile(real, "[Other]\nx=1\n");
        QVERIFY(QFile::link(real, link));
        // The link stays a link, and its target gains the highlighter's Filter key.
        QVERIFY(untouched.WriteSettingsFile(link.toStdString()));
        QVERIFY(QFileInfo(link).isSymLink());
        QVERIFY(readFile(real).find("Filter=mine") != std::string::npos);
        // A file that cannot be written is reported.
        QVERIFY(!untouched.WriteSettingsFile(dir.filePath("no/such/dir/x.hgl").toStdString()));
    }

    void lineSplitting_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("lines");
        // CR, LF and CR LF each end one line, and LF followed by CR counts as two breaks. A final
        // break adds no empty line, and empty text yields no lines.
        QTest::newRow("empty") << QByteArray() << QStringList();
        QTest::newRow("no break") << QByteArray("a") << QStringList{"a"};
        QTest::newRow("mixed breaks") << QByteArray("a\r\nb\rc\nd") << QStringList{"a", "b", "c", "d"};
        QTest::newRow("trailing break") << QByteArray("a\n") << QStringList{"a"};
        QTest::newRow("blank lines") << QByteArray("\n\r\n\r") << QStringList{"", "", ""};
        QTest::newRow("LF CR is two breaks") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
    }
    void lineSplitting()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, lines);
        QStringList got;
        std::int64_t expectedIndex = 0;
        ForEachLine(std::string_view(text.constData(), std::size_t(text.size())), [&](std::string_view l, std::int64_t i) {
            QCOMPARE(i, expectedIndex++);
            got << QString::fromUtf8(l.data(), qsizetype(l.size()));
        });
        QCOMPARE(got, lines);
    }

    // A text can hold more lines than an int counts: numbers go on past 2^31.
    void lineNumbersPastInt()
    {
        const std::int64_t intMax = std::numeric_limits<int>::max();
        std::vector<std::int64_t> seen;
        // The third argument is the number given to the first line, and counting continues past
        // the int range.
        ForEachLine("a\nb\nc", [&](std::string_view, std::int64_t i) { seen.push_back(i); }, intMax - 1);
        QCOMPARE(seen, (std::vector<std::int64_t>{intMax - 1, intMax, intMax + 1}));
        TTinyHighlighter hl;
        std::string dump;
        DumpTokens(hl, "x\ny", dump, intMax + 1);
        QCOMPARE(dump, std::string("2147483648\t0\tIdentifier\tx\n2147483648\tstate\t0\n"
                                   "2147483649\t0\tIdentifier\ty\n2147483649\tstate\t0\n"));
    }

    void tokenDump()
    {
        TTinyHighlighter hl;
        hl.SetLineState(TTinyHighlighter::rsComment); // must be reset for the first line
        const std::string dump = DumpTokens(hl, "end {a\\b\tc\r\n}\xC3\xA9\n\nx");
        QCOMPARE(dump, std::string("1\t0\tReserved Word\tend\n"
                                   "1\t3\tSpace\t \n"
                                   "1\t4\tComment\t{a\\\\b\\tc\n"
                                   "1\tstate\t1\n"
                                   "2\t0\tComment\t}\n"
                                   "2\t1\tSymbol\t\xC3\xA9\n"
                                   "2\tstate\t0\n"
                                   "3\tstate\t0\n"
                                   "4\t0\tIdentifier\tx\n"
                                   "4\tstate\t0\n"));
    }

    void keywordTable()
    {
        TKeywordTable ci(false);
        // Duplicates, compared without case, and empty words are refused.
        QVERIFY(ci.Add("Begin", 1));
        QVERIFY(!ci.Add("BEGIN", 2));
        QVERIFY(!ci.Add("", 3));
        // AddList splits at commas, trims blanks and skips empty items, so two words are added.
        QCOMPARE(ci.AddList(",,float4, float8 ,,", 4), 2);
        for (const char *w : {"begin", "BEGIN", "bEgIn"})
            QCOMPARE(ci.Find(w), 1);
        QCOMPARE(ci.Find("float8"), 4);
        // Only whole words match: prefixes and extensions of an entry give -1.
        QCOMPARE(ci.Find("FLOAT5"), -1);
        QCOMPARE(ci.Find("begi"), -1);
        QCOMPARE(ci.Find("beginx"), -1);
        QCOMPARE(ci.Find(""), -1);

        TKeywordTable cs(true, "while,for", 7);
        QCOMPARE(cs.Find("while"), 7);
        QCOMPARE(cs.Find("While"), -1);
        QCOMPARE(cs.Find("WHILE"), -1);

        // Many words force rehashing; each stays findable with its own tag.
        TKeywordTable big(true);
        // 2000 entries make the table grow, and each tag must survive that.
        for (int i = 0; i < 2000; ++i)
            QVERIFY(big.Add("w" + std::to_string(i), i));
        for (int i = 0; i < 2000; ++i)
            QCOMPARE(big.Find("w" + std::to_string(i)), i);
        QCOMPARE(big.Count(), std::size_t(2000));

        // Words that agree in length and in their first eight bytes hash
        // alike: more of them than a bucket holds still each find their tag.
        TKeywordTable shared(false);
        // All ten share their length and first eight bytes, so only the full comparison tells them
        // apart.
        for (int i = 0; i < 10; ++i)
            QVERIFY(shared.Add("Prefix__" + std::to_string(i) + "z", i));
        for (int i = 0; i < 10; ++i)
            QCOMPARE(shared.Find("PREFIX__" + std::to_string(i) + "Z"), i);
        QCOMPARE(shared.Find("prefix__xz"), -1);
        QCOMPARE(shared.Find("prefix__1"), -1);
        QVERIFY(!shared.Add("prefix__3Z", 99));

        // Hashing while scanning agrees with hashing the word.
        std::uint32_t h = 0;
        const std::string_view line = "  FLOAT8+x";
        // ScanWord returns the word's end, 8 for FLOAT8 starting at 2, and sets h to the hash Find
        // accepts in place of hashing again.
        const std::size_t end = ci.ScanWord(line, 2, TCharSet::FromPattern("0-9A-Za-z"), h);
        QCOMPARE(end, std::size_t(8));
        QCOMPARE(ci.Find(line.substr(2, 6), h), 4);
        // Found in place in the line; a word longer than every entry is none.
        QCOMPARE(ci.FindIn(line, 2, 8), 4);
        // The last argument is returned when nothing matches: "float8float8" spans 12 bytes,
        // longer than every entry, so it gives 0.
        QCOMPARE(ci.FindIn("xx begin", 3, 8, 0), 1);
        QCOMPARE(ci.FindIn("float8float8", 0, 12, 0), 0);
    }

    // A word is hashed from the line in place when eight bytes can be read
    // there, and byte by byte otherwise: both must find the same entry, in
    // any letter case for a case-insensitive table.
    void keywordHashInPlace()
    {
        TKeywordTable ci(false);
        const char *words[] = {"a", "end", "Begin", "initialization", "x_1", "\xC3\xA9t\xC3\xA9", "@@", "[z]"};
        for (int i = 0; i < int(std::size(words)); ++i)
            QVERIFY(ci.Add(words[i], i));
        for (int i = 0; i < int(std::size(words)); ++i) {
            std::string upper = words[i];
            for (char &c : upper)
                if (c >= 'a' && c <= 'z')
                    c = char(c - 32);
            // Ten trailing blanks leave room for an eight-byte read past the word; the second
            // HashIn cuts the line at the word's end, so fewer bytes follow it.
            const std::string line = "  " + upper + "          ";
            const std::size_t end = 2 + upper.size();
            QCOMPARE(ci.Find(upper), i);
            QCOMPARE(ci.Find(std::string_view(line).substr(2, upper.size()), ci.HashIn(line, 2, end)), i);
            QCOMPARE(ci.HashIn(line, 2, end), ci.HashIn(line.substr(0, end), 2, end));
            // A word that ends its line, at every distance from the line's start.
            for (std::size_t pad = 0; pad < 10; ++pad) {
                // Padding of 0 to 9 bytes puts the word's end at every distance from the line's
                // start, so both hashing paths are compared with Hash.
                const std::string last = std::string(pad, '+') + upper;
                QCOMPARE(ci.HashIn(last, pad, last.size()), ci.Hash(words[i]));
                QCOMPARE(ci.FindIn(last, pad, last.size()), i);
            }
        }
        // Bytes next to the letters do not fold into them.
        QCOMPARE(ci.Find("@@"), 6);
        // '`' and '{' differ from '@' and '[' by 32, the gap between an ASCII letter's two cases,
        // yet must not match them.
        QCOMPARE(ci.Find("``"), -1);
        QCOMPARE(ci.Find("{Z}"), -1);
        QCOMPARE(ci.Find("[Z]"), 7);
        QCOMPARE(ci.Find("\xC3\x89T\xC3\x89"), -1); // only ASCII letters fold
    }
};

QTEST_GUILESS_MAIN(TestHighlighterBase)
#include "tst_highlighterbase.moc"

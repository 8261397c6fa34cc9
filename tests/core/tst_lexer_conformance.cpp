// What every lexer must do, checked over every highlighter of the catalogue
// (a language joins by being there) and a General lexer with every option on.
#include "base/Utf8.h"
#include "highlight/HighlighterBase.h"
#include "highlight/TokenDump.h"
#include "highlighters/HighlighterCatalogue.h"
#include "highlighters/HighlighterGeneral.h"
#include "highlighters/HighlighterSQL.h"
#include "highlighters/HighlighterWeb.h"

#include <QtTest>

#include <array>
#include <chrono>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "AllocationCounter.h"

using namespace tarvel;

namespace {

// WalkLine's result: token spans with attribute indexes, each token's kind and the state at the
// line end; after a fault, only what was gathered before it.
struct TWalk {
    TLineTokens tokens;
    std::vector<int> kinds;
    TLineState state = 0;
    std::string fault; // empty when the walk kept every rule
};

// Where a character starts, so a token end can be checked against it.
std::vector<bool> CharacterStarts(std::string_view line)
{
    // One flag per byte plus one past the end, so a token that ends exactly at the line end finds
    // a true flag.
    std::vector<bool> starts(line.size() + 1, false);
    // Steps by sequence length, so only the bytes where a character begins are flagged.
    for (std::size_t i = 0; i < line.size(); i += utf8::SequenceLength(line, i))
        starts[i] = true;
    starts[line.size()] = true;
    return starts;
}

// Samples kept word for word that leave a kind out: the style sheet's has no
// string, PHP's no unrecognised character.
bool SampleOmits(const TCustomHighlighter &hl, int kind)
{
    return (hl.LanguageName() == "Cascading Style Sheet" && kind == 5) || (hl.LanguageName() == "PHP" && kind == 8);
}

// The web highlighters read a NUL inside a line as a space; the others end
// the line's scan there.
std::size_t ScannedLength(const TCustomHighlighter &hl, std::string_view line)
{
    // Web highlighters, recognised by their shared base, are expected to cover the whole line
    // including any NUL.
    if (dynamic_cast<const TWebBase *>(&hl))
        return line.size();
    const std::size_t nul = line.find('\0');
    // For any other lexer the tokens must stop at the first NUL, or at the line end when there is
    // none.
    return nul == std::string_view::npos ? line.size() : nul;
}

// The token protocol over one line, from state, checking each step.
TWalk WalkLine(TCustomHighlighter &hl, std::string_view line, TLineState state)
{
    TWalk w;
    w.tokens.reserve(line.size() + 1);
    w.kinds.reserve(line.size() + 1);
    const std::vector<bool> starts = CharacterStarts(line);
    // The state is set before StartLine so the line is scanned from it.
    hl.SetLineState(state);
    hl.StartLine(line, 0);
    std::size_t expected = 0;
    // Taken after StartLine, so only token stepping is checked for allocations.
    const long before = gAllocations;
    while (!hl.AtLineEnd()) {
        const std::size_t start = hl.TokenStart();
        const std::size_t length = hl.TokenView().size();
        // Each token must begin where the previous one ended, starting at offset 0.
        if (start != expected)
            return w.fault = "gap or overlap at " + std::to_string(expected), w;
        if (length == 0)
            return w.fault = "empty token at " + std::to_string(start), w;
        if (!starts[start + length])
            return w.fault = "token ends inside a UTF-8 sequence at " + std::to_string(start + length), w;
        if (!hl.TokenAttribute())
            return w.fault = "kind " + std::to_string(hl.TokenKind()) + " has no attribute", w;
        // Bounds the loop: contiguous non-empty tokens cannot outnumber the line's bytes.
        if (w.tokens.size() > line.size())
            return w.fault = "no progress", w;
        w.tokens.push_back({start, length, hl.AttributeIndex(hl.TokenAttribute())});
        w.kinds.push_back(hl.TokenKind());
        expected = start + length;
        hl.NextToken();
    }
    if (gAllocations != before)
        return w.fault = "allocated while scanning", w;
    // One more NextToken at the line end must leave the lexer at the end.
    hl.NextToken();
    if (!hl.AtLineEnd())
        return w.fault = "moved past the line end", w;
    // For example, a non-web lexer over a NUL-containing line whose NUL sits at offset 1 must stop
    // its tokens at 1, while a web lexer must reach the full length.
    if (expected != ScannedLength(hl, line))
        return w.fault = "tokens end at " + std::to_string(expected) + " of " + std::to_string(ScannedLength(hl, line)), w;
    w.state = hl.LineState();
    return w;
}

// Compares Start, Length and Attribute field by field; kinds are not part of the comparison.
bool SameTokens(const TLineTokens &a, const TLineTokens &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].Start != b[i].Start || a[i].Length != b[i].Length || a[i].Attribute != b[i].Attribute)
            return false;
    return true;
}

// Sample lines first, then fixed constructs, NUL-bearing lines and 300 seeded random lines, so
// every run scans the same corpus.
std::vector<std::string> Corpus(const TCustomHighlighter &hl)
{
    std::vector<std::string> lines;
    ForEachLine(hl.SampleSource(), [&](std::string_view l, std::int64_t) { lines.emplace_back(l); });
    // Openers, closers and continuations of the constructs the languages know.
    for (const char *l : {"", " ", "/*", "*/", "/* a */ b", "(*", "*)", "{", "}", "{$R+}", "{$", "//", "'", "''", "'''",
                          "\"", "\"\"\"", "\"a\\", "'a\\", "\\", "#", "#define X \\", "#if /* c", "#if /* c */ x",
                          "#x // y", "asm", "end;", "property X: Integer read F;", "exports f index 1 name 'g';",
                          "0x1F 0755 1.5e-3 1..2 08 1e 0x 1LLL .5 $FF #13#10", "a\rb\nc\r\nd", "@ $ ` \\ |",
                          "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "\x80\xBF\xC0\xAF\xED\xA0\x80\xF5\xFF\xE2\x82",
                          "\"\xE2\x82", "/*\xC3", "'\xC3"})
        lines.emplace_back(l);
    using namespace std::string_view_literals;
    // The sv literals keep the embedded NULs; plain C strings would end at the first one.
    for (std::string_view l : {"a\0b"sv, "/*\0*/"sv, "'\0'"sv, "#if\0x"sv, "\0"sv, "(*\0"sv})
        lines.emplace_back(l);
    // Random bytes, weighted towards the characters lexers care about.
    std::mt19937 rng(20261215);
    const std::string punct = "\"'\\/*(){}[]#$.;:<>=+-_0123456789eExXaz \t\r\n";
    // Lines run from 0 to 63 bytes; about two bytes in three come from punct, the rest are any
    // byte value.
    for (int i = 0; i < 300; ++i) {
        std::string l(rng() % 64, ' ');
        for (char &c : l)
            c = rng() % 3 ? punct[rng() % punct.size()] : char(rng() % 256);
        lines.push_back(std::move(l));
    }
    return lines;
}

} // namespace

// Holds every lexer the rows point at, so the raw pointers in the data rows stay valid for the
// whole run.
class TestLexerConformance : public QObject {
    Q_OBJECT

    THighlighterCatalogue fCatalogue;
    TGeneralHighlighter fGeneral; // every option on, beside the plain-text instance
    // Every SQL dialect; the catalogue's instance has one of them.
    std::array<TSQLHighlighter, kSQLDialectCount> fSql;

private slots:
    // Configures the extra lexers once, before the data functions hand out pointers to them.
    void initTestCase()
    {
        fGeneral.SetComments(csAnsiStyle | csPasStyle | csCStyle | csCPPStyle | csAsmStyle);
        fGeneral.SetDetectPreprocessor(true);
        fGeneral.SetKeyWords({"begin", "end", "while"});
        // Element d gets dialect d, so the array covers each dialect once.
        for (int d = 0; d < kSQLDialectCount; ++d)
            fSql[std::size_t(d)].SetSQLDialect(TSQLDialect(d));
    }

    // One row per catalogue instance, then the fully configured General lexer, then one row per
    // SQL dialect named by its caption.
    void lexers_data()
    {
        QTest::addColumn<TCustomHighlighter *>("hl");
        for (const THighlighterInstance &i : fCatalogue.Instances())
            QTest::newRow(i.Name.c_str()) << i.Highlighter;
        QTest::newRow("General, every option") << static_cast<TCustomHighlighter *>(&fGeneral);
        for (TSQLHighlighter &sql : fSql)
            QTest::addRow("SQL, %s", TSQLHighlighter::DialectCaption(sql.SQLDialect()))
                << static_cast<TCustomHighlighter *>(&sql);
    }

    // Each test's data function reuses lexers_data, so every test runs over the same lexers.
    void attributesAreListed_data() { lexers_data(); }
    void attributesAreListed()
    {
        QFETCH(TCustomHighlighter *, hl);
        // Every default attribute a lexer offers must be one of its listed attributes.
        for (int kind = dakComment; kind <= dakSymbol; ++kind)
            if (const THighlighterAttributes *a = hl->DefaultAttribute(kind))
                QVERIFY2(hl->AttributeIndex(a) >= 0, qPrintable(QString("default kind %1").arg(kind)));
        // Kinds just outside the default range must give no attribute.
        QVERIFY(!hl->DefaultAttribute(-1) && !hl->DefaultAttribute(dakSymbol + 1));
        QVERIFY2(hl->TokenKindCount() > 0, "the lexer does not tell its token kinds");
        // Any token kind that has an attribute must also point into the lexer's own list.
        for (int kind = 0; kind < hl->TokenKindCount(); ++kind)
            if (const THighlighterAttributes *a = hl->KindAttribute(kind))
                QVERIFY2(hl->AttributeIndex(a) >= 0, qPrintable(QString("token kind %1").arg(kind)));
    }

    void sampleShowsEveryKind_data() { lexers_data(); }
    void sampleShowsEveryKind()
    {
        QFETCH(TCustomHighlighter *, hl);
        const std::string sample = hl->SampleSource();
        if (sample.empty())
            QSKIP("no sample source");
        std::set<int> seen;
        TLineState state = 0;
        // The sample is scanned as a document: state is reset on the first line and carried over
        // from the previous line after that.
        ForEachLine(sample, [&](std::string_view line, std::int64_t index) {
            if (index == 0)
                hl->ResetLineState();
            else
                hl->SetLineState(state);
            for (hl->StartLine(line, index); !hl->AtLineEnd(); hl->NextToken())
                seen.insert(hl->TokenKind());
            state = hl->LineState();
        });
        // Kinds without an attribute, and the omissions SampleOmits names, need not appear.
        for (int kind = 0; kind < hl->TokenKindCount(); ++kind)
            if (hl->KindAttribute(kind) && !SampleOmits(*hl, kind))
                QVERIFY2(seen.count(kind), qPrintable(QString("token kind %1 missing from the sample").arg(kind)));
    }

    // From every state a lexer reaches, every line of a corpus of samples,
    // openers, NULs, malformed UTF-8 and random bytes must scan soundly.
    void everyStateEveryLine_data() { lexers_data(); }
    // Finds every reachable state by closure: each state is scanned with every corpus line, and
    // each new end state is queued and scanned in turn.
    void everyStateEveryLine()
    {
        QFETCH(TCustomHighlighter *, hl);
        const std::vector<std::string> lines = Corpus(*hl);
        hl->ResetLineState();
        // The initial state is read after a reset and an empty StartLine, as a document would
        // begin.
        hl->StartLine("", 0);
        std::vector<TLineState> states{hl->LineState()};
        std::set<TLineState> known(states.begin(), states.end());
        TLineTokens whole;
        // Reserved so ScanLine's output does not have to grow during the allocation check.
        whole.reserve(1024);
        for (std::size_t s = 0; s < states.size(); ++s) {
            // Caps the closure so a lexer with unbounded states fails instead of looping.
            QVERIFY2(states.size() < 256, "a lexer should not produce this many line states");
            for (const std::string &line : lines) {
                const TLineState from = states[s];
                const TWalk walk = WalkLine(*hl, line, from);
                QVERIFY2(walk.fault.empty(), qPrintable(QString("state %1, line '%2': %3")
                                                           .arg(from)
                                                           .arg(QString::fromLatin1(line.data(), int(line.size())))
                                                           .arg(QString::fromStdString(walk.fault))));
                // The whole-line scan agrees with the walk and allocates nothing.
                hl->SetLineState(from);
                const long before = gAllocations;
                hl->ScanLine(line, 0, whole);
                QCOMPARE(gAllocations, before);
                QVERIFY2(SameTokens(whole, walk.tokens), qPrintable(QString("state %1, line '%2'").arg(from)
                                                                       .arg(QString::fromLatin1(line.data(), int(line.size())))));
                QCOMPARE(hl->LineState(), walk.state);
                // Nothing but the stored state carries over: scanned again
                // after another line, the same line ends the same way.
                QCOMPARE(WalkLine(*hl, line, from).state, walk.state);
                // insert reports true only for a state not met before, which is then queued.
                if (known.insert(walk.state).second)
                    states.push_back(walk.state);
            }
        }
    }

    // A huge line of one construct is scanned in one pass, not rescanned.
    void hugeLines_data() { lexers_data(); }
    // Each fill is repeated until the line reaches at least 1 MiB; multi-byte fills can overshoot
    // it slightly.
    void hugeLines()
    {
        QFETCH(TCustomHighlighter *, hl);
        const std::size_t size = 1 << 20;
        TLineTokens tokens;
        // Fills include openers that are never closed and runs of non-ASCII bytes.
        for (const char *fill : {"a", "(", "(*", "/*", "\"", "'", "$", "#", "1.", "/", "{", "\\", "\xC3", "\xE2\x82\xAC"}) {
            std::string line;
            while (line.size() < size)
                line += fill;
            const auto t0 = std::chrono::steady_clock::now();
            hl->ResetLineState();
            hl->ScanLine(line, 0, tokens);
            const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            std::size_t covered = 0;
            for (const TLineToken &t : tokens)
                covered += t.Length;
            // None of these lines holds a NUL, so the tokens must cover every byte.
            QCOMPARE(covered, line.size());
            // A five-second limit per fill; the fill is the failure message.
            QVERIFY2(secs < 5.0, fill);
        }
    }
};

// Generates main with a Qt core application and no GUI.
QTEST_GUILESS_MAIN(TestLexerConformance)
#include "tst_lexer_conformance.moc"

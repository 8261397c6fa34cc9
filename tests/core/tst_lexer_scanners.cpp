// The scanners the language lexers share, each over a table of lines.
#include "base/AsciiText.h"
#include "base/Utf8.h"
#include "highlight/Scanners.h"

#include <QtTest>

#include <random>

using namespace tarvel;
using lex::TEscape;
using lex::TStop;

// Registers the enums with Qt's metatype system so they can serve as QTest data columns.
Q_DECLARE_METATYPE(lex::TEscape)
Q_DECLARE_METATYPE(lex::TStop)

namespace {

// Takes the size from the array, so embedded NULs stay in the view.
std::string_view view(const QByteArray &b) { return {b.constData(), std::size_t(b.size())}; }

// A scanner that takes sixteen bytes at a time, the last ones through
// the line's final block, must stop exactly where a byte-by-byte scan
// over set stops, at any offset and line length, and never count the
// run's bytes that follow the line in its buffer. Lines are runs of run,
// one byte in breakEvery from breakers.
template <class Scan>
void CheckAgainstByteScan(Scan scan, const TCharSet &set, char run, const std::string &breakers, unsigned breakEvery,
                          unsigned seed)
{
    // Seeded by the caller, so a failing round reproduces.
    std::mt19937 rng(seed);
    for (int round = 0; round < 2000; ++round) {
        // Line lengths run from 0 to 47 bytes.
        std::string buffer(rng() % 48, run);
        for (char &c : buffer)
            c = rng() % breakEvery ? run : breakers[rng() % breakers.size()];
        const std::size_t length = buffer.size();
        // Sixteen run bytes after the view's end: a scanner that counted bytes past the line would
        // overshoot, and the comparison would catch it.
        buffer += std::string(16, run);
        const std::string_view line(buffer.data(), length);
        // Every start position, including the line end itself, is compared with SkipWhile over
        // set.
        for (std::size_t pos = 0; pos <= line.size(); ++pos)
            QCOMPARE(scan(line, pos), lex::SkipWhile(line, pos, set));
    }
}

} // namespace

class TestLexerScanners : public QObject {
    Q_OBJECT
private slots:
    // end is the offset just past the scanned text; stop tells whether the closer was found or the
    // line ran out.
    void quoted_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<TEscape>("escape");
        QTest::addColumn<bool>("doubledOpener");
        QTest::addColumn<int>("end");
        QTest::addColumn<TStop>("stop");
        const auto row = [](const char *name, const QByteArray &line, TEscape e, bool doubled, int end, TStop stop) {
            QTest::newRow(name) << line << e << doubled << end << stop;
        };
        row("plain", "'ab' x", TEscape::None, false, 4, TStop::Closed);
        row("unclosed runs to the line end", "'ab", TEscape::None, false, 3, TStop::LineBreak);
        // The NUL at offset 2 ends the scan like a line break.
        row("stops at NUL", QByteArray("'a\0b'", 5), TEscape::None, false, 2, TStop::LineBreak);
        row("opener alone", "'", TEscape::None, false, 1, TStop::LineBreak);
        row("no escape: backslash is text", "'a\\' b'", TEscape::None, false, 4, TStop::Closed);
        // The doubled quote is text, so the closing quote at offset 6 gives end 7.
        row("doubled delimiter is text", "'it''s' x", TEscape::Doubled, false, 7, TStop::Closed);
        row("doubled at the end", "'a'''", TEscape::Doubled, false, 5, TStop::Closed);
        row("pair escapes the quote", "'a\\'b' x", TEscape::BackslashPair, false, 6, TStop::Closed);
        row("pair of backslashes then quote", "'a\\\\' x", TEscape::BackslashPair, false, 5, TStop::Closed);
        row("pair: trailing backslash", "'a\\", TEscape::BackslashPair, false, 3, TStop::LineBreak);
        // Three backslashes form an odd run, so the quote after them is escaped and the quote at
        // offset 6 closes.
        row("odd run escapes", "'\\\\\\'x' y", TEscape::OddBackslashRun, false, 7, TStop::Closed);
        // Two backslashes form an even run, so the quote at offset 3 closes and end is 4.
        row("even run closes", "'\\\\' y", TEscape::OddBackslashRun, false, 4, TStop::Closed);
        row("run broken by a letter", "'\\a' y", TEscape::OddBackslashRun, false, 4, TStop::Closed);
        // A quote right after a backslash never closes, whatever the run's length, so the scan
        // goes on to the quote at offset 6.
        row("quote after backslash, even run", "'\\\\' y'", TEscape::QuoteAfterBackslash, false, 7, TStop::Closed);
        row("quote after backslash", "'\\' y'", TEscape::QuoteAfterBackslash, false, 6, TStop::Closed);
        // With doubledOpener set, three quotes open the string and the first quote from offset 3
        // on closes it.
        row("triple opener closes at offset 3+", "'''ab'", TEscape::None, true, 6, TStop::Closed);
        row("triple opener, nothing after", "'''", TEscape::None, true, 3, TStop::LineBreak);
        // Two quotes with no third are an empty string closed at offset 2.
        row("empty string is not a triple", "'' x'", TEscape::None, true, 2, TStop::Closed);
        row("doubled opener ignored when off", "'''ab'", TEscape::None, false, 2, TStop::Closed);
    }
    void quoted()
    {
        QFETCH(QByteArray, line);
        QFETCH(TEscape, escape);
        QFETCH(bool, doubledOpener);
        QFETCH(int, end);
        QFETCH(TStop, stop);
        // Every row scans from offset 0 with the single quote as delimiter.
        const lex::TScanEnd got = lex::ScanQuoted(view(line), 0, '\'', escape, doubledOpener);
        QCOMPARE(int(got.End), end);
        QCOMPARE(got.Stop, stop);
    }

    // Backslashes before the opener never escape anything inside.
    void escapesCountFromTheOpener()
    {
        // The backslash at offset 0 lies before the opener, so the quote at offset 3 closes and
        // end is 4.
        QCOMPARE(lex::ScanQuoted("\\'x' y", 1, '\'', TEscape::OddBackslashRun).End, std::size_t(4));
        // The quote right after the opener closes at once, despite the backslash before the
        // opener.
        QCOMPARE(lex::ScanQuoted("\\'' y", 1, '\'', TEscape::QuoteAfterBackslash).End, std::size_t(3));
    }

    // from is the offset just past the opening quote, or 0 when the line continues a string.
    void continuedString_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("end");
        QTest::addColumn<TStop>("stop");
        QTest::newRow("closed") << QByteArray("\"ab\" x") << 1 << 4 << TStop::Closed;
        QTest::newRow("escaped quote") << QByteArray("\"a\\\"b\"") << 1 << 6 << TStop::Closed;
        // A single trailing backslash carries the string onto the next line, and end is the line
        // length.
        QTest::newRow("trailing backslash continues") << QByteArray("\"ab\\") << 1 << 4 << TStop::Continued;
        // An escaped backslash at the end does not continue the string, so the line break ends it.
        QTest::newRow("escaped backslash at the end") << QByteArray("\"ab\\\\") << 1 << 5 << TStop::LineBreak;
        QTest::newRow("quote in column 0 of the continuation") << QByteArray("\" x") << 0 << 1 << TStop::Closed;
        QTest::newRow("continuation goes on") << QByteArray("ab\\") << 0 << 3 << TStop::Continued;
    }
    void continuedString()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, from);
        QFETCH(int, end);
        QFETCH(TStop, stop);
        const lex::TScanEnd got = lex::ScanContinuedString(view(line), std::size_t(from), '"');
        QCOMPARE(int(got.End), end);
        QCOMPARE(got.Stop, stop);
    }

    // from is the offset just past the opener, so the opener's own bytes never close the comment.
    void blockComment_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("closer");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("end");
        QTest::addColumn<TStop>("stop");
        QTest::newRow("closed") << QByteArray("/* a */ b") << QByteArray("*/") << 2 << 7 << TStop::Closed;
        // The star of the opener lies before from, so the slash at offset 2 does not complete a
        // closer.
        QTest::newRow("opener does not close itself") << QByteArray("/*/ a") << QByteArray("*/") << 2 << 5
                                                      << TStop::LineBreak;
        QTest::newRow("continued line closes at once") << QByteArray("*/x") << QByteArray("*/") << 0 << 2
                                                       << TStop::Closed;
        // As in the row above, the slash right after the opener is skipped, and the closer at
        // offsets 10 and 11 gives end 12.
        QTest::newRow("opened inside a directive") << QByteArray("#if /*/ x */") << QByteArray("*/") << 6 << 12
                                                   << TStop::Closed;
        QTest::newRow("one-byte closer") << QByteArray("{ a } b") << QByteArray("}") << 1 << 5 << TStop::Closed;
        // A star at the line end without its closing parenthesis does not close.
        QTest::newRow("star at the end") << QByteArray("(* a *") << QByteArray("*)") << 2 << 6 << TStop::LineBreak;
    }
    void blockComment()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, closer);
        QFETCH(int, from);
        QFETCH(int, end);
        QFETCH(TStop, stop);
        const lex::TScanEnd got = lex::ScanBlockComment(view(line), std::size_t(from), view(closer));
        QCOMPARE(int(got.End), end);
        QCOMPARE(got.Stop, stop);
    }

    void numberRun_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("stopBeforeRange");
        QTest::addColumn<int>("end");
        QTest::newRow("digits") << QByteArray("123 x") << true << 3;
        QTest::newRow("float") << QByteArray("1.5e3;") << true << 5;
        // With stopBeforeRange the scan stops before the double dot, ending at 1; without it every
        // byte is in the set and the scan reaches 4.
        QTest::newRow("range stops") << QByteArray("1..5") << true << 1;
        QTest::newRow("range taken when not asked") << QByteArray("1..5") << false << 4;
        // A single dot at the line end is still taken.
        QTest::newRow("dot at the end") << QByteArray("7.") << true << 2;
        QTest::newRow("to the end") << QByteArray("42") << true << 2;
    }
    void numberRun()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, stopBeforeRange);
        QFETCH(int, end);
        // Every row uses the same set: digits, both cases of E and the dot.
        const TCharSet chars = TCharSet::FromPattern("0-9Ee.");
        QCOMPARE(int(lex::ScanNumberRun(view(line), 0, chars, stopBeforeRange)), end);
    }

    // An operator is taken as its longest recognised form of one to three bytes; plus followed by
    // minus is two operators.
    void cOperator_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("end");
        QTest::newRow("shift assign") << QByteArray("<<=x") << 3;
        QTest::newRow("shift") << QByteArray(">>x") << 2;
        QTest::newRow("arrow") << QByteArray("->y") << 2;
        QTest::newRow("scope") << QByteArray("::") << 2;
        QTest::newRow("not a pair") << QByteArray("+-") << 1;
        QTest::newRow("compare") << QByteArray("!=") << 2;
        // Two bars take no third byte, even an equals sign.
        QTest::newRow("no third for ||") << QByteArray("||=") << 2;
        QTest::newRow("alone at the end") << QByteArray("=") << 1;
    }
    void cOperator()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, end);
        QCOMPARE(int(lex::ScanCOperator(view(line), 0)), end);
    }

    // A well-formed sequence is skipped whole; each malformed form in these rows advances one
    // byte; an empty line returns 0.
    void unknownChar_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("end");
        QTest::newRow("ascii") << QByteArray("@x") << 1;
        QTest::newRow("two bytes") << QByteArray("\xC3\xA9x") << 2;
        QTest::newRow("three bytes") << QByteArray("\xE2\x82\xACx") << 3;
        QTest::newRow("four bytes") << QByteArray("\xF0\x9F\x98\x80x") << 4;
        QTest::newRow("lone continuation") << QByteArray("\x80\x80") << 1;
        QTest::newRow("truncated sequence") << QByteArray("\xE2\x82") << 1;
        QTest::newRow("overlong") << QByteArray("\xC0\xAF") << 1;
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << 1;
        QTest::newRow("nothing at the end") << QByteArray() << 0;
    }
    void unknownChar()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, end);
        QCOMPARE(int(lex::SkipUnknownChar(view(line), 0)), end);
    }

    void wordCharsMatchByteScan()
    {
        // Word characters against the byte scan, with a break about one byte in eight.
        CheckAgainstByteScan([](std::string_view line, std::size_t pos) { return lex::SkipWordChars(line, pos); },
                             TCharSet::FromPattern("0-9A-Z_a-z"), 'k', "aZz09_AzQ@[`{/:\x7f\x80\xC3\xFF ", 8, 7);
    }

    // Runs of blanks broken by line breaks, NUL and the bytes just past the
    // blanks.
    void blanksMatchByteScan()
    {
        // The set excludes 0, so NUL breaks a run; it is appended separately because the
        // eight-byte literal is given an explicit length.
        CheckAgainstByteScan([](std::string_view line, std::size_t pos) { return lex::SkipBlanks(line, pos); },
                             TCharSet::Range(1, 32) - TCharSet::FromPattern("\n\r"), ' ',
                             std::string("\t\x01\x1f\n\r!\x7f\x80", 8) + std::string(1, '\0'), 6, 11);
    }

    void accessorsStayInTheLine()
    {
        // At past the end and at a wrapped-around huge index both give 0, as does Before at offset
        // 0.
        const std::string_view line("ab", 1); // the 'b' is past the end
        QCOMPARE(lex::At(line, 1), 0);
        QCOMPARE(lex::At(line, std::size_t(-1)), 0);
        QCOMPARE(lex::Before(line, 0), 0);
        QCOMPARE(lex::Before(line, 1), 'a');
        // With no line break in the view, ToLineBreak returns the view's length.
        QCOMPARE(lex::ToLineBreak(line, 0), std::size_t(1));
    }

    void utf8RoundTrip()
    {
        // One code point from each UTF-8 length: the lead byte's sequence length must equal the
        // encoded size, and decoding must give the code point back.
        for (char32_t cp : {char32_t(0x41), char32_t(0xE9), char32_t(0x20AC), char32_t(0x1F600)}) {
            std::string s;
            utf8::Append(s, cp);
            const std::size_t len = utf8::SequenceLength(s, 0);
            QCOMPARE(len, s.size());
            QCOMPARE(utf8::Decode(s, 0, len), cp);
        }
    }

    void asciiText()
    {
        QCOMPARE(ascii::CompareNoCase("Comment", "COMMENT"), 0);
        QVERIFY(ascii::CompareNoCase("a", "B") < 0);
        // Equal up to the shorter string, the longer string sorts after the shorter one.
        QVERIFY(ascii::CompareNoCase("ab", "A") > 0);
        QVERIFY(!ascii::SameNoCase("\xC3\xA9", "\xC3\x89")); // non-ASCII is compared as is
        QCOMPARE(ascii::Trim(" \t x y \t"), std::string_view("x y"));
        // Trimming only blanks and tabs yields an empty view.
        QCOMPARE(ascii::Trim("  "), std::string_view());
    }
};

// Generates main with a Qt core application and no GUI.
QTEST_GUILESS_MAIN(TestLexerScanners)
#include "tst_lexer_scanners.moc"

/*
 * Tests the plain and regular-expression search engines that share the TSearchEngine interface:
 * forward matching with case folding and whole words, scoped searches driven by TSearchOptions,
 * backward search, replacement templates and replace-all over a range. Each test builds a fresh
 * engine through makeEngine and compiles a pattern; replacement tests also call SetReplacement
 * before any AppendReplacement or ReplaceAllInRange. replaceOneByOne and replaceAll reach the same
 * edit by two routes, and several tests require them to agree on both text and count. Every
 * position is a byte offset into UTF-8 text, so each Cyrillic letter counts as two.
 */
#include "search/EditRegexSearch.h"
#include "search/EditSearch.h"
#include "search/SearchRun.h"

#include <QtTest>

#include <memory>

using namespace tarvel;

namespace {

// A new engine per call, so no compiled pattern or option carries over between rows.
std::unique_ptr<TSearchEngine> makeEngine(bool regex)
{
    if (regex)
        return std::make_unique<TEditRegexSearch>();
    return std::make_unique<TEditSearch>();
}

// "start,end" of the first match from from, or "none".
QByteArray findForward(bool regex, const QByteArray &text, const QByteArray &pattern, bool matchCase,
                       bool wholeWord, std::size_t from = 0)
{
    auto engine = makeEngine(regex);
    std::string error;
    if (!engine->Compile(pattern.toStdString(), matchCase, error))
        return "error: " + QByteArray::fromStdString(error);
    // Whole-word matching is switched on after the pattern is compiled.
    engine->SetWholeWord(wholeWord);
    const std::string_view view(text.constData(), std::size_t(text.size()));
    TSearchMatch m;
    // Searches from from to the end of the text.
    switch (engine->FindForward(view, from, view.size(), m)) {
    case TMatchResult::Found:
        return QByteArray::number(qulonglong(m.Start)) + "," + QByteArray::number(qulonglong(m.End));
    case TMatchResult::NotFound:
        return "none";
    case TMatchResult::Failed:
        return "failed: " + QByteArray::fromStdString(engine->LastError());
    }
    // Any result outside the three cases gives an empty array.
    return {};
}

struct TReplaceCase {
    bool regex;
    bool matchCase;
    std::string pattern, replacement;
};

// Replaces every occurrence the way a prompting run does when each answer
// is Yes: on the live text, going on after each replacement.
std::string replaceOneByOne(const TReplaceCase &c, std::string text, std::size_t &count)
{
    auto engine = makeEngine(c.regex);
    std::string error;
    if (!engine->Compile(c.pattern, c.matchCase, error) || !engine->SetReplacement(c.replacement, error))
        return "error: " + error;
    count = 0;
    std::size_t pos = 0;
    TSearchMatch m;
    // Searches the live text, which changes after every replacement.
    while (pos <= text.size() && engine->FindForward(text, pos, text.size(), m) == TMatchResult::Found) {
        std::string replacement;
        // The replacement text is built from the match before the text is changed.
        engine->AppendReplacement(text, m, replacement);
        text.replace(m.Start, m.End - m.Start, replacement);
        ++count;
        // The next search starts where PosAfterReplacement puts it, computed on the changed text.
        pos = PosAfterReplacement(text, m, replacement.size());
    }
    return text;
}

// The same edit as replaceOneByOne, but as a single ReplaceAllInRange call over the whole text
// into out.
std::string replaceAll(const TReplaceCase &c, std::string_view text, std::size_t &count)
{
    auto engine = makeEngine(c.regex);
    std::string error, out;
    if (!engine->Compile(c.pattern, c.matchCase, error) || !engine->SetReplacement(c.replacement, error))
        return "error: " + error;
    // Any status other than Done is reported with the engine's last error.
    if (ReplaceAllInRange(*engine, text, 0, text.size(), out, count) != TReplaceAllStatus::Done)
        return "failed: " + engine->LastError();
    return out;
}

} // namespace

class TestSearch : public QObject {
    Q_OBJECT
private slots:
    void findForward_data()
    {
        QTest::addColumn<bool>("regex");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("pattern");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<QByteArray>("expected");

        // Plain engine.
        QTest::newRow("case kept") << false << QByteArray("Word word") << QByteArray("word") << true << false
                                   << QByteArray("5,9");
        // Six Cyrillic letters take 12 bytes, hence 0,12.
        QTest::newRow("Cyrillic folded across lead bytes")
            << false << QByteArray("ПРИВЕТ") << QByteArray("привет") << false << false << QByteArray("0,12");
        // "x " takes 2 bytes and the four letters 8 more, hence 2,10.
        QTest::newRow("Ё and ё") << false << QByteArray("x ЁЖИК") << QByteArray("ёжик") << false << false
                                 << QByteArray("2,10");
        QTest::newRow("Kelvin sign folds to k")
            << false << QByteArray("\xE2\x84\xAA") << QByteArray("k") << false << false << QByteArray("0,3");
        // Four letters and a blank make 9 bytes before the word, and its five letters take 10,
        // hence 9,19.
        QTest::newRow("whole Cyrillic word") << false << QByteArray("одно слово.") << QByteArray("слово") << true
                                             << true << QByteArray("9,19");
        QTest::newRow("word goes on after") << false << QByteArray("словом") << QByteArray("слово") << true << true
                                            << QByteArray("none");
        // The occurrence inside aword is rejected and the standalone one at offset 6 is found.
        QTest::newRow("word goes on before") << false << QByteArray("aword word") << QByteArray("word") << true
                                             << true << QByteArray("6,10");
        QTest::newRow("underscore is a word character")
            << false << QByteArray("b_a") << QByteArray("a") << true << true << QByteArray("none");
        QTest::newRow("digits are word characters")
            << false << QByteArray("x12 12") << QByteArray("12") << true << true << QByteArray("4,6");
        // The pattern starts with punctuation, so its left edge needs no blank after the letter
        // before it.
        QTest::newRow("punctuation edge needs no blank")
            << false << QByteArray("a.x") << QByteArray(".x") << true << true << QByteArray("1,3");
        // The bytes at offsets 0 and 4 neither fold nor block the match between them.
        QTest::newRow("invalid bytes around") << false << QByteArray("\xD0" "abc\xFF") << QByteArray("ABC") << false
                                              << false << QByteArray("1,4");
        QTest::newRow("truncated sequence never folds")
            << false << QByteArray("\xD0") << QByteArray("\xD0\xB0") << false << false << QByteArray("none");

        // Regular expressions.
        QTest::newRow("Unicode \\w") << true << QByteArray("mail: иван@почта") << QByteArray("(\\w+)@(\\w+)")
                                     << true << false << QByteArray("6,25");
        QTest::newRow("caseless Cyrillic") << true << QByteArray("ПРИВЕТ") << QByteArray("при.ет") << false << false
                                           << QByteArray("0,12");
        // ^ matches after the whole CR LF, at offset 3.
        QTest::newRow("^ after CR LF") << true << QByteArray("a\r\nb") << QByteArray("^b") << true << false
                                       << QByteArray("3,4");
        // $ matches before the CR, at offset 1.
        QTest::newRow("$ before CR LF") << true << QByteArray("a\r\nb") << QByteArray("a$") << true << false
                                        << QByteArray("0,1");
        // The dot does not match the byte at offset 1, so the first candidate fails and a-c at
        // offset 4 is found.
        QTest::newRow("dot skips an invalid byte")
            << true << QByteArray("a\xFF" "c a-c") << QByteArray("a.c") << true << false << QByteArray("4,7");
        // A byte pattern never matches a continuation byte inside a sequence.
        QTest::newRow("never inside a sequence")
            << true << QByteArray("\xD0\xB0") << QByteArray("\\x{B0}") << true << false << QByteArray("none");
        QTest::newRow("whole word by the same rule")
            << true << QByteArray("abc ab") << QByteArray("ab") << true << true << QByteArray("4,6");
        // The offset counts characters: the five letters and the parenthesis make 6.
        QTest::newRow("compile error offset in characters")
            << true << QByteArray("x") << QByteArray("слово(") << true << false
            << QByteArray("error: Error in regular expression at offset 6: missing closing parenthesis.");
        // Forty a's followed by ! make the alternation backtrack without end, and the engine must
        // report Failed with the match-limit message, not NotFound.
        QTest::newRow("runaway backtracking fails, not 'not found'")
            << true << QByteArray(40, 'a') + "!" << QByteArray("(a|aa)+$") << true << false
            << QByteArray("failed: The regular expression could not be matched: match limit exceeded.");
    }
    void findForward()
    {
        QFETCH(bool, regex);
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, pattern);
        QFETCH(bool, matchCase);
        QFETCH(bool, wholeWord);
        QFETCH(QByteArray, expected);
        QCOMPARE(::findForward(regex, text, pattern, matchCase, wholeWord), expected);
    }

    void scope_data()
    {
        QTest::addColumn<bool>("regex");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("pattern");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selEnd");
        QTest::addColumn<bool>("backwards");
        QTest::addColumn<bool>("entireScope");
        QTest::addColumn<bool>("selectedOnly");
        QTest::addColumn<QByteArray>("expected");

        // Three occurrences, at 0, 4 and 8.
        const QByteArray abc("abc abc abc");
        // A forward search starts at the selection end, 7, so the occurrence at 8 is found.
        QTest::newRow("forward from selection end") << false << abc << QByteArray("abc") << 4 << 7 << false << false
                                                    << false << QByteArray("8,11");
        QTest::newRow("backward from selection start")
            << false << abc << QByteArray("abc") << 4 << 7 << true << false << false << QByteArray("0,3");
        QTest::newRow("entire scope forward starts at the top")
            << false << abc << QByteArray("abc") << 4 << 7 << false << true << false << QByteArray("0,3");
        QTest::newRow("entire scope backward starts at the end")
            << false << abc << QByteArray("abc") << 4 << 4 << true << true << false << QByteArray("8,11");
        // Of the three occurrences, only the one at 4 to 7 lies wholly inside the selection from 2
        // to 9.
        QTest::newRow("selected only keeps inside")
            << false << abc << QByteArray("abc") << 2 << 9 << false << true << true << QByteArray("4,7");
        // Backward from 3 in aaa, the occurrence starting at 1 is preferred to the one at 0.
        QTest::newRow("rightmost start backward")
            << false << QByteArray("aaa") << QByteArray("aa") << 3 << 3 << true << false << false << QByteArray("1,3");
        // Two letters, a blank and two letters make 9 bytes, so backward from 9 finds 5,9.
        QTest::newRow("backward Cyrillic") << false << QByteArray("ёж ёж") << QByteArray("ёж") << 9 << 9 << true
                                           << false << false << QByteArray("5,9");
        // The empty match at the caret is skipped, and the next line start at 3 is found.
        QTest::newRow("empty match at the caret is passed forward")
            << true << QByteArray("ab\ncd") << QByteArray("^") << 0 << 0 << false << false << false
            << QByteArray("3,3");
        QTest::newRow("empty match at the caret is passed backward")
            << true << QByteArray("ab\ncd") << QByteArray("^") << 3 << 3 << true << false << false
            << QByteArray("0,0");
        // Backward from 3, the rightmost start wins, giving 2,3 rather than the longer 1,3.
        QTest::newRow("backward keeps a match ending at the caret")
            << true << QByteArray("axx") << QByteArray("x*") << 3 << 3 << true << false << false << QByteArray("2,3");
        // With entire scope, the empty match at the top counts although the caret is at 1.
        QTest::newRow("entire scope takes an empty match at the top")
            << true << QByteArray("ab") << QByteArray("^") << 1 << 1 << false << true << false << QByteArray("0,0");
        QTest::newRow("nothing before") << false << abc << QByteArray("abc") << 2 << 2 << true << false << false
                                        << QByteArray("none");
    }
    void scope()
    {
        QFETCH(bool, regex);
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, pattern);
        QFETCH(int, selStart);
        QFETCH(int, selEnd);
        QFETCH(bool, backwards);
        QFETCH(bool, entireScope);
        QFETCH(bool, selectedOnly);
        QFETCH(QByteArray, expected);

        auto engine = makeEngine(regex);
        std::string error;
        QVERIFY(engine->Compile(pattern.toStdString(), true, error));
        TSearchOptions options;
        options.Backwards = backwards;
        options.EntireScope = entireScope;
        options.SelectedOnly = selectedOnly;
        const std::string_view view(text.constData(), std::size_t(text.size()));
        // The scope comes from the text length, the selection and the options, then FindInScope
        // searches in it.
        const TSearchScope scope = SearchScope(view.size(), std::size_t(selStart), std::size_t(selEnd), options);
        TSearchMatch m;
        const TMatchResult r = FindInScope(*engine, view, scope, options, m);
        QByteArray got = "none";
        if (r == TMatchResult::Found)
            got = QByteArray::number(qulonglong(m.Start)) + "," + QByteArray::number(qulonglong(m.End));
        QCOMPARE(got, expected);
    }

    // A match far before the caret is found through the growing windows,
    // and one that straddles two windows is not lost.
    void backwardAcrossWindows()
    {
        // The trailing partial word never matches; the second needle is written at 199997, far
        // from both ends.
        std::string text = "needle" + std::string(300000, '.') + "need";
        text.replace(200000 - 3, 6, "needle");
        TEditSearch engine;
        std::string error;
        QVERIFY(engine.Compile("needle", true, error));
        TSearchMatch m;
        // A backward search over the whole text finds the later needle first.
        QCOMPARE(engine.FindBackward(text, 0, text.size(), m), TMatchResult::Found);
        QCOMPARE(m.Start, std::size_t(200000 - 3));
        // Ending the range five bytes into the later needle cuts it short, so only the one at
        // offset 0 is left.
        QCOMPARE(engine.FindBackward(text, 0, m.Start + 5, m), TMatchResult::Found);
        QCOMPARE(m.Start, std::size_t(0));
    }

    void replacement_data()
    {
        QTest::addColumn<bool>("regex");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("pattern");
        QTest::addColumn<QByteArray>("replacement");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("groups swapped") << true << QByteArray("ivan@mail") << QByteArray("(\\w+)@(\\w+)")
                                        << QByteArray("$2 at $1") << QByteArray("mail at ivan");
        QTest::newRow("whole match twice") << true << QByteArray("ab") << QByteArray("a") << QByteArray("$0$0")
                                           << QByteArray("aab");
        QTest::newRow("named group") << true << QByteArray("x=1") << QByteArray("(?<key>\\w)=(?<v>\\d)")
                                     << QByteArray("${v}=${key}") << QByteArray("1=x");
        QTest::newRow("numbered in braces") << true << QByteArray("ab") << QByteArray("(a)(b)")
                                            << QByteArray("${2}${1}") << QByteArray("ba");
        // $$ gives one dollar sign; a lone dollar and an unclosed brace are kept as typed.
        QTest::newRow("dollar escapes") << true << QByteArray("a") << QByteArray("a") << QByteArray("$$1 $ ${")
                                        << QByteArray("$1 $ ${");
        // \n and \t become control characters and a doubled backslash one backslash; the unknown
        // \q is kept as typed.
        QTest::newRow("backslash escapes") << true << QByteArray("a") << QByteArray("a")
                                           << QByteArray("\\n\\t\\\\\\q") << QByteArray("\n\t\\\\q");
        // A group that took no part in the match contributes nothing.
        QTest::newRow("unset group is empty") << true << QByteArray("b") << QByteArray("(a)|(b)")
                                              << QByteArray("[$1|$2]") << QByteArray("[|b]");
        // Referring to a group or name the expression lacks fails in SetReplacement, before any
        // search.
        QTest::newRow("missing group") << true << QByteArray("a") << QByteArray("(a)") << QByteArray("$2")
                                       << QByteArray("error: The replacement refers to group $2, which the regular "
                                                     "expression does not have.");
        QTest::newRow("missing name") << true << QByteArray("a") << QByteArray("(a)") << QByteArray("${no}")
                                      << QByteArray("error: The regular expression has no group named \"no\".");
        // The plain engine copies the replacement literally, dollars and backslashes included.
        QTest::newRow("plain takes it as typed")
            << false << QByteArray("a.b") << QByteArray(".") << QByteArray("$0\\n") << QByteArray("a$0\\nb");
        // One prefix per line start, and none after the final newline.
        QTest::newRow("^ prefixes each line once")
            << true << QByteArray("a\nb\n") << QByteArray("^") << QByteArray("> ") << QByteArray("> a\n> b\n");
        QTest::newRow("$ before CR LF once") << true << QByteArray("a\r\nb") << QByteArray("$") << QByteArray(";")
                                             << QByteArray("a;\r\nb;");
        QTest::newRow("^ on empty CR LF lines")
            << true << QByteArray("\r\n\r\n") << QByteArray("^") << QByteArray("#") << QByteArray("#\r\n#\r\n");
        // axxb gives four matches: empty at 0, xx, empty before b and empty at the end, hence
        // -a--b-.
        QTest::newRow("x* advances past empty matches")
            << true << QByteArray("axxb") << QByteArray("x*") << QByteArray("-") << QByteArray("-a--b-");
        QTest::newRow("invalid bytes kept") << true << QByteArray("\xFF" "a\xFE") << QByteArray("a")
                                            << QByteArray("б") << QByteArray("\xFF" "б\xFE");
    }
    void replacement()
    {
        QFETCH(bool, regex);
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, pattern);
        QFETCH(QByteArray, replacement);
        QFETCH(QByteArray, expected);
        std::size_t count = 0;
        const TReplaceCase c{regex, true, pattern.toStdString(), replacement.toStdString()};
        QCOMPARE(QByteArray::fromStdString(replaceAll(c, text.toStdString(), count)), expected);
    }

    void replaceAllEqualsOneByOne_data()
    {
        QTest::addColumn<bool>("regex");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<QByteArray>("pattern");
        QTest::addColumn<QByteArray>("replacement");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("count");

        // Not whole words, so the prefix of словом also counts, four occurrences in all.
        QTest::newRow("Cyrillic ignoring case") << false << false << QByteArray("слово") << QByteArray("Word")
                                                << QByteArray("Слово, СЛОВО; словом\nслОво") << 4;
        // Two non-overlapping pairs in five a's leave aaa; the shortened text must not be searched
        // again where it was changed.
        QTest::newRow("shrinking overlaps") << false << true << QByteArray("aa") << QByteArray("a")
                                            << QByteArray("aaaaa") << 2;
        // Each inserted aa must be passed over before searching on, or the run would never end.
        QTest::newRow("growing") << false << true << QByteArray("a") << QByteArray("aa") << QByteArray("aba") << 2;
        QTest::newRow("addresses") << true << true << QByteArray("(\\w+)@(\\w+)") << QByteArray("$2 at $1")
                                   << QByteArray("a@b, иван@почта\nx@y") << 3;
        QTest::newRow("empty matches") << true << true << QByteArray("x*") << QByteArray("-")
                                       << QByteArray("axxb\r\nx") << 6;
        QTest::newRow("line starts") << true << true << QByteArray("^") << QByteArray("\\t")
                                     << QByteArray("one\r\ntwo\n\nthree") << 4;
    }
    void replaceAllEqualsOneByOne()
    {
        QFETCH(bool, regex);
        QFETCH(bool, matchCase);
        QFETCH(QByteArray, pattern);
        QFETCH(QByteArray, replacement);
        QFETCH(QByteArray, text);
        QFETCH(int, count);
        // Both routes must give the same text, and both counts must equal the row's count.
        const TReplaceCase c{regex, matchCase, pattern.toStdString(), replacement.toStdString()};
        std::size_t slowCount = 0, fastCount = 0;
        const std::string slow = replaceOneByOne(c, text.toStdString(), slowCount);
        const std::string fast = replaceAll(c, text.toStdString(), fastCount);
        QCOMPARE(QByteArray::fromStdString(fast), QByteArray::fromStdString(slow));
        QCOMPARE(int(fastCount), count);
        QCOMPARE(int(slowCount), count);
    }

    // Short random texts of Cyrillic, CR LF and invalid bytes: the one-pass
    // result never differs from the one-by-one run, and a backward search
    // finds the occurrence a plain scan finds last.
    void randomTexts()
    {
        const char *pieces[] = {"a", "а", "А", "б", "Б", "ё", "Ё", "\r\n", "\n", " ", "_", "\xFF", "\xD0", "x", "1"};
        const TReplaceCase cases[] = {
            {false, false, "аб", "-"}, {false, false, "Ёa", "ё"}, {false, true, "a a", "b"},
            {true, false, "[аa]+", "<$0>"}, {true, true, "^|$", "#"}, {true, true, "(x)?б", "[$1]"},
            {true, false, "\\w+", "$0$0"}, {true, true, "a*", "-"},
        };
        unsigned seed = 7;
        std::size_t replaced = 0, foundBackward = 0;
        // A linear congruential step; the shift drops the low bits.
        auto next = [&seed] { return (seed = seed * 1103515245 + 12345) >> 16; };
        for (int round = 0; round < 300; ++round) {
            std::string text;
            // Each text is built from zero to eleven random pieces.
            for (unsigned n = next() % 12; n > 0; --n)
                text += pieces[next() % (sizeof pieces / sizeof *pieces)];
            for (const TReplaceCase &c : cases) {
                std::size_t slowCount = 0, fastCount = 0;
                const std::string slow = replaceOneByOne(c, text, slowCount);
                const std::string fast = replaceAll(c, text, fastCount);
                replaced += fastCount;
                // The failure shows the text in hex, since it can hold bytes that are not valid
                // UTF-8.
                if (slow != fast || slowCount != fastCount) {
                    const QByteArray hex = QByteArray::fromStdString(text).toHex();
                    QFAIL(qPrintable(QStringLiteral("'%1' in %2").arg(QString::fromStdString(c.pattern), hex)));
                }
            }
            TEditSearch engine;
            std::string error;
            QVERIFY(engine.Compile("аа", false, error)); // Cyrillic, any case
            TSearchMatch last, m;
            bool any = false;
            // Each search starts one character after the previous match's start, so overlapping
            // occurrences are seen and last ends as the rightmost start.
            for (std::size_t pos = 0; engine.FindForward(text, pos, text.size(), m) == TMatchResult::Found;
                 pos = NextCharPos(text, m.Start)) {
                last = m;
                any = true;
            }
            const TMatchResult r = engine.FindBackward(text, 0, text.size(), m);
            // A backward search must find something exactly when the forward scan did, and the
            // same start.
            QCOMPARE(r == TMatchResult::Found, any);
            if (any) {
                QCOMPARE(m.Start, last.Start);
                ++foundBackward;
            }
        }
        // Guards against rounds that replaced or found too little for the checks to mean much.
        QVERIFY(replaced > 1000 && foundBackward > 10);
    }

    void replaceAllInPartOfTheText()
    {
        TEditSearch engine;
        std::string error, out;
        QVERIFY(engine.Compile("a", true, error));
        QVERIFY(engine.SetReplacement("b", error));
        std::size_t count = 0;
        // An occurrence that runs past the range's end is not the range's.
        QCOMPARE(ReplaceAllInRange(engine, "aaaa", 1, 3, out, count), TReplaceAllStatus::Done);
        QCOMPARE(out, std::string("bb"));
        QVERIFY(engine.Compile("aa", true, error));
        // The pair at 1 to 3 is replaced; the pair from 3 would end past offset 4, so the last a
        // stays.
        QCOMPARE(ReplaceAllInRange(engine, "aaaa", 1, 4, out, count), TReplaceAllStatus::Done);
        QCOMPARE(out, std::string("ba"));
    }

    void replaceAllCancelled()
    {
        // Three progress steps of text, each byte a match.
        const std::string text(3 * ReplaceAllProgressStep, 'a');
        TEditSearch engine;
        std::string error, out;
        QVERIFY(engine.Compile("a", true, error));
        QVERIFY(engine.SetReplacement("b", error));
        std::size_t count = 0, reports = 0;
        // The test expects a report at each progress step: the first returns true, the second
        // false, so two reports and Cancelled.
        const auto status = ReplaceAllInRange(engine, text, 0, text.size(), out, count, [&](std::size_t pos) {
            ++reports;
            return pos < 2 * ReplaceAllProgressStep;
        });
        QCOMPARE(status, TReplaceAllStatus::Cancelled);
        QCOMPARE(reports, std::size_t(2));
    }

    // Only a plain search compares the texts; an expression compares what
    // the replacement would put in with what it replaces.
    void replacementKeepsMatch_data()
    {
        QTest::addColumn<bool>("regex");
        QTest::addColumn<QByteArray>("pattern");
        QTest::addColumn<QByteArray>("replacement");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("keeps");

        // Compiled ignoring case, a matches A; the plain pattern equals its replacement, so the
        // match counts as kept.
        QTest::newRow("plain equal") << false << QByteArray("a") << QByteArray("a") << QByteArray("A") << true;
        // The plain texts differ, so the match is not kept, even though the case-folded comparison
        // would hold.
        QTest::newRow("plain other") << false << QByteArray("a") << QByteArray("A") << QByteArray("a") << false;
        // $1 puts back exactly what was matched.
        QTest::newRow("group back") << true << QByteArray("(a)") << QByteArray("$1") << QByteArray("a") << true;
        QTest::newRow("doubled") << true << QByteArray("a") << QByteArray("$0$0") << QByteArray("a") << false;
        // The literal a+ differs from the matched aa.
        QTest::newRow("same text, other meaning")
            << true << QByteArray("a+") << QByteArray("a+") << QByteArray("aa") << false;
    }
    void replacementKeepsMatch()
    {
        QFETCH(bool, regex);
        QFETCH(QByteArray, pattern);
        QFETCH(QByteArray, replacement);
        QFETCH(QByteArray, text);
        QFETCH(bool, keeps);
        auto engine = makeEngine(regex);
        std::string error;
        // Compiled ignoring case in every row.
        QVERIFY(engine->Compile(pattern.toStdString(), false, error));
        QVERIFY(engine->SetReplacement(replacement.toStdString(), error));
        const std::string t = text.toStdString();
        TSearchMatch m;
        QCOMPARE(engine->FindForward(t, 0, t.size(), m), TMatchResult::Found);
        QCOMPARE(engine->ReplacementKeepsMatch(t, m), keeps);
    }
};

// Generates main without creating any Qt application object.
QTEST_APPLESS_MAIN(TestSearch)
#include "tst_search.moc"

/*
 * Checks the block text operations through small helpers that turn Qt strings into UTF-8 bytes and
 * back: UTF-8 decoding that keeps bad bytes, case change, locale-aware row sorting and summing the
 * numbers found in rows. Each data-driven slot pairs a _data table with a slot that fetches one
 * row at a time. The progress tests build inputs of three ProgressByteStep or ProgressRowStep
 * units so that the callback runs several times. They then pass a callback that is true only while
 * done is 0, so the operation stops at its second report and returns no value.
 */
#include "base/Utf8.h"
#include "textops/BlockSum.h"
#include "textops/CaseConvert.h"
#include "textops/LineSort.h"

#include <QtTest>

using namespace tarvel;

namespace {

// Converts to UTF-8 for ChangeCase and back; the default locale ru_RU is what the Cyrillic rows
// use.
QString Case(const QString &text, int kind, const std::string &locale = "ru_RU")
{
    return QString::fromStdString(ChangeCase(text.toStdString(), kind, locale));
}

QStringList Sorted(const QStringList &rows, const std::string &locale)
{
    // bytes owns the UTF-8 copies the string_views point into, so it must outlive SortedOrder.
    // order holds indexes into rows: {"b", "A", "c"} gives {1, 0, 2}, which maps back to A, b, c.
    std::vector<std::string> bytes;
    for (const QString &row : rows)
        bytes.push_back(row.toStdString());
    std::vector<std::string_view> views(bytes.begin(), bytes.end());
    std::vector<std::size_t> order;
    std::string error;
    // On failure the error text becomes the only row, so the failing comparison prints it.
    if (!SortedOrder(views, locale, order, error))
        return {QString::fromStdString(error)};
    QStringList out;
    for (std::size_t i : order)
        out << rows[int(i)];
    return out;
}

} // namespace

class TestBlockOperations : public QObject {
    Q_OBJECT
private slots:
    void utf8RoundTripKeepsMalformedBytes();
    void changeCase_data();
    void changeCase();
    void caseInPiecesMatchesTheWhole();
    void sortOrder_data();
    void sortOrder();
    void collationLocaleFromPosixNames();
    void sortAndSumStopWhenProgressSaysSo();
    void sum_data();
    void sum();
};

void TestBlockOperations::utf8RoundTripKeepsMalformedBytes()
{
    // Eight points are expected: 'a', U+0451, the lone 0xFF, the 0xC3 cut short by '(', the '('
    // itself, each of the two bytes of the unfinished E2 82 sequence, and the closing four-byte
    // sequence.
    const std::string bytes = "a\xD1\x91\xFF\xC3(\xE2\x82\xF0\x9F\x98\x80";
    const std::u32string points = DecodeUtf8(bytes);
    QCOMPARE(points.size(), std::size_t(8));
    QCOMPARE(points[1], char32_t(0x451));
    // A malformed byte decodes to Utf8EscapeBase plus its value, and EncodeUtf8 writes it back as
    // that same byte, so the round trip is exact.
    QCOMPARE(points[2], char32_t(Utf8EscapeBase + 0xFF));
    QCOMPARE(EncodeUtf8(points), bytes);
}

void TestBlockOperations::changeCase_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("expected");
    QTest::newRow("upper, Cyrillic") << "ёжик, їжак, ґанок" << int(ckUpper) << "ЁЖИК, ЇЖАК, ҐАНОК";
    QTest::newRow("lower, Cyrillic") << "ЁЖИК Їжак" << int(ckLower) << "ёжик їжак";
    // Only the first letter of the text counts as a word start at a line start; "again" after the
    // newline stays lower case.
    QTest::newRow("capitalize, a line start is no word start")
        << "hello, world.\nagain" << int(ckCapitalize) << "Hello, World.\nagain";
    // Hyphen, parenthesis and space start a new word, but underscore does not, and the rest of
    // each word is lowered.
    QTest::newRow("capitalize, the word-start set")
        << "ann-marie (smith) mc_donald" << int(ckCapitalize) << "Ann-Marie (Smith) Mc_donald";
    QTest::newRow("capitalize, Cyrillic after marks")
        << "ёЖИК-жук «груша» (ёлка)" << int(ckCapitalize) << "Ёжик-Жук «груша» (Ёлка)";
    // None of # $ @ _, a digit or a tab starts a word, so only the first letter changes.
    QTest::newRow("capitalize, not after # $ @ _ digits or tab")
        << "a#b$c@d_e1f\tg" << int(ckCapitalize) << "A#b$c@d_e1f\tg";
    // ß maps to two letters, so upper case can add characters.
    QTest::newRow("upper, full mapping") << "straße" << int(ckUpper) << "STRASSE";
}

void TestBlockOperations::changeCase()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(QString, expected);
    QCOMPARE(Case(text, kind), expected);
}

void TestBlockOperations::caseInPiecesMatchesTheWhole()
{
    // Long enough to be mapped in several pieces; a piece starting mid-line
    // or a capital at a piece start would show.
    std::string text;
    // At least three ProgressByteStep units of text, so the mapping reports progress several
    // times.
    while (text.size() < 3 * ProgressByteStep)
        text += "ёжик-жук straße (ёлка)\nagain\x01 word\n";
    int calls = 0;
    // The callback counts its calls and always returns true; three steps of input must yield at
    // least three calls.
    const auto upper = ChangeCase(text, ckUpper, "ru_RU", [&](std::uint64_t, std::uint64_t) { return ++calls > 0; });
    QVERIFY(upper && calls >= 3);
    std::string upperText;
    // Each upper-cased pattern has the same byte length as the source pattern, so repeating it to
    // the result's size rebuilds the whole expected text.
    while (upperText.size() < upper->size())
        upperText += "ЁЖИК-ЖУК STRASSE (ЁЛКА)\nAGAIN\x01 WORD\n";
    QVERIFY(*upper == upperText);
    const auto capital = ChangeCase(text, ckCapitalize, "ru_RU", {});
    QVERIFY(capital);
    // Only the very first letter starts a word at a line start.
    std::string expected;
    while (expected.size() < capital->size())
        expected += "ёжик-Жук Straße (Ёлка)\nagain\x01 Word\n";
    // Only the very first ё of the text is a word start at a line start, so only it becomes Ё.
    expected.replace(0, std::string("ё").size(), "Ё");
    QVERIFY(*capital == expected);
    // The callback is true only for the first report, so the lower-case run stops and yields no
    // value.
    QVERIFY(!ChangeCase(text, ckLower, "", [](std::uint64_t done, std::uint64_t) { return done == 0; }));
}

void TestBlockOperations::sortOrder_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("expected");
    // An empty locale uses the root collation, where letter case does not decide the order.
    QTest::newRow("case ignored") << QStringList{"b", "A", "c"} << "" << QStringList{"A", "b", "c"};
    QTest::newRow("Russian: ё beside е")
        << QStringList{"жук", "ёжик", "груша", "яблоко", "ель"} << "ru_RU"
        << QStringList{"груша", "ёжик", "ель", "жук", "яблоко"};
    // The root collation, neither code points (ё after я) nor POSIX ("Delta" before "b").
    QTest::newRow("root") << QStringList{"Delta", "b", "ёжик", "я", "жук"} << ""
                          << QStringList{"b", "Delta", "ёжик", "жук", "я"};
    // "B" and "b" rank equal here, so "B" stays first, as in the input.
    QTest::newRow("equal rows keep their order")
        << QStringList{"b2", "B", "a", "b"} << "" << QStringList{"a", "B", "b", "b2"};
}

void TestBlockOperations::sortOrder()
{
    QFETCH(QStringList, rows);
    QFETCH(QString, locale);
    QFETCH(QStringList, expected);
    QCOMPARE(Sorted(rows, locale.toStdString()), expected);
}

void TestBlockOperations::collationLocaleFromPosixNames()
{
    // The codeset after '.' and the modifier after '@' are dropped; C, POSIX and empty names give
    // an empty string, the same root locale the sort rows pass as "".
    QCOMPARE(CollationLocaleFromPosixName("ru_RU.UTF-8"), std::string("ru_RU"));
    QCOMPARE(CollationLocaleFromPosixName("uk_UA.KOI8-U@euro"), std::string("uk_UA"));
    QCOMPARE(CollationLocaleFromPosixName("C.UTF-8"), std::string());
    QCOMPARE(CollationLocaleFromPosixName("POSIX"), std::string());
    QCOMPARE(CollationLocaleFromPosixName(""), std::string());
}

void TestBlockOperations::sortAndSumStopWhenProgressSaysSo()
{
    const std::vector<std::string_view> rows(3 * ProgressRowStep, std::string_view("x"));
    std::vector<std::size_t> order;
    // Preset to "stale" so that the later check shows a stopped sort leaves the error empty.
    std::string error = "stale";
    int calls = 0;
    // 3 * ProgressRowStep rows give exactly three progress calls.
    QVERIFY(SortedOrder(rows, "", order, error, [&](std::uint64_t, std::uint64_t) { return ++calls > 0; }));
    QCOMPARE(calls, 3);
    QVERIFY(!SortedOrder(rows, "", order, error, [](std::uint64_t done, std::uint64_t) { return done == 0; }));
    QVERIFY(error.empty());

    const std::vector<std::string_view> numbers(3 * ProgressRowStep, std::string_view("1"));
    // 3 * ProgressRowStep rows of "1" sum to that same count.
    QCOMPARE(SumOfRows(numbers, ".", [](std::uint64_t, std::uint64_t) { return true; }), std::to_string(3 * ProgressRowStep));
    QVERIFY(!SumOfRows(numbers, ".", [](std::uint64_t done, std::uint64_t) { return done == 0; }));
}

void TestBlockOperations::sum_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("expected");
    QTest::newRow("point, blanks and words skipped") << QStringList{" 1.5", "2", "x", ""} << "." << "3.5";
    QTest::newRow("comma separator") << QStringList{"1,5", "2,25 "} << "," << "3,75";
    QTest::newRow("point under a comma locale is no number") << QStringList{"1.5", "1"} << "," << "1";
    QTest::newRow("nothing to add") << QStringList{"", "  ", "abc"} << "." << "0";
    // -2 + 100 + 0.25 + 0.5 + 3 = 101.75.
    QTest::newRow("signs, exponents, bare fractions")
        << QStringList{"-2", "+1e2", " 2.5E-1 ", ".5", "3."} << "." << "101.75";
    QTest::newRow("no groups, hex, inf, nan or half numbers")
        << QStringList{"1 000", "0x10", "inf", "nan", "1e", "-", "1.2.3", "5"} << "." << "5";
    QTest::newRow("an overflowing value is skipped") << QStringList{"1e999", "7"} << "." << "7";
    // Printing to fifteen significant digits turns the binary sum of 0.1 and 0.2 into 0.3.
    QTest::newRow("fifteen digits") << QStringList{"0.1", "0.2"} << "." << "0.3";
    // At fifteen digits 1e20 + 1 is 1e20, which is printed with an exponent.
    QTest::newRow("large sums use an exponent") << QStringList{"1e20", "1"} << "," << "1e+20";
}

void TestBlockOperations::sum()
{
    QFETCH(QStringList, rows);
    QFETCH(QString, separator);
    QFETCH(QString, expected);
    std::vector<std::string> bytes;
    for (const QString &row : rows)
        bytes.push_back(row.toStdString());
    std::vector<std::string_view> views(bytes.begin(), bytes.end());
    // value() throws if no sum comes back; without a callback nothing stops the sum.
    QCOMPARE(QString::fromStdString(SumOfRows(views, separator.toStdString()).value()), expected);
}

QTEST_APPLESS_MAIN(TestBlockOperations)
#include "tst_textops_block.moc"

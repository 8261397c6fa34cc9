/*
 * Checks paragraph formatting of UTF-8 text with left, centre, right and justify alignment,
 * margins given in columns as TMargins{left, right, paragraph}, and a chosen line break.
 * formats_data pairs inputs with exact expected text. unusableMarginsChangeNothing checks that
 * MarginsUsable and an empty FormatParagraph result agree. stopsWhenProgressSaysSo checks that the
 * progress overload gives the same result as the plain call, and that it stops when told to.
 */
#include "textops/ParagraphFormat.h"

#include <QtTest>

using namespace tarvel;

namespace {

// Margins and the line break go straight through; the text goes in and comes out as UTF-8.
QString Format(const QString &text, int align, qint64 left, qint64 right, qint64 paragraph,
               const char *lineBreak = "\n")
{
    const std::string utf8 = text.toStdString();
    return QString::fromStdString(FormatParagraph(utf8, align, TMargins{left, right, paragraph}, lineBreak));
}

QString Sp(int n) { return QString(n, QLatin1Char(' ')); }

} // namespace

class TestParagraphFormat : public QObject {
    Q_OBJECT
private slots:
    void formats_data();
    void formats();
    void keepsTheDocumentsLineBreak();
    void unusableMarginsChangeNothing_data();
    void unusableMarginsChangeNothing();
    void stopsWhenProgressSaysSo();
};

void TestParagraphFormat::formats_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("align");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("paragraph");
    QTest::addColumn<QString>("expected");

    const QString seven = QStringLiteral("aaaa bbbb cccc dddd eeee ffff gggg");
    // With width 9 each line ends at its last space within the width, and the closing "ffff gggg"
    // fits whole.
    QTest::newRow("left cuts at the last space within the width")
        << seven << int(paLeft) << 0 << 9 << 0 << "aaaa\nbbbb\ncccc\ndddd\neeee\nffff gggg";
    // Left margin 3 adds three spaces in front; the dropped tab joins b and c.
    QTest::newRow("left drops tabs and folds inner spaces")
        << QStringLiteral("  a   b\tc  ") << int(paLeft) << 3 << 20 << 0 << "   a bc";
    QTest::newRow("left cuts a word longer than the width")
        << QStringLiteral("abcdefgh") << int(paLeft) << 0 << 3 << 0 << "abc\ndef\ngh";
    // (20 - 3) / 2 = 8 spaces on each side of abc. "hello  world" is 12 wide and gets (20 - 12) /
    // 2 = 4 spaces in front, keeps its double space and loses its trailing padding.
    QTest::newRow("centre pads both sides, the end trimmed")
        << QStringLiteral("abc\n  hello  world") << int(paCenter) << 0 << 20 << 0
        << Sp(8) + "abc" + Sp(8) + "\n" + Sp(4) + "hello  world";
    // 17 + 3 = 20 and 11 + 9 = 20: the left margin does not move the right edge.
    QTest::newRow("right ends every line at the right margin")
        << QStringLiteral("one\ntwo three") << int(paRight) << 2 << 20 << 0
        << Sp(17) + "one\n" + Sp(11) + "two three";
    // Spaces are added between words to reach 14: 4 + 6 + 4; the last line is not stretched.
    QTest::newRow("justify, second line one shorter")
        << seven << int(paJustify) << 0 << 14 << 0 << "aaaa bbbb cccc\ndddd      eeee\nffff gggg";
    // The first line starts at 2 + 3 = 5, leaving 15 columns, and the extra space goes to the
    // first gap; later lines start at 2 and fill 18 as 4 + 3 + 4 + 3 + 4.
    QTest::newRow("justify with margins and paragraph indent")
        << seven << int(paJustify) << 2 << 20 << 3
        << Sp(5) + "aaaa  bbbb cccc\n" + Sp(2) + "dddd   eeee   ffff\n" + Sp(2) + "gggg";
    // A text that fits keeps its double space and gets only the left margin of 4, not the
    // paragraph indent.
    QTest::newRow("justify of a text that fits on one line")
        << QStringLiteral("short  text") << int(paJustify) << 4 << 78 << 5 << Sp(4) + "short  text";
    // The blank line is joined away; the first line reaches width 10 with a trailing space.
    QTest::newRow("justify joins paragraphs and wraps the last line")
        << QStringLiteral("aaaa bbbb\n\ncccc dddd eeee") << int(paJustify) << 0 << 10 << 0
        << "aaaa bbbb \ncccc  dddd\neeee";
    // A break looks for its space only on the line being filled.
    QTest::newRow("justify keeps a finished line whole")
        << QStringLiteral("ab cd efghijklmnop") << int(paJustify) << 0 << 5 << 0 << "ab cd\nefgh\nijkl\nmnop";
    // At width one each letter takes its own line, and formatting still ends.
    QTest::newRow("justify at width one makes progress")
        << QStringLiteral("abc") << int(paJustify) << 0 << 1 << 0 << "a\nb\nc";
    // ёжик is 8 bytes but 4 columns, so "груша жук" (9 columns) still fits in 10.
    QTest::newRow("columns count characters, not bytes")
        << QStringLiteral("ёжик груша жук") << int(paLeft) << 0 << 10 << 0 << "ёжик\nгруша жук";
    // With left -3 and right 4, "ab" ends at column 4 after two spaces.
    QTest::newRow("right with a negative left margin")
        << QStringLiteral("ab") << int(paRight) << -3 << 4 << 0 << Sp(2) + "ab";
}

void TestParagraphFormat::formats()
{
    QFETCH(QString, text);
    QFETCH(int, align);
    QFETCH(int, left);
    QFETCH(int, right);
    QFETCH(int, paragraph);
    QFETCH(QString, expected);
    QCOMPARE(Format(text, align, left, right, paragraph), expected);
}

void TestParagraphFormat::keepsTheDocumentsLineBreak()
{
    // CR LF and a lone CR both end lines, and each break is written as the one passed in.
    QCOMPARE(Format(QStringLiteral("a b\r\nc d\re f"), paLeft, 0, 3, 0, "\r\n"),
             QStringLiteral("a b\r\nc d\r\ne f"));
    QCOMPARE(Format(QStringLiteral("a b\r\nc d"), paLeft, 0, 3, 0, "\n"), QStringLiteral("a b\nc d"));
    QCOMPARE(Format(QString(), paLeft, 0, 3, 0), QString());
}

void TestParagraphFormat::unusableMarginsChangeNothing_data()
{
    QTest::addColumn<int>("align");
    QTest::addColumn<qint64>("left");
    QTest::addColumn<qint64>("right");
    QTest::addColumn<qint64>("paragraph");
    QTest::addColumn<bool>("usable");
    // right equal to left leaves zero width, which is unusable.
    QTest::newRow("left, right equal to left") << int(paLeft) << qint64(5) << qint64(5) << qint64(0) << false;
    QTest::newRow("left, width one") << int(paLeft) << qint64(5) << qint64(6) << qint64(99) << true;
    // A paragraph indent of 10 uses the whole first line of width 10; 9 leaves one column.
    QTest::newRow("justify, paragraph eats the width") << int(paJustify) << qint64(0) << qint64(10) << qint64(10) << false;
    QTest::newRow("justify, width one") << int(paJustify) << qint64(0) << qint64(10) << qint64(9) << true;
    // Extreme margins must be refused without overflow in the width arithmetic.
    QTest::newRow("no overflow at the extremes")
        << int(paJustify) << qint64(INT_MIN) << qint64(INT_MAX) << qint64(INT_MIN) << false;
    // A right margin above 100000 is refused; 100000 itself is accepted.
    QTest::newRow("right margin too large") << int(paCenter) << qint64(0) << qint64(100001) << qint64(0) << false;
    QTest::newRow("right margin at the limit") << int(paCenter) << qint64(0) << qint64(100000) << qint64(0) << true;
}

void TestParagraphFormat::unusableMarginsChangeNothing()
{
    QFETCH(int, align);
    QFETCH(qint64, left);
    QFETCH(qint64, right);
    QFETCH(qint64, paragraph);
    QFETCH(bool, usable);
    QCOMPARE(MarginsUsable(align, TMargins{left, right, paragraph}), usable);
    // With unusable margins, FormatParagraph returns an empty string rather than the text.
    if (!usable)
        QCOMPARE(FormatParagraph("some text", align, TMargins{left, right, paragraph}, "\n"), std::string());
}

void TestParagraphFormat::stopsWhenProgressSaysSo()
{
    std::string text;
    // 300000 lines are enough for several progress reports.
    for (int i = 0; i < 300000; ++i)
        text += "word ёжик\n";
    for (int align : {int(paJustify), int(paLeft)}) {
        int calls = 0;
        std::uint64_t lastDone = 0, lastTotal = 0;
        // This callback always continues; the last report comes before the end, so done stays
        // below total.
        const auto done = FormatParagraph(text, align, TMargins{}, "\n", [&](std::uint64_t d, std::uint64_t t) {
            ++calls;
            lastDone = d, lastTotal = t;
            return true;
        });
        QVERIFY(done.has_value());
        QCOMPARE(*done, FormatParagraph(text, align, TMargins{}, "\n"));
        QVERIFY(calls > 1);
        QVERIFY(lastDone < lastTotal);
        // True only for the first report, so formatting stops at the second and returns no value.
        const auto stopped = FormatParagraph(text, align, TMargins{}, "\n", [&](std::uint64_t d, std::uint64_t) {
            return d == 0;
        });
        QVERIFY(!stopped.has_value());
    }
}

QTEST_APPLESS_MAIN(TestParagraphFormat)
#include "tst_textops_paragraph.moc"

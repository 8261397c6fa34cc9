#include "export/ExportHTML.h"
#include "export/ExportRTF.h"
#include "highlighters/HighlighterCatalogue.h"
#include "highlighters/HighlighterCpp.h"

#include <QtTest>
#include <QXmlStreamReader>

#include <fstream>
#include <sstream>

using namespace tarvel;

namespace {

std::string dataPath(const char *name) { return std::string(TARVEL_TEST_DATA) + "/export/" + name; }

std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A golden file that is missing is written, to be read and committed.
void compareGolden(const std::string &actual, const char *name)
{
    const std::string path = dataPath(name);
    if (qEnvironmentVariableIsSet("TARVEL_UPDATE_GOLDEN")) {
        std::ofstream(path, std::ios::binary) << actual;
        return;
    }
    QCOMPARE(QByteArray::fromStdString(actual), QByteArray::fromStdString(readFile(path)));
}

// Every attribute black on nothing, plain: a test then sets only the look it
// is about.
void plainLooks(TCustomHighlighter &hl)
{
    for (int i = 0; i < hl.AttributeCount(); ++i) {
        hl.AttributeAt(i)->SetForeground(rgbColor(0, 0, 0));
        hl.AttributeAt(i)->SetBackground(clNone);
        hl.AttributeAt(i)->SetStyle(0);
    }
}

// The body: what follows the header's font span (HTML) or font size (RTF).
QByteArray body(const std::string &out, std::string_view after)
{
    const auto pos = out.find(after);
    return QByteArray::fromStdString(pos == std::string::npos ? std::string() : out.substr(pos + after.size()));
}

} // namespace

class TestExport : public QObject {
    Q_OBJECT

    std::unique_ptr<THighlighterCatalogue> catalogue;
    TCustomHighlighter *cpp = nullptr;
    std::string sample;

private slots:
    void init()
    {
        // Fresh instances: tests change their looks.
        catalogue = std::make_unique<THighlighterCatalogue>();
        cpp = catalogue->PickHighlighterByName("sample.cpp");
        QVERIFY(cpp);
        sample = readFile(dataPath("sample.cpp"));
        QVERIFY(!sample.empty());
        // Identifiers differ from symbols only in background: that line
        // is one run unless backgrounds count.
        THighlighterAttributes *ident = cpp->FindAttribute("Identifier");
        THighlighterAttributes *symbol = cpp->FindAttribute("Symbol");
        symbol->SetForeground(ident->Foreground());
        symbol->SetStyle(ident->Style());
        ident->SetBackground(rgbColor(255, 255, 0));
        symbol->SetBackground(clNone);
    }

    void goldenExports()
    {
        TExporterHTML html;
        html.SetHighlighter(cpp);
        QVERIFY(html.ExportLines(sample));
        compareGolden(html.Output(), "sample.html");

        // A selection from the second line's "main" to the fourth line's end.
        html.SetCreateHTMLFragment(true);
        QVERIFY(html.ExportLineRange(sample, {5, 2}, {5, 4}));
        compareGolden(html.Output(), "sample-fragment.html");

        TExporterRTF rtf;
        rtf.SetHighlighter(cpp);
        rtf.SetUseBackground(true);
        QVERIFY(rtf.ExportLines(sample));
        compareGolden(rtf.Output(), "sample.rtf");
    }

    void htmlReadsBackAsTheSource_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::newRow("markup characters") << QByteArray("if (a<b && c>\"d\") { x = '&amp;'; }\n\tЖук 😀\n// end <!-- -->\n");
        // Text is scanned sixteen bytes at a time: reserved bytes on either
        // side of those edges, and at the very end of the text.
        QTest::newRow("vector edges") << QByteArray("/* aaaaaaaaaaaaaaa<bbbbbbbbbbbbbbb&&cccccccccccccccc\"\" */\nx<y");
        QTest::newRow("long comment") << ("// " + QByteArray("Жук <ёж> & ").repeated(20) + "\n");
        QTest::newRow("line breaks") << QByteArray("a<\rb&\r\nc>\n\r\n\"");
    }
    void htmlReadsBackAsTheSource()
    {
        QFETCH(QByteArray, source);
        TExporterHTML html;
        html.SetHighlighter(cpp);
        QVERIFY(html.ExportLines(source.toStdString()));
        QXmlStreamReader xml(QByteArray::fromStdString(html.Output()));
        QString text;
        bool inCode = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("code"))
                inCode = true;
            else if (xml.isEndElement() && xml.name() == QLatin1String("code"))
                inCode = false;
            else if (inCode && xml.isCharacters())
                text += xml.text();
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        // Every line ends with a break; a reader takes each break as LF.
        QString expected = QString::fromUtf8(source).replace("\r\n", "\n").replace('\r', '\n');
        if (!expected.endsWith('\n'))
            expected += '\n';
        QCOMPARE(text, expected);
    }

    // Against a byte-by-byte rendering, at lengths around the sixteen-byte
    // steps and with characters across them.
    void escapingMatchesOneByteAtATime()
    {
        const auto rtfUnits = [](const QString &s) {
            std::string out;
            for (const QChar c : s) {
                const char16_t u = c.unicode();
                if (u == '\\' || u == '{' || u == '}')
                    out += std::string("\\") + char(u);
                else if (u < 0x80)
                    out += char(u);
                else
                    out += "\\u" + std::to_string(std::int16_t(u)) + "?";
            }
            return out;
        };
        const auto htmlBytes = [](const std::string &s) {
            std::string out;
            for (const char c : s)
                out += c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '&' ? "&amp;" : c == '"' ? "&quot;" : std::string(1, c);
            return out;
        };
        TExporterHTML html;
        TExporterRTF rtf;
        for (const char *piece : {"<", "&\"", "{\\}", "Я", "😀", "ab>"})
            for (std::size_t before = 0; before <= 34; ++before)
                for (std::size_t after : {0, 1, 15, 16, 17}) {
                    const std::string text = std::string(before, 'x') + piece + std::string(after, 'y');
                    QCOMPARE(html.EscapeText(text), htmlBytes(text));
                    QCOMPARE(rtf.EscapeText(text), rtfUnits(QString::fromStdString(text)));
                }
        // A malformed byte stands for itself.
        QCOMPARE(rtf.EscapeText(std::string(20, 'x') + "\xFF" + std::string(20, 'x')),
                 std::string(20, 'x') + "\\u255?" + std::string(20, 'x'));
    }

    void runsOpenOnlyWhereTheLookChanges()
    {
        plainLooks(*cpp);
        cpp->FindAttribute("Reserved Word")->SetStyle(fsBold);
        cpp->FindAttribute("Identifier")->SetStyle(fsItalic);
        TExporterHTML html;
        html.SetHighlighter(cpp);
        html.SetCreateHTMLFragment(true);
        TExporterRTF rtf;
        rtf.SetHighlighter(cpp);
        rtf.SetUseBackground(true);

        // Style alone changes: a new span, and in RTF one group of codes
        // closed by one space.
        QVERIFY(html.ExportLines("int x"));
        QCOMPARE(body(html.Output(), "monospace;\">"),
                 "<span class=\"cpp1-reservedword\">int</span><span class=\"cpp1-space\"> </span>"
                 "<span class=\"cpp1-identifier\">x\r\n</span></span></code></pre>\r\n");
        QVERIFY(rtf.ExportLines("int x"));
        QCOMPARE(body(rtf.Output(), "\\fs20 "), "\\cf0\\b int\\b0  \\i x\r\n\\par }");

        // Different kinds of the same look: one run, no codes between.
        cpp->FindAttribute("Identifier")->SetStyle(0);
        QVERIFY(html.ExportLines("x+1"));
        QCOMPARE(body(html.Output(), "monospace;\">"),
                 "<span class=\"cpp1-identifier\">x+1\r\n</span></span></code></pre>\r\n");
        QVERIFY(rtf.ExportLines("x+1"));
        QCOMPARE(body(rtf.Output(), "\\fs20 "), "\\cf0 x+1\r\n\\par }");

        // Bold red to plain of another colour.
        cpp->FindAttribute("Reserved Word")->SetForeground(rgbColor(255, 0, 0));
        QVERIFY(rtf.ExportLines("int x"));
        QCOMPARE(body(rtf.Output(), "\\fs20 "), "\\cf1\\b int\\b0\\cf0  x\r\n\\par }");
    }

    void rangesAndSilentStops()
    {
        plainLooks(*cpp);
        TExporterHTML html;
        html.SetCreateHTMLFragment(true);
        QVERIFY(!html.ExportLines("abc")); // no highlighter yet
        html.SetHighlighter(cpp);
        QVERIFY(html.ExportLines("keep"));
        const std::string kept = html.Output();
        const struct {
            const char *text;
            TExportPosition start, stop;
        } nothing[] = {
            {"", {1, 1}, {9, 9}},
            {"\n", {1, 1}, {9, 9}},           // one empty line
            {"a\nb", {1, 3}, {9, 9}},         // starts past the last line
            {"a\nb", {1, 2}, {1, 1}},         // starts after it ends
            {"abc", {3, 1}, {2, 1}},          // empty range in one line
            {"abc", {4, 1}, {9, 1}},          // from the line end
        };
        for (const auto &c : nothing) {
            QVERIFY2(!html.ExportLineRange(c.text, c.start, c.stop), c.text);
            QCOMPARE(html.Output(), kept);
        }

        const auto exported = [&](const char *text, TExportPosition start, TExportPosition stop) {
            if (!html.ExportLineRange(text, start, stop))
                return std::string("(nothing)");
            std::string b = body(html.Output(), "monospace;\">").toStdString();
            // Only the text: drop the spans.
            std::string out;
            bool inTag = false;
            for (char ch : b.substr(0, b.size() - std::string("</span></code></pre>\r\n").size()))
                if (ch == '<')
                    inTag = true;
                else if (ch == '>')
                    inTag = false;
                else if (!inTag)
                    out += ch;
            return out;
        };
        QCOMPARE(exported("abc", {2, 1}, {3, 1}), "b\r\n");                  // one character
        QCOMPARE(exported("ab\ncd\nef", {2, 1}, {1, 3}), "b\r\ncd\r\n\r\n"); // ends at a line start
        QCOMPARE(exported("ab\r\ncd", {1, 1}, {99, 99}), "ab\r\ncd\r\n");   // clamped
        QCOMPARE(exported("ab\n\n", {1, 1}, {99, 99}), "ab\r\n\r\n");       // ends with an empty line
        QCOMPARE(exported("a\rb\r\nc\nd\r\re", {1, 1}, {99, 99}), "a\r\nb\r\nc\r\nd\r\n\r\ne\r\n"); // every break
    }

    void selectionInsideABlockCommentStaysComment()
    {
        plainLooks(*cpp);
        cpp->FindAttribute("Comment")->SetStyle(fsItalic);
        const std::string text = "x /* one\ntwo */ y";
        cpp->ResetLineState();
        TLineTokens tokens;
        cpp->ScanLine("x /* one", 0, tokens);
        const TLineState second = cpp->LineState();

        TExporterRTF rtf;
        rtf.SetHighlighter(cpp);
        rtf.SetStartState(second);
        QVERIFY(rtf.ExportLineRange(text, {1, 2}, {9, 2}));
        QCOMPARE(body(rtf.Output(), "\\fs20 "), "\\cf0\\i two */\\i0  y\r\n\\par }");
        // Mid-line, the line is scanned whole: "one" is comment.
        rtf.SetStartState(std::nullopt);
        QVERIFY(rtf.ExportLineRange(text, {6, 1}, {9, 1}));
        QCOMPARE(body(rtf.Output(), "\\fs20 "), "\\cf0\\i one\r\n\\par }");
    }

    void rtfCharactersAndColourTable()
    {
        plainLooks(*cpp);
        TExporterRTF rtf;
        rtf.SetHighlighter(cpp);
        QCOMPARE(rtf.EscapeText("a{b}\\c\tЯ😀"), "a\\{b\\}\\\\c\t\\u1071?\\u-10179?\\u-8704?");

        // Colours of an earlier export stay at their indexes.
        cpp->FindAttribute("Reserved Word")->SetForeground(rgbColor(255, 0, 0));
        QVERIFY(rtf.ExportLines("int x"));
        QCOMPARE(rtf.ColorList(), (std::vector<TColor>{rgbColor(255, 0, 0), rgbColor(0, 0, 0)}));
        cpp->FindAttribute("Reserved Word")->SetForeground(rgbColor(0, 0, 255));
        QVERIFY(rtf.ExportLines("x int"));
        QCOMPARE(rtf.ColorList(),
                 (std::vector<TColor>{rgbColor(255, 0, 0), rgbColor(0, 0, 0), rgbColor(0, 0, 255)}));
        QVERIFY(rtf.Output().find("{\\colortbl\\red255\\green0\\blue0;\\red0\\green0\\blue0;\\red0\\green0\\blue255;}") !=
                std::string::npos);
        QVERIFY(rtf.Output().find("\\cf1 x \\cf2 int") != std::string::npos);
        // Another highlighter starts the table afresh.
        rtf.SetHighlighter(catalogue->PickHighlighterByName("a.py"));
        QVERIFY(rtf.ColorList().empty());
    }

    // A change of look longer than the block the walk copies at once, the
    // second time it comes copied from what was learnt the first time.
    void longChangesBetweenLooks()
    {
        TExporterHTML html;
        html.SetHighlighter(catalogue->PickHighlighterByName("a.py"));
        QVERIFY(html.ExportLines("x __init__ y __init__ z"));
        const std::string change = "</span><span class=\"python1-systemfunctionsandvariables\">";
        QVERIFY(change.size() > 48);
        const std::string body = html.Output().substr(html.Output().find("<pre>"));
        const std::string expected = "<span class=\"python1-identifier\">x </span>"
            "<span class=\"python1-systemfunctionsandvariables\">__init__</span>"
            "<span class=\"python1-space\"> y </span>"
            "<span class=\"python1-systemfunctionsandvariables\">__init__</span>"
            "<span class=\"python1-space\"> z\r\n</span>";
        QVERIFY2(body.find(expected) != std::string::npos, body.c_str());
    }

    void classNames()
    {
        QCOMPARE(TExporterHTML::AttributeClassName("TPasHighlighter", "Reserved Word"), "pas1-reservedword");
        QCOMPARE(TExporterHTML::AttributeClassName("TWebHtmlHighlighter", "Tag_Name.x Ж!"), "webhtml1-tag-name-x");
        QCOMPARE(TExporterHTML::AttributeClassName("THighlighter", "A"), "1-a");
        QCOMPARE(TExporterHTML::HighlighterClassName(*cpp), "TCppHighlighter");
    }

    void streamedExportMatchesTheBuffer()
    {
        std::string big;
        while (big.size() < (1u << 20))
            big += sample;
        TExporterHTML html;
        html.SetHighlighter(cpp);
        std::string streamed;
        int blocks = 0;
        QCOMPARE(html.ExportToSink(big, [&](std::string_view b) { streamed += b; ++blocks; return true; }),
                 TCustomExporter::TStreamResult::Written);
        QVERIFY(blocks > 2);
        QVERIFY(html.ExportLines(big));
        QCOMPARE(streamed.size(), html.Output().size());
        QVERIFY(streamed == html.Output());
        QCOMPARE(html.ExportToSink(big, [](std::string_view) { return false; }),
                 TCustomExporter::TStreamResult::SinkFailed);
        QCOMPARE(html.ExportToSink("", [](std::string_view) { return true; }), TCustomExporter::TStreamResult::Nothing);
    }

    // A text read in blocks arrives cut anywhere: inside a line, between the
    // CR and LF of one break, inside a comment running over several lines.
    void piecesExportAsTheWholeText()
    {
        const std::string texts[] = {
            "int a; /* open\r\nstill */ b\rc\n\r\r\n#define X \\\n  1\n\"s\\\nt\"",
            "\r\r\n\n\r",
            "no break at all",
        };
        const auto streamed = [](TCustomExporter &exporter, const std::vector<std::string_view> &pieces) {
            std::string out;
            exporter.BeginStream([&](std::string_view b) { out += b; return true; });
            for (std::string_view piece : pieces)
                if (!exporter.AddToStream(piece))
                    return std::string("sink failed");
            return exporter.EndStream() == TCustomExporter::TStreamResult::Written ? out : std::string("nothing");
        };
        TExporterHTML html;
        TExporterRTF rtf;
        for (TCustomExporter *exporter : {static_cast<TCustomExporter *>(&html), static_cast<TCustomExporter *>(&rtf)}) {
            exporter->SetHighlighter(cpp);
            for (const std::string &text : texts) {
                std::string whole;
                QCOMPARE(exporter->ExportToSink(text, [&](std::string_view b) { whole += b; return true; }),
                         TCustomExporter::TStreamResult::Written);
                const std::string_view all(text);
                // Every cut into two and three pieces, with empty pieces at the ends.
                for (std::size_t i = 0; i <= all.size(); ++i)
                    for (std::size_t j = i; j <= all.size(); ++j) {
                        const std::string got = streamed(
                            *exporter, {all.substr(0, i), all.substr(i, j - i), all.substr(j), std::string_view()});
                        QVERIFY2(got == whole, (text + " cut at " + std::to_string(i) + ", " + std::to_string(j)).c_str());
                    }
                // A byte at a time.
                std::vector<std::string_view> bytes;
                for (std::size_t i = 0; i < all.size(); ++i)
                    bytes.push_back(all.substr(i, 1));
                QVERIFY(streamed(*exporter, bytes) == whole);
            }
            // Nothing to export, as for the whole text: no text, or one empty line.
            for (const std::vector<std::string_view> &pieces : std::vector<std::vector<std::string_view>>{
                     {}, {"", ""}, {"\n"}, {"\r", "\n"}, {"", "\r", ""}}) {
                std::string text;
                for (std::string_view piece : pieces)
                    text += piece;
                QCOMPARE(exporter->ExportToSink(text, [](std::string_view) { return true; }),
                         TCustomExporter::TStreamResult::Nothing);
                QCOMPARE(streamed(*exporter, pieces), std::string("nothing"));
            }
            QVERIFY(streamed(*exporter, {"\r", "\r"}) != "nothing");
        }
        // A sink that fails stops the stream.
        std::string big;
        while (big.size() < (1u << 20))
            big += sample;
        html.BeginStream([](std::string_view) { return false; });
        bool failed = false;
        for (std::size_t pos = 0; pos < big.size() && !failed; pos += 4096)
            failed = !html.AddToStream(std::string_view(big).substr(pos, 4096));
        QVERIFY(failed);
    }
};

QTEST_GUILESS_MAIN(TestExport)
#include "tst_export.moc"

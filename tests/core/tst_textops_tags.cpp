/*
 * Checks TagClosingText, which takes a line, the caret's byte offset and the key just typed, and
 * returns the closing text to insert after an opening tag or nothing. Each row splits the line at
 * the caret into before and after, and "-" stands for no result. In HTML mode a name closes only
 * if the predicate accepts it.
 */
#include "textops/TagClose.h"

#include <QtTest>

using namespace tarvel;

class TestTagClose : public QObject {
    Q_OBJECT
private slots:
    void closing_data();
    void closing();
};

void TestTagClose::closing_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("expected"); // "-" for no closing
    // XML mode closes any name these rows accept but not declarations, comments, names starting
    // with a digit or a bare <.
    const int html = int(TTagKind::Html), xml = int(TTagKind::Xml);
    QTest::newRow("html >") << "<p><div" << "" << ">" << html << "></div>";
    QTest::newRow("html space") << "<div" << "" << " " << html << " ></div>";
    QTest::newRow("html, case kept") << "<DIV" << "" << ">" << html << "></DIV>";
    // A typed space closes nothing when a > later on the line ends the tag, but it does when
    // another < comes first.
    QTest::newRow("html space, closed later on the line") << "<div" << " id=1>" << " " << html << "-";
    QTest::newRow("html space, a new tag before the >") << "<div" << " <b>" << " " << html << " ></div>";
    QTest::newRow("html, name not in the list") << "<blink" << "" << ">" << html << "-";
    QTest::newRow("slash stops the scan") << "</div" << "" << ">" << html << "-";
    QTest::newRow("blank stops the scan") << "<div class" << "" << ">" << html << "-";
    QTest::newRow("no < before") << "div" << "" << ">" << xml << "-";
    QTest::newRow("xml, any name") << "<ns:my-el.x" << "" << ">" << xml << "></ns:my-el.x>";
    QTest::newRow("xml, Cyrillic name") << "<тег" << "" << ">" << xml << "></тег>";
    QTest::newRow("xml declaration") << "<?xml" << "" << " " << xml << "-";
    QTest::newRow("xml comment") << "<!--" << "" << " " << xml << "-";
    QTest::newRow("xml, name starting with a digit") << "<1a" << "" << ">" << xml << "-";
    QTest::newRow("xml, bare <") << "<" << "" << ">" << xml << "-";
    QTest::newRow("other key") << "<div" << "" << "x" << xml << "-";
    QTest::newRow("no tag mode") << "<div" << "" << ">" << int(TTagKind::None) << "-";
}

void TestTagClose::closing()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, typed);
    QFETCH(int, kind);
    QFETCH(QString, expected);
    const std::string line = (before + after).toStdString();
    // The caret is a byte offset, so each Cyrillic letter in before counts two bytes.
    const std::size_t caret = before.toUtf8().size();
    // Accepts div and p in any case; the closing text keeps the case as typed.
    auto isHtml = [](std::string_view name) {
        const QString lower = QString::fromUtf8(name.data(), qsizetype(name.size())).toLower();
        return lower == QLatin1String("div") || lower == QLatin1String("p");
    };
    // Only the first character of typed is passed as the key.
    const auto text = TagClosingText(line, caret, typed.toLatin1().at(0), TTagKind(kind), isHtml);
    QCOMPARE(text ? QString::fromStdString(*text) : QStringLiteral("-"), expected);
}

QTEST_APPLESS_MAIN(TestTagClose)
#include "tst_textops_tags.moc"

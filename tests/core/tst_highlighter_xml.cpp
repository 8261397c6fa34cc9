/*
 * Checks how the XML highlighter splits lines into tokens, with each expected result written as
 * kind(text) pairs labelled from kNames. The lines test scans a single line starting in
 * Xml::rsText. lineStates splits its text at '|' into lines and passes them through one
 * highlighter with ScanLines, which ends each line's dump with "=>" and the state left for the
 * next line. That way comments, CDATA, processing instructions, tags and values left open at a
 * line end are checked as they resume.
 */
#include "highlighters/HighlighterXML.h"

#include "TokenTable.h"

using namespace tarvel;
using namespace tokentable;
using Xml = TXMLHighlighter;

namespace {

// Token kind labels used by every expected string below; Scan and ScanLines receive them to name
// each token's kind.
const KindNames kNames = {"aval", "aent", "attr", "cdata", "comment", "elem", "ent", "eq", "eol", "pi", "qval",
                          "qent", "space", "sym", "text", "nsaval", "nsaent", "nsattr", "nseq", "nsqval", "nsqent",
                          "doctype"};

} // namespace

class TestHighlighterXml : public QObject {
    Q_OBJECT
private slots:
    void lines_data()
    {
        Columns();
        // The quote that opens a value belongs to the eq token, while the closing quote is a
        // separate sym token; double-quoted text is qval.
        Row("element with attribute", "<a b=\"c\">t</a>",
            "sym(<) elem(a) space( ) attr(b) eq(=\") qval(c) sym(\") sym(>) text(t) sym(</) elem(a) sym(>)");
        // Apostrophe-quoted text is aval rather than qval, so the kind records which quote opened
        // the value.
        Row("value in apostrophes", "<a b='c'>", "sym(<) elem(a) space( ) attr(b) eq(=') aval(c) sym(') sym(>)");
        // Blanks before = form their own space token, but blanks after it stay in the eq token up
        // to the quote.
        Row("spaces before equals", "<a b = 'c'>", "sym(<) elem(a) space( ) attr(b) space( ) eq(= ') aval(c) sym(') sym(>)");
        Row("entity in a value", "<r v=\"&t;\">", "sym(<) elem(r) space( ) attr(v) eq(=\") qent(&t;) sym(\") sym(>)");
        Row("value around an entity", "<r v='a&lt;b'>",
            "sym(<) elem(r) space( ) attr(v) eq(=') aval(a) aent(&lt;) aval(b) sym(') sym(>)");
        Row("empty element", "<br/>", "sym(<) elem(br) sym(/) sym(>)");
        Row("empty value", "<a b=\"\"/>", "sym(<) elem(a) space( ) attr(b) eq(=\") sym(\") sym(/) sym(>)");
        // A name containing xmlns switches the name, equals, value and entity tokens to their ns
        // kinds.
        Row("namespace attribute", "<a xmlns:xsi=\"u&amp;\">",
            "sym(<) elem(a) space( ) nsattr(xmlns:xsi) nseq(=\") nsqval(u) nsqent(&amp;) sym(\") sym(>)");
        // The xmlns match is found anywhere in the name, but only with exact case, as the next row
        // shows.
        Row("xmlns inside a name", "<a myxmlnsflag='1'>", "sym(<) elem(a) space( ) nsattr(myxmlnsflag) nseq(=') nsaval(1) sym(') sym(>)");
        Row("XMLNS is plain", "<a XMLNS='1'>", "sym(<) elem(a) space( ) attr(XMLNS) eq(=') aval(1) sym(') sym(>)");
        Row("text entity", "&amp; x", "ent(&amp;) text( x)");
        Row("entity without semicolon", "a &b c", "text(a ) ent(&b) text( c)");
        Row("comment", "<!-- c -->x", "sym(<!--) comment( c ) sym(-->) text(x)");
        Row("processing instruction", "<?xml version=\"1.0\"?>", "pi(<?) pi(xml version=\"1.0\"?>)");
        Row("CDATA", "<![CDATA[ a<b ]]>", "cdata(<![CDATA) cdata([ a<b ]]>)");
        // "]>" closes CDATA just as "]]>" does, and the text after it is plain text again.
        Row("CDATA ends at ]>", "<![CDATA[x]>y", "cdata(<![CDATA) cdata([x]>) text(y)");
        Row("doctype closes", "<!DOCTYPE r SYSTEM \"x\"> a b",
            "doctype(<!DOCTYP) doctype(E r SYSTEM \"x\">) space( ) attr(a) space( ) eq(b)");
        // The subset's closing bracket ends the second token, and the final > is a doctype token
        // of its own.
        Row("doctype subset on one line", "<!DOCTYPE r [<!ENTITY e \"v\">]>",
            "doctype(<!DOCTYP) doctype(E r [<!ENTITY e \"v\">]) doctype(>)");
        Row("bang tag", "<!ELEMENT x>", "sym(<!) elem(ELEMENT) space( ) attr(x) sym(>)");
        // Tabs are not merged into one token: each is a separate space token, unlike a run of
        // spaces.
        Row("each tab is a token", "<a\t\tb>", "sym(<) elem(a) space(\t) space(\t) attr(b) sym(>)");
        Row("blanks in a value", "<a b=\" c\">", "sym(<) elem(a) space( ) attr(b) eq(=\") space( ) qval(c) sym(\") sym(>)");
        Row("markup inside a value", "<a b=\"x<y\">", "sym(<) elem(a) space( ) attr(b) eq(=\") qval(x<y) sym(\") sym(>)");
        // A < directly after the opening quote starts a new tag, whereas one later in the value
        // (previous row) stays value text.
        Row("markup at a value's start", "<a b=\"<y\">", "sym(<) elem(a) space( ) attr(b) eq(=\") sym(<) elem(y) sym(\") sym(>)");
        // Every non-ASCII character belongs to a name.
        Row("Cyrillic names", "<\xd1\x91\xd0\xbb\xd0\xba\xd0\xb0 \xd0\xb8\xd0\xbc\xd1\x8f=\"\xd0\xb4\xd0\xb0\">",
            "sym(<) elem(\xd1\x91\xd0\xbb\xd0\xba\xd0\xb0) space( ) attr(\xd0\xb8\xd0\xbc\xd1\x8f) eq(=\") "
            "qval(\xd0\xb4\xd0\xb0) sym(\") sym(>)");
    }
    void lines()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, tokens);
        Xml hl;
        // A fresh highlighter for each row keeps one row's state from reaching the next.
        QCOMPARE(QByteArray::fromStdString(Scan(hl, kNames, View(line), Xml::rsText)), tokens);
    }

    void lineStates_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("expected");
        // A closed doctype leaves state 2, unlike the 11 left after other finished markup in these
        // rows, which is why the next line's word scans as an attribute.
        QTest::newRow("words after a closed doctype are attributes")
            << QByteArray("<!DOCTYPE r>|x") << QByteArray("doctype(<!DOCTYP) doctype(E r>) =>2\nattr(x) =>7\n");
        QTest::newRow("classic sample")
            << QByteArray("<?xml version=\"1.0\"?>|<!DOCTYPE root [|  ]>|<!-- Comment -->|<root version=\"&test;\">|"
                          "  <![CDATA[ **CDATA section** ]]>|</root>")
            << QByteArray("pi(<?) pi(xml version=\"1.0\"?>) =>11\n"
                          "doctype(<!DOCTYP) doctype(E root [) =>18\n"
                          "doctype(  ]) doctype(>) =>2\n"
                          "sym(<!--) comment( Comment ) sym(-->) =>11\n"
                          "sym(<) elem(root) space( ) attr(version) eq(=\") qent(&test;) sym(\") sym(>) =>11\n"
                          "text(  ) cdata(<![CDATA) cdata([ **CDATA section** ]]>) =>11\n"
                          "sym(</) elem(root) sym(>) =>11\n");
        // The blank middle line produces no tokens and passes the open comment's state on
        // unchanged.
        QTest::newRow("comment over lines")
            << QByteArray("<!-- a||  b -->c")
            << QByteArray("sym(<!--) comment( a) =>4\n =>4\ncomment(  b ) sym(-->) text(c) =>11\n");
        QTest::newRow("CDATA over lines")
            << QByteArray("<![CDATA[a|b]]>") << QByteArray("cdata(<![CDATA) cdata([a) =>3\ncdata(b]]>) =>11\n");
        QTest::newRow("processing instruction over lines")
            << QByteArray("<?pi a|b?>") << QByteArray("pi(<?) pi(pi a) =>8\npi(b?>) =>11\n");
        QTest::newRow("tag over lines")
            << QByteArray("<a|  b='x|y'>") << QByteArray("sym(<) elem(a) =>2\nspace(  ) attr(b) eq(=') aval(x) =>0\n"
                                                       "aval(y) sym(') sym(>) =>11\n");
        QTest::newRow("namespace value over lines")
            << QByteArray("<a xmlns=\"u|v\">") << QByteArray("sym(<) elem(a) space( ) nsattr(xmlns) nseq(=\") nsqval(u) =>15\n"
                                                           "nsqval(v) sym(\") sym(>) =>11\n");
        QTest::newRow("equals part over lines")
            << QByteArray("<a b|=\"c\">") << QByteArray("sym(<) elem(a) space( ) attr(b) =>7\neq(=\") qval(c) sym(\") sym(>) =>11\n");
    }
    void lineStates()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, expected);
        // One highlighter handles every line, so each line starts in the state the previous one
        // left.
        Xml hl;
        QCOMPARE(QByteArray::fromStdString(ScanLines(hl, kNames, View(text))), expected);
    }
};

QTEST_GUILESS_MAIN(TestHighlighterXml)
#include "tst_highlighter_xml.moc"

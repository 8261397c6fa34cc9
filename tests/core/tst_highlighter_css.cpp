/*
 * Tests for the CSS highlighter, where the state a line starts in (selector, rule body or value)
 * decides how the same text is cut. Single-line rows give that start state explicitly. Multi-line
 * rows split at '|' and show each line's resulting state after "=>". The remaining tests check
 * that a comment's line state records the structure it must resume, that a line break inside a
 * comment is space, and that every listed property name is recognised.
 */
#include "highlighters/HighlighterCss.h"

#include "TokenTable.h"

using namespace tarvel;
using namespace tokentable;

namespace {

// Kind names printed in the dumps. The expected strings use these exact words.
const KindNames kNames = {"comment", "prop", "sel", "eol",  "space", "string",
                          "symbol",  "text", "undef", "value", "colour", "number"};

// Start states for single-line rows, taken from the highlighter's own constants.
constexpr TLineState kSelector = TCssHighlighter::rsSelector;
constexpr TLineState kBody = TCssHighlighter::rsRuleBody;
constexpr TLineState kValue = TCssHighlighter::rsValue;

} // namespace

class TestHighlighterCss : public QObject {
    Q_OBJECT
private slots:
    void lines_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("state");
        QTest::addColumn<QByteArray>("tokens");
        // The helper builds each QByteArray from data and size so embedded bytes survive. The
        // state is stored as int to fit the column type.
        const auto row = [](const char *name, std::string_view line, TLineState state, std::string_view tokens) {
            QTest::newRow(name) << QByteArray(line.data(), qsizetype(line.size())) << int(state)
                                << QByteArray(tokens.data(), qsizetype(tokens.size()));
        };
        // In selector state everything up to the brace, commas and blanks included, is one
        // selector token.
        row("selector up to the brace, spaces and all", "a:hover, p.note, h1 > em {", kSelector,
            "sel(a:hover, p.note, h1 > em ) symbol({)");
        row("slash splits a selector", "p/q {", kSelector, "sel(p) symbol(/) sel(q ) symbol({)");
        row("selector after a control character", "\th1", kSelector, "space(\t) sel(h1)");
        row("non-ASCII selector", "\xd0\xb8\xd0\xbc\xd1\x8f {", kSelector, "sel(\xd0\xb8\xd0\xbc\xd1\x8f ) symbol({)");
        // Property names match in any case but only when listed, so "colour" and "colors" are
        // undef.
        row("property names in any case", "color COLOR Color colour colors", kBody,
            "prop(color) space( ) prop(COLOR) space( ) prop(Color) space( ) undef(colour) space( ) undef(colors)");
        // A trailing underscore, letter, digit or non-ASCII byte turns a listed name into an undef
        // word.
        row("only a whole listed name is a property", "color_x colorj color\xd0\xb6 z-index1 @media !x", kBody,
            "undef(color_x) space( ) undef(colorj) space( ) undef(color\xd0\xb6) space( ) undef(z-index1) space( ) "
            "undef(@media) space( ) undef(!x)");
        row("a body word ends at a quote, colon, semicolon or brace", "a\"b\" c:d;e}", kBody,
            "undef(a) string(\"b\") space( ) undef(c) symbol(:) value(d) symbol(;) undef(e) symbol(})");
        // A value runs through blanks and digits but stops at a comma, which becomes a symbol.
        row("value runs through spaces and digits", ": bold 12px Arial, x", kBody,
            "symbol(:) space( ) value(bold 12px Arial) symbol(,) space( ) value(x)");
        // From value state, a number stops at the first letter and the rest of the line is one
        // value token.
        row("numbers end at letters", "18pt .5 1..2", kValue, "number(18) value(pt .5 1..2)");
        // In body state "1..2" splits into number(1) and number(..2), and "3.5.6" stays one
        // number.
        row("number forms", "1..2 3.5.6 .5", kBody, "number(1) number(..2) space( ) number(3.5.6) space( ) number(.5)");
        // A '#' not followed by hex digits gives a bare colour(#), and the rest is value text.
        row("colour values", "#FF0000 #GG #", kValue, "colour(#FF0000) space( ) colour(#) value(GG #)");
        // The backslash does not escape, so the string closes at the next quote, and the unmatched
        // quote later stays inside value text.
        row("strings have no escapes and end with the line", "\"a\\\" b \"open", kValue,
            "string(\"a\\\") space( ) value(b \"open)");
        row("an apostrophe starts a value", "'Arial'; x", kValue, "value('Arial') symbol(;) space( ) undef(x)");
        row("a lone slash in a body is a symbol", "a / b", kBody, "undef(a) space( ) symbol(/) space( ) undef(b)");
        // A tab begins a new space token rather than extending the run of blanks before it.
        row("a tab starts a space run but does not continue one", " \t  x", kBody, "space( ) space(\t  ) undef(x)");
        // A closing brace switches back to selector state within the same line.
        row("closing brace returns to selectors", "} h2 {", kBody, "symbol(}) sel( h2 ) symbol({)");
    }
    void lines()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, state);
        QFETCH(QByteArray, tokens);
        TCssHighlighter hl;
        QCOMPARE(QByteArray::fromStdString(Scan(hl, kNames, View(line), TLineState(state))), tokens);
    }

    void structure_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("dump");
        // '|' separates lines. The comment rows show that a comment's state differs depending on
        // whether it sits in a body, a selector or a value.
        QTest::newRow("rule over lines") << QByteArray("p {|margin: 0;|color: red }|a")
            << QByteArray("sel(p ) symbol({) =>2\nprop(margin) symbol(:) space( ) number(0) symbol(;) =>4\n"
                          "prop(color) symbol(:) space( ) value(red ) symbol(}) =>3\nsel(a) =>3\n");
        QTest::newRow("comment in a rule body resumes the body")
            << QByteArray("p { /* one|two|*/ color: red }")
            << QByteArray("sel(p ) symbol({) space( ) comment(/* one) =>512\ncomment(two) =>512\n"
                          "comment(*/) space( ) prop(color) symbol(:) space( ) value(red ) symbol(}) =>3\n");
        QTest::newRow("comment in a selector resumes the selector")
            << QByteArray("div /* one|*/ p {")
            << QByteArray("sel(div ) comment(/* one) =>768\ncomment(*/) sel( p ) symbol({) =>2\n");
        QTest::newRow("the opener's star does not close") << QByteArray("/*/ x */ a")
            << QByteArray("comment(/*/ x */) sel( a) =>3\n");
        QTest::newRow("comment opener at the line end") << QByteArray("p{a: /*|*/b")
            << QByteArray("sel(p) symbol({) undef(a) symbol(:) space( ) comment(/*) =>1280\ncomment(*/) value(b) =>2\n");
        // An empty line inside a comment keeps the comment state unchanged.
        QTest::newRow("empty line inside a comment") << QByteArray("/*||*/")
            << QByteArray("comment(/*) =>768\n =>768\ncomment(*/) =>3\n");
    }
    void structure()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, dump);
        TCssHighlighter hl;
        QCOMPARE(QByteArray::fromStdString(ScanLines(hl, kNames, View(text))), dump);
    }

    // The state a comment resumes travels with the line, not the instance:
    // a line rescanned after another comment was scanned elsewhere resumes
    // its own structure.
    void commentResumesItsOwnLinesState()
    {
        TCssHighlighter hl;
        // Each line starts from a reset state so that the two comment states come from different
        // structures.
        hl.ResetLineState();
        hl.StartLine("p { /* in a body", 0);
        hl.SkipToLineEnd();
        const TLineState inBody = hl.LineState();
        hl.ResetLineState();
        hl.StartLine("h1 /* in a selector", 0);
        hl.SkipToLineEnd();
        // The two comments leave different states, which proves the resumed structure is stored in
        // the state.
        QVERIFY(hl.LineState() != inBody);
        QCOMPARE(QByteArray::fromStdString(Scan(hl, kNames, "*/ color", inBody)),
                 QByteArray("comment(*/) space( ) prop(color)"));
    }

    void lineBreakInsideACommentIsSpace()
    {
        TCssHighlighter hl;
        // CommentState builds the state for a comment opened inside a rule body. A CR LF pair
        // inside that comment is cut as space.
        QCOMPARE(QByteArray::fromStdString(Scan(hl, kNames, "\r\nx */", TCssHighlighter::CommentState(kBody))),
                 QByteArray("space(\r\n) comment(x */)"));
    }

    void everyListedPropertyIsFound()
    {
        TCssHighlighter hl;
        int count = 0;
        std::string_view list = TCssHighlighter::kPropertyNames;
        // find returns npos after the last comma, and min clamps it to the list size. For "a,b"
        // the words are "a" (comma 1), then "b" (comma clamped to 3), then start 4 ends the loop
        // with count 2.
        for (std::size_t start = 0; start < list.size(); ++count) {
            const std::size_t comma = std::min(list.find(',', start), list.size());
            const std::string_view word = list.substr(start, comma - start);
            // One highlighter is reused, and every Scan restarts it from rule-body state.
            QCOMPARE(QByteArray::fromStdString(Scan(hl, kNames, word, kBody)), "prop(" + QByteArray::fromStdString(std::string(word)) + ")");
            start = comma + 1;
        }
        // The count pins the property list length.
        QCOMPARE(count, 122);
    }
};

QTEST_GUILESS_MAIN(TestHighlighterCss)
#include "tst_highlighter_css.moc"

/*
 * Checks the web highlighter, which scans HTML and XHTML markup with embedded CSS, ES and PHP,
 * each test using one TWebEngine that holds the attributes and shared options. Token rows are
 * scanned from a chosen start, either markup or a state whose language field names CSS or ES.
 * Multi-line cases pass '|'-separated text to ScanLines. Other slots check that ScanLine agrees
 * with the token-by-token walk, that states carry the sub-language in 32 bits, that any stored
 * state still yields tokens covering the line, and how default attributes, engine notifications
 * and a vanished engine are handled.
 */
#include "highlighters/HighlighterWeb.h"

#include "TokenTable.h"

#include <memory>

using namespace tarvel;
using namespace tarvel::web;
using namespace tokentable;

namespace {

// Labels in kind order: bare names for markup, then "c." for CSS, "e." for ES and "p." for PHP. A
// trailing '?' marks the kind given to a name that is not accepted, as in name?(BR) or c.prop?(x).
const KindNames kNames = {
    "ws", "text", "ref", "comment", "sym", "tag", "name", "name?", "key", "key?", "value", "quoted", "error",
    "c.ws", "c.sel", "c.sel?", "c.class", "c.id", "c.special", "c.comment", "c.prop", "c.prop?", "c.val", "c.val?",
    "c.str", "c.num", "c.sym", "c.error",
    "e.ws", "e.ident", "e.key", "e.str", "e.comment", "e.sym", "e.num", "e.error",
    "p.ws", "p.inline", "p.ident", "p.key", "p.func", "p.var", "p.const", "p.str", "p.special", "p.comment",
    "p.method", "p.doc", "p.doctag", "p.sym", "p.num", "p.error",
    "eol"};

// An engine and a highlighter set up as the program's HTML instance.
struct TWeb {
    // The engine is declared before hl, so it is built first and destroyed last, outliving the
    // highlighter attached to it.
    TWebEngine engine;
    TWebHtmlHighlighter hl;
    // Defaults to XHTML 1.0 Transitional with ASP tags on; tests that need something else change
    // Options afterwards.
    explicit TWeb(THtmlVersion version = shvXHtml10Transitional)
    {
        hl.SetEngine(&engine);
        hl.Options().SetHtmlVersion(version);
        hl.Options().SetPhpAspTags(true);
    }
    // Line scans one line from the given state; Lines scans '|'-separated text with the state
    // carried between lines.
    std::string Line(std::string_view line, TLineState state = 0) { return Scan(hl, kNames, line, state); }
    std::string Lines(std::string_view text) { return ScanLines(hl, kNames, text); }
};

// Puts the language value into the field at kLangShift with all other bits zero, so a scan starts
// directly inside a style or script body.
constexpr TLineState kInCss = TLineState(std::uint32_t(wlCss) << kLangShift);
constexpr TLineState kInEs = TLineState(std::uint32_t(wlEs) << kLangShift);

// The setup name tells lines() how to prepare the highlighter before scanning the row.
void Row(const char *setup, const char *name, std::string_view line, std::string_view tokens)
{
    QTest::newRow(name) << QByteArray(setup) << QByteArray(line.data(), qsizetype(line.size()))
                        << QByteArray(tokens.data(), qsizetype(tokens.size()));
}

// Records each change notification's sender in call order, so a test can count them and check who
// sent them.
struct TListener {
    std::vector<TPersistent *> senders;
    static void Call(void *context, TPersistent *sender) { static_cast<TListener *>(context)->senders.push_back(sender); }
};

} // namespace

class TestHighlighterWeb : public QObject {
    Q_OBJECT
private slots:
    // Lines scanned from the start of a setup: "xhtml" the program's
    // instance, "html" HTML 4.01 Transitional without short tags, "css" and
    // "es" inside a style or script element of the program's instance.
    void lines_data()
    {
        QTest::addColumn<QByteArray>("setup");
        Columns();
        // A known name closed by ';' is a reference. A missing ';', an unknown name, "&#x" without
        // digits and a lone '&' are errors.
        Row("xhtml", "references", "&amp; &copy &earth; &#169; &#x; &apos; &",
            "ref(&amp;) ws( ) error(&copy) ws( ) error(&earth;) ws( ) ref(&#169;) ws( ) error(&#x;) ws( ) ref(&apos;) "
            "ws( ) error(&)");
        // XHTML names must be lower case. "/>" is accepted only for an empty element such as br,
        // and "</br>" is an error.
        Row("xhtml", "names in lower case only, /> only for empty elements", "<BR><br/><div/></br>",
            "tag(<) name?(BR) tag(>) tag(<) name(br) tag(/>) tag(<) name(div) error(/) tag(>) tag(</) error(br) tag(>)");
        // XHTML requires quoted values and key=value pairs, so an unquoted value and a bare key
        // are both errors.
        Row("xhtml", "unquoted value and bare key are errors", "<td width=5 nowrap>",
            "tag(<) name(td) ws( ) key(width) sym(=) error(5) ws( ) error(nowrap) tag(>)");
        // A key not defined for its tag gets key?, and single or double quotes both work.
        Row("xhtml", "key undefined for its tag", "<p href=\"x\" class='y'>",
            "tag(<) name(p) ws( ) key?(href) sym(=) quoted(\"x\") ws( ) key(class) sym(=) quoted('y') tag(>)");
        // A quoted value still open at the end of the line becomes an error token.
        Row("xhtml", "quoted value must close on its line", "<a href=\"x", "tag(<) name(a) ws( ) key(href) sym(=) error(\"x)");
        Row("xhtml", "end tag takes only blanks", "</p x>", "tag(</) name(p) ws( ) error(x) tag(>)");
        // After "--", the first '>' closes the comment, even with text in between.
        Row("xhtml", "comment closed by the first > after --", "<!-- a -- b > c",
            "comment(<!-- a -- b >) ws( ) text(c)");
        // A '>' outside a tag, an unknown "<!" construct and a '<' not followed by a name are all
        // errors.
        Row("xhtml", "stray > and other <! constructs", "a > <!x <3",
            "text(a) ws( ) error(>) ws( ) error(<!) text(x) ws( ) error(<) text(3)");
        // A tag name needs an ASCII letter first, so the '<' before a non-ASCII character is an
        // error and the character is text.
        Row("xhtml", "tag names start with an ASCII letter", "<\xd0\xb6>", "error(<) text(\xd0\xb6) error(>)");
        Row("xhtml", "doctype", "<!DOCTYPE html PUBLIC \"-//W3C\">",
            "tag(<!) name(DOCTYPE) ws( ) key(html) ws( ) key(PUBLIC) ws( ) quoted(\"-//W3C\") tag(>)");
        // CDATA content is text, yet PHP tags inside it are still recognised.
        Row("xhtml", "CDATA is text with PHP still seen", "<![CDATA[ a<b <?php x ?> ]]>",
            "tag(<![CDATA[) text( a<b ) tag(<?) p.key(php) p.ws( ) p.ident(x) p.ws( ) tag(?>) text( ) tag(]]>)");
        // PHP inside a quoted value splits the value into two quoted tokens around the PHP
        // section.
        Row("xhtml", "PHP in an attribute value", "<a href=\"u<?php echo $x ?>v\">",
            "tag(<) name(a) ws( ) key(href) sym(=) quoted(\"u) tag(<?) p.key(php) p.ws( ) p.key(echo) p.ws( ) "
            "p.var($x) p.ws( ) tag(?>) quoted(v\") tag(>)");
        // "<?=" gives "=" as the PHP keyword token, and here "%>" also closes a section opened by
        // "<?".
        Row("xhtml", "short echo and ASP tags", "<?= $a %> <% $b %>",
            "tag(<?) p.key(=) p.ws( ) p.var($a) p.ws( ) tag(%>) ws( ) tag(<%) p.ws( ) p.var($b) p.ws( ) tag(%>)");
        // Explicit lengths keep the NUL byte in both the line and the expected text; 21 is the
        // byte count of the expected string.
        Row("xhtml", "a NUL reads as a space", std::string_view("a\0b", 3), std::string_view("text(a) ws(\0) text(b)", 21));

        // HTML 4.01 takes names in any case and accepts unquoted values and bare keys, but "/"
        // before '>' is an error.
        Row("html", "names in any case, / is an error", "<BR/><Td WIDTH=5 nowrap>",
            "tag(<) name(BR) error(/) tag(>) tag(<) name(Td) ws( ) key(WIDTH) sym(=) value(5) ws( ) key(nowrap) tag(>)");
        // With short open tags off in the html setup, "<?" opens nothing: the '<' is an error and
        // the rest is text.
        Row("html", "no XML declarations", "<?xml", "error(<) text(?xml)");
        // Reference names match in any case, yet "&Apos;" is still an error here.
        Row("html", "references in any case", "&AMP; &Apos;", "ref(&AMP;) ws( ) error(&Apos;)");
        Row("html", "doctype in any case", "<!doctype x>", "tag(<!) name(doctype) ws( ) key(x) tag(>)");

        // Element, class, id and pseudo-class parts get their own kinds. A selector not accepted
        // gets c.sel?, and '*' is a selector.
        Row("css", "selectors", "p.note > #main a:hover, blink *",
            "c.sel(p) c.class(.note) c.ws( ) c.sym(>) c.ws( ) c.id(#main) c.ws( ) c.sel(a) c.special(:hover) c.sym(,) "
            "c.ws( ) c.sel?(blink) c.ws( ) c.sel(*)");
        // Inside a rule, "#fff" and "-1.5em" are numbers, "!important" is special and url(...) is
        // a string. An unlisted property or value gets the '?' kind.
        Row("css", "rule with values", "a{color:#fff;margin:-1.5em auto!important;x:url(a.png) wide}",
            "c.sel(a) c.sym({) c.prop(color) c.sym(:) c.num(#fff) c.sym(;) c.prop(margin) c.sym(:) c.num(-1.5em) "
            "c.ws( ) c.val(auto) c.special(!important) c.sym(;) c.prop?(x) c.sym(:) c.str(url(a.png)) c.ws( ) "
            "c.val?(wide) c.sym(})");
        // A property must match a listed name as a whole, so "colorж" and "color_x" get c.prop?. A
        // four-digit hex colour is an error.
        Row("css", "a property is the whole listed name", "a { colorж: #ffff; color_x: red }",
            "c.sel(a) c.ws( ) c.sym({) c.ws( ) c.prop?(colorж) c.sym(:) c.ws( ) c.error(#ffff) c.sym(;) c.ws( ) "
            "c.prop?(color_x) c.sym(:) c.ws( ) c.val(red) c.ws( ) c.sym(})");
        // Braces nest inside @media, and a closing brace with nothing left open is an error.
        Row("css", "media block", "@media print { h1 { } } }",
            "c.special(@media) c.ws( ) c.val(print) c.ws( ) c.sym({) c.ws( ) c.sel(h1) c.ws( ) c.sym({) c.ws( ) "
            "c.sym(}) c.ws( ) c.sym(}) c.ws( ) c.error(})");
        Row("css", "markup comment brackets", "<!-- p -->", "comment(<!--) c.ws( ) c.sel(p) c.ws( ) comment(-->)");
        Row("css", "PHP in a string", "a { content: \"x<?php $y ?>z\" }",
            "c.sel(a) c.ws( ) c.sym({) c.ws( ) c.prop(content) c.sym(:) c.ws( ) c.str(\"x) tag(<?) p.key(php) "
            "p.ws( ) p.var($y) p.ws( ) tag(?>) c.str(z\") c.ws( ) c.sym(})");
        // "</style>" ends the style element even inside an open CSS comment, and the rest of the
        // line is markup.
        Row("css", "the end tag interrupts a comment", "/* a </style> b",
            "c.comment(/* a ) tag(</) name(style) tag(>) ws( ) text(b)");

        // An exponent or hex prefix without digits, and "1.x", are errors, while "08" stays a
        // number.
        Row("es", "ES numbers", "1e5 1e .5 0x1F 0x 1.x 08",
            "e.num(1e5) e.ws( ) e.error(1e) e.ws( ) e.num(.5) e.ws( ) e.num(0x1F) e.ws( ) e.error(0x) e.ws( ) "
            "e.error(1.x) e.ws( ) e.num(08)");
        // '/' is always an operator and never starts a regular expression, so "/c/g" is operators
        // and identifiers.
        Row("es", "operators, no regular expressions", "a>>>=b/c/g===d", "e.ident(a) e.sym(>>>=) e.ident(b) e.sym(/) "
            "e.ident(c) e.sym(/) e.ident(g) e.sym(===) e.ident(d)");
        // '$' is an identifier character and non-ASCII names are accepted, but '@' is an error.
        Row("es", "non-ASCII names", "var имя = $x@", "e.key(var) e.ws( ) e.ident(имя) e.ws( ) e.sym(=) e.ws( ) "
            "e.ident($x) e.error(@)");
        // A backslash escapes the next character, whether that is a quote or another backslash.
        Row("es", "escaped quotes", "'a\\'b' \"c\\\\\"", "e.str('a\\'b') e.ws( ) e.str(\"c\\\\\")");
        Row("es", "PHP in a comment and a string", "// a <?php $b ?> c", "e.comment(// a ) tag(<?) p.key(php) p.ws( ) "
            "p.var($b) p.ws( ) tag(?>) e.comment( c)");
        // In XHTML only a lower-case "</script>" ends the script; the upper-case one is read as ES
        // operators and an identifier.
        Row("es", "XHTML end tags only in lower case", "x</SCRIPT></script>",
            "e.ident(x) e.sym(<) e.sym(/) e.ident(SCRIPT) e.sym(>) tag(</) name(script) tag(>)");

        // PHP keywords and functions match in any case. All-capital names such as MY_CONST, TRUE
        // and __FILE__ are constants, and myName is a plain identifier.
        Row("xhtml", "PHP words", "<?php ECHO Strlen(MY_CONST, myName, TRUE, __FILE__)",
            "tag(<?) p.key(php) p.ws( ) p.key(ECHO) p.ws( ) p.func(Strlen) p.sym(() p.const(MY_CONST) p.sym(,) p.ws( ) "
            "p.ident(myName) p.sym(,) p.ws( ) p.const(TRUE) p.sym(,) p.ws( ) p.const(__FILE__) p.sym())");
        // A name after "->" is a method. A '$' followed by a space is an error, and variable names
        // may be non-ASCII.
        Row("xhtml", "PHP methods and variables", "<?php $o->run($имя)->x; $ a->b",
            "tag(<?) p.key(php) p.ws( ) p.var($o) p.sym(->) p.method(run) p.sym(() p.var($имя) p.sym()) p.sym(->) "
            "p.method(x) p.sym(;) p.ws( ) p.error($) p.ws( ) p.ident(a) p.sym(->) p.method(b)");
        // In single quotes only "\'" is special, so "$b" stays plain. In double quotes, "$d[1]",
        // "\n" and "{$e->f}" are special parts, while the unknown escape "\q" stays plain string.
        Row("xhtml", "PHP strings and special parts", "<? 'a\\'$b' \"c$d[1]\\n{$e->f}\\q\"",
            "tag(<?) p.ws( ) p.str('a\\'$b') p.ws( ) p.str(\"c) p.special($d[1]) p.special(\\n) p.special({$e->f}) "
            "p.str(\\q\")");
        // A PHP line comment ends before "?>", which returns to markup.
        Row("xhtml", "PHP line comments end before ?>", "<? # a ?>b", "tag(<?) p.ws( ) p.comment(# a ) tag(?>) text(b)");
        // Inside a doc comment, "@param" and "{@link}" are doc tags but "@nope" is not.
        Row("xhtml", "PHP documentation comment", "<? /** @param x {@link} @nope */",
            "tag(<?) p.ws( ) p.doc(/** ) p.doctag(@param) p.doc( x ) p.doctag({@link}) p.doc( @nope */)");
        Row("xhtml", "PHP numbers", "<? 10 1.5 0x 1e", "tag(<?) p.ws( ) p.num(10) p.ws( ) p.num(1.5) p.ws( ) p.error(0x) p.ws( ) "
            "p.error(1e)");
    }
    // The html setup uses HTML 4.01 Transitional with short open tags off. The css and es setups
    // start with the language field set.
    void lines()
    {
        QFETCH(QByteArray, setup);
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, tokens);
        TWeb web(setup == "html" ? shvHtml401Transitional : shvXHtml10Transitional);
        if (setup == "html")
            web.hl.Options().SetPhpShortOpenTag(false);
        const TLineState state = setup == "css" ? kInCss : setup == "es" ? kInEs : 0;
        QCOMPARE(QByteArray::fromStdString(web.Line(View(line), state)), tokens);
    }

    // The whole-line scan takes a tag's parts by shortcuts of its own; it
    // must cut and colour as the token walk does, also where PHP opens
    // between the parts.
    void wholeLineScanAgrees_data()
    {
        QTest::addColumn<QByteArray>("line");
        for (const char *line : {"<td>x</td><br/>", "<a b=\"c\"d='e' f = \"g\">", "<a href<?= $x ?>=\"1\">",
                                 "<a href=<?= $x ?>\"1\">", "<a<?php echo 1; ?>>", "<a x=\"<?= 1 ?>\">",
                                 "<style>p{}</style><script>x</script>"})
            QTest::newRow(line) << QByteArray(line);
    }
    // First walks the tokens, recording each start, length and attribute index. Then it scans the
    // same line again with ScanLine from a reset state and compares every record and the final
    // state.
    void wholeLineScanAgrees()
    {
        QFETCH(QByteArray, line);
        TWeb web;
        // Both passes start from the reset state, so any difference can only come from the two
        // scanning paths.
        web.hl.ResetLineState();
        web.hl.StartLine(View(line), 0);
        TLineTokens walked;
        for (; !web.hl.AtLineEnd(); web.hl.NextToken())
            walked.push_back({web.hl.TokenStart(), web.hl.TokenView().size(),
                              web.hl.AttributeIndex(web.hl.TokenAttribute())});
        const TLineState walkedState = web.hl.LineState();
        TLineTokens whole;
        web.hl.ResetLineState();
        web.hl.ScanLine(View(line), 0, whole);
        QCOMPARE(whole.size(), walked.size());
        for (std::size_t i = 0; i < whole.size(); ++i) {
            QCOMPARE(whole[i].Start, walked[i].Start);
            QCOMPARE(whole[i].Length, walked[i].Length);
            QCOMPARE(whole[i].Attribute, walked[i].Attribute);
        }
        QCOMPARE(web.hl.LineState(), walkedState);
    }

    // With short open tags off, "<?xml" is an XML declaration whose name and key get the '?'
    // kinds, another "<?" name is an error, and "<?php" still opens PHP. With ASP tags off too,
    // "<%" is an error '<' followed by text.
    void xmlDeclarationWithoutShortTags()
    {
        TWeb web;
        web.hl.Options().SetPhpShortOpenTag(false);
        QCOMPARE(web.Line("<?xml version=\"1.0\"?><?br?>"),
                 std::string("tag(<?) name?(xml) ws( ) key?(version) sym(=) quoted(\"1.0\") tag(?>) tag(<?) error(br) "
                             "tag(?>)"));
        QCOMPARE(web.Line("<?php $a ?>"), std::string("tag(<?) p.key(php) p.ws( ) p.var($a) p.ws( ) tag(?>)"));
        web.hl.Options().SetPhpAspTags(false);
        QCOMPARE(web.Line("<% a"), std::string("error(<) text(%) ws( ) text(a)"));
    }

    // '|' separates the lines of each text. The dump gives each line's tokens and its end state as
    // a whole decimal number, so any change to the state's layout shows up here.
    void switches_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("dump");
        // The empty line between the tags keeps the state unchanged.
        QTest::newRow("style element, empty line kept")
            << QByteArray("<style>||p{|}</style>")
            << QByteArray("tag(<) name(style) tag(>) =>536870912\n =>536870912\nc.sel(p) c.sym({) =>536870913\n"
                          "c.sym(}) tag(</) name(style) tag(>) =>0\n");
        // A language value of "Php" in any letter case makes the script body PHP.
        QTest::newRow("script language php in any case")
            << QByteArray("<script language='Php'>$a|</script>")
            << QByteArray("tag(<) name(script) ws( ) key(language) sym(=) quoted('Php') tag(>) p.var($a) =>1610625104\n"
                          "tag(</) name(script) tag(>) =>0\n");
        // Any other language value leaves the script body as ES.
        QTest::newRow("other script languages are ES")
            << QByteArray("<script language=\"javascript\">$a")
            << QByteArray("tag(<) name(script) ws( ) key(language) sym(=) quoted(\"javascript\") tag(>) e.ident($a) "
                          "=>1073741824\n");
        // An ES string still open at the end of a line is an error and does not carry over. The
        // next line starts fresh in ES, where its quote opens another unclosed string.
        QTest::newRow("open ES string is an error, next line afresh")
            << QByteArray("<script>'a|b'")
            << QByteArray("tag(<) name(script) tag(>) e.error('a) =>1073741824\ne.ident(b) e.error(') =>1073741824\n");
        // A PHP section opened inside an ES string carries both across the line break, and after
        // "?>" the string goes on.
        QTest::newRow("PHP across lines inside an ES string")
            << QByteArray("<script>\"a<?php|?>b\"")
            << QByteArray("tag(<) name(script) tag(>) e.str(\"a) tag(<?) p.key(php) =>2684354562\n"
                          "tag(?>) e.str(b\") =>1073741824\n");
        // The heredoc ends only at its exact label "EOT"; "EOTX" does not end it, and "$b" inside
        // it is special.
        QTest::newRow("heredoc ends only at its whole label")
            << QByteArray("<?php $a = <<<EOT|EOTX $b|EOT;")
            << QByteArray("tag(<?) p.key(php) p.ws( ) p.var($a) p.ws( ) p.sym(=) p.ws( ) p.str(<<<EOT) =>1621753856\n"
                          "p.str(EOTX ) p.special($b) =>1621753856\np.str(EOT) p.sym(;) =>1610612736\n");
        // A markup comment open at the end of a line carries into the next line until a '>' closes
        // it.
        QTest::newRow("comment over lines")
            << QByteArray("<!-- a --|b > c")
            << QByteArray("comment(<!-- a --) =>256\ncomment(b >) ws( ) text(c) =>0\n");
        QTest::newRow("PHP block comment over lines, empty line kept")
            << QByteArray("<?php /* a||*/ ?>")
            << QByteArray("tag(<?) p.key(php) p.ws( ) p.comment(/* a) =>1610743808\n =>1610743808\n"
                          "p.comment(*/) p.ws( ) tag(?>) =>0\n");
    }
    void switches()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, dump);
        TWeb web;
        QCOMPARE(QByteArray::fromStdString(web.Lines(View(text))), dump);
    }

    // With CSS and ES embedding off, style and script content is plain markup text while PHP still
    // opens. With PHP embedding off too, XHTML reads "<?php" as a declaration with an unlisted
    // name.
    void embeddingsOff()
    {
        TWeb web;
        web.hl.Options().SetCssEmbeded(false);
        web.hl.Options().SetEsEmbeded(false);
        QCOMPARE(web.Lines("<style>p{}|<script>a<?php"),
                 std::string("tag(<) name(style) tag(>) text(p{}) =>0\ntag(<) name(script) tag(>) text(a) tag(<?) p.key(php) "
                             "=>1610612736\n"));
        web.hl.Options().SetPhpEmbeded(false);
        // XHTML reads "<?" and a name as an XML declaration.
        QCOMPARE(web.Line("<?php"), std::string("tag(<?) name?(php)"));
    }

    // The PHP version picks the function set: a PHP 5 function is a plain
    // name under PHP 4, one of both versions is a function under either.
    void phpVersionPicksFunctions()
    {
        // The default options pick the PHP 5 function set.
        TWeb web;
        const std::string php5 = web.Line("<?php array_fill_keys html_entity_decode domxml_new_doc");
        QVERIFY2(php5.find("p.func(array_fill_keys)") != std::string::npos, php5.c_str());
        QVERIFY2(php5.find("p.func(html_entity_decode)") != std::string::npos, php5.c_str());
        QVERIFY2(php5.find("p.func(domxml_new_doc)") == std::string::npos, php5.c_str());
        web.hl.Options().SetPhpVersion(web::spvPhp4);
        const std::string php4 = web.Line("<?php array_fill_keys html_entity_decode domxml_new_doc");
        QVERIFY2(php4.find("p.func(array_fill_keys)") == std::string::npos, php4.c_str());
        QVERIFY2(php4.find("p.func(html_entity_decode)") != std::string::npos, php4.c_str());
        QVERIFY2(php4.find("p.func(domxml_new_doc)") != std::string::npos, php4.c_str());
        // The longest names, 38 bytes, are listed too.
        const std::string longest = web.Line("<?php xml_set_processing_instruction_handler");
        QVERIFY2(longest.find("p.func(xml_set_processing_instruction_handler)") != std::string::npos,
                 longest.c_str());
    }

    // The state is 32 bits held zero-extended; unknown sub-languages read as
    // markup.
    void lineStates()
    {
        // The expected state is compared exactly, and the next check makes sure it does not read
        // as negative.
        TWeb web;
        web.hl.SetLineState(kInEs);
        web.hl.StartLine("<?php", 0);
        web.hl.SkipToLineEnd();
        QCOMPARE(web.hl.LineState(), TLineState(0xA0000000u + (std::uint32_t(php::psNormal) << kPhpShift)));
        QVERIFY(web.hl.LineState() >= TLineState(2147483648u));
        // Language values 6 and 7 with other bits set read as markup, giving plain text and
        // leaving state 0.
        for (std::uint32_t lang : {6u, 7u}) {
            const TLineState bad = TLineState(lang << kLangShift | 5u);
            QCOMPARE(web.Line("p{", bad), std::string("text(p{)"));
            QCOMPARE(web.hl.LineState(), TLineState(0));
        }
    }

    // Whatever state is stored, every line scans into non-empty tokens that
    // cover it: a scanner that makes no progress must not stall the walk.
    void anyStoredState()
    {
        // Sweeps every language value 0 to 7, every PHP value 0 to 15, and host values in steps of
        // 0x7F below 0x2000, over lines that open or close constructs. MakeState combines the
        // three fields into the state.
        TWeb web;
        const char *lines[] = {"", "a", "<", "?>", "</style>", "</script>", "*/", "\"", "'", "-->", "EOT", "<?php",
                               "\xe2\x82", "]]>", "= x >"};
        for (std::uint32_t lang = 0; lang < 8; ++lang)
            for (std::uint32_t php = 0; php < 16; ++php)
                for (std::uint32_t host = 0; host < 0x2000; host += 0x7F)
                    for (const char *line : lines) {
                        web.hl.SetLineState(TLineState(MakeState(lang, php, host)));
                        web.hl.StartLine(line, 0);
                        std::size_t covered = 0;
                        while (!web.hl.AtLineEnd()) {
                            // Each token must start where the previous one ended and be non-empty.
                            QVERIFY(web.hl.TokenStart() == covered && !web.hl.TokenView().empty());
                            covered += web.hl.TokenView().size();
                            web.hl.NextToken();
                        }
                        // strlen gives the expected total, which holds because none of these lines
                        // contains a NUL.
                        QCOMPARE(covered, std::strlen(line));
                    }
    }

    // During a walk, DefaultAttribute answers for the language at the current position, CSS here.
    // After the walk it answers with markup attributes and has no keyword default.
    void defaultAttributes()
    {
        TWeb web;
        TWebEngine &e = web.engine;
        web.hl.SetLineState(kInCss);
        web.hl.StartLine("a /* b", 0);
        QCOMPARE(web.hl.DefaultAttribute(dakComment), e.CssCommentAttri);
        QCOMPARE(web.hl.DefaultAttribute(dakWhitespace), e.CssWhitespaceAttri);
        web.hl.SkipToLineEnd();
        // Outside a line walk the markup's attributes answer.
        QCOMPARE(web.hl.DefaultAttribute(dakComment), e.MLCommentAttri);
        QCOMPARE(web.hl.DefaultAttribute(dakString), e.MLTagKeyValueQuotedAttri);
        QCOMPARE(web.hl.DefaultAttribute(dakWhitespace), e.MLWhitespaceAttri);
        QVERIFY(!web.hl.DefaultAttribute(dakKeyword));
        web.hl.SetLineState(kInEs);
        web.hl.StartLine("<?php a", 0);
        web.hl.NextToken();
        // After the walk reaches the PHP section inside ES, the string default is PHP's.
        QCOMPARE(web.hl.DefaultAttribute(dakString), e.PhpStringAttri);
        web.hl.SetEnabled(false);
        // A disabled highlighter answers with the markup attribute again.
        QCOMPARE(web.hl.DefaultAttribute(dakWhitespace), e.MLWhitespaceAttri);
    }

    void attributesAndSwitch()
    {
        TWeb web;
        // The highlighter exposes 54 attributes, and the first is the CSS class selector.
        QCOMPARE(web.hl.AttributeCount(), 54);
        QCOMPARE(web.hl.AttributeAt(0)->Name(), std::string("Css: Class selector"));
        TListener listener;
        web.hl.AddChangeListener(&TListener::Call, &listener);
        // Turning the switch on sends one notification from the highlighter.
        web.hl.SetActiveHighlighterSwitch(true);
        QCOMPARE(listener.senders, std::vector<TPersistent *>{&web.hl});
        web.hl.SetLineState(kInCss);
        web.hl.StartLine("a </style>", 0);
        // With the switch on, the CSS tokens before the end tag use InactiveAttri, and the end
        // tag's "</" gets MLTagAttri.
        QCOMPARE(web.hl.TokenAttribute(), web.engine.InactiveAttri);
        web.hl.NextToken();
        QCOMPARE(web.hl.TokenAttribute(), web.engine.InactiveAttri);
        web.hl.NextToken();
        QCOMPARE(web.hl.TokenAttribute(), web.engine.MLTagAttri);

        // Engine changes reach every attached highlighter as a rescan.
        listener.senders.clear();
        web.engine.CssPropAttri->SetForeground(0x123456);
        web.hl.Options().SetUseEngineOptions(true);
        web.engine.Options().SetHtmlVersion(shvHtml401Strict);
        // The colour change, the UseEngineOptions switch and the engine's HTML version each send
        // one notification with the highlighter as sender.
        QCOMPARE(listener.senders, (std::vector<TPersistent *>{&web.hl, &web.hl, &web.hl}));
        QCOMPARE(web.hl.ScanOptions().Html, shvHtml401Strict);
        // Once engine options are in use, ScanOptions follows the engine, so the ASP-tag setting
        // made on the highlighter no longer applies.
        QVERIFY(!web.hl.ScanOptions().PhpAspTags); // the engine's own setting
        QVERIFY(web.hl.ScanOptions().CssEmbedded);
    }

    // When the engine is destroyed the highlighter is detached: Engine is null, there are no
    // attributes, and a line still scans, with null attributes.
    void engineOutlivedByHighlighter()
    {
        TWebHtmlHighlighter hl;
        {
            TWebEngine engine;
            hl.SetEngine(&engine);
            QCOMPARE(hl.AttributeCount(), 54);
        }
        QVERIFY(!hl.Engine());
        QCOMPARE(hl.AttributeCount(), 0);
        hl.StartLine("<p>", 0);
        QVERIFY(!hl.TokenAttribute());
    }
};

QTEST_GUILESS_MAIN(TestHighlighterWeb)
#include "tst_highlighter_web.moc"

/*
 * Checks the Perl highlighter through the shared table helpers, with each row scanning one line
 * from state 0 and comparing the labelled token dump. The rows cover case-sensitive word lists,
 * sigiled and punctuation variables, numbers, quoting, operators and line breaks. Further tests
 * confirm that no state carries from one line to the next, and that every word in the four public
 * word lists hashes below the table bound and comes back whole as a single token of its list's
 * kind.
 */
#include "highlighters/HighlighterPerl.h"

#include "TokenTable.h"

using namespace tarvel;
using namespace tokentable;

namespace {

// One label per token kind, used by Scan and ScanLines to name the tokens in the dumps.
const KindNames kNames = {"comment", "ident", "key", "eol", "number", "op", "pragma",
                          "space", "string", "symbol", "illegal", "var"};

// The lookup's own hash: every byte counts its code, the sigil included.
int LookupHash(std::string_view word)
{
    // For '$_' the sum is 36 + 95 = 131; everyWordHashesInsideTheTable requires each listed word's
    // sum to stay under kHashSlots.
    int hash = 0;
    for (unsigned char c : word)
        hash += c;
    return hash;
}

} // namespace

class TestHighlighterPerl : public QObject {
    Q_OBJECT
private slots:
    void lines_data()
    {
        Columns();
        Row("words in exact case", "print PRINT eq ne cmp strict vars warnings",
            "key(print) space( ) ident(PRINT) space( ) op(eq) space( ) op(ne) space( ) op(cmp) space( ) "
            "pragma(strict) space( ) pragma(vars) space( ) ident(warnings)");
        // The sigil is part of the lookup, so '$argv' and '%ENV' are identifiers while '$ENV' and
        // '@ARGV' are listed variables.
        Row("sigil belongs to the word", "$ARGV @INC %INC $argv %ENV @ARGV $ENV",
            "var($ARGV) space( ) var(@INC) space( ) var(%INC) space( ) ident($argv) space( ) ident(%ENV) space( ) "
            "var(@ARGV) space( ) var($ENV)");
        Row("longest listed word", "$FORMAT_LINE_BREAK_CHARACTERS $FORMAT_LINE_BREAK_CHARACTERSX",
            "var($FORMAT_LINE_BREAK_CHARACTERS) space( ) ident($FORMAT_LINE_BREAK_CHARACTERSX)");
        Row("a sigil inside a word", "$a$b @x%y", "ident($a$b) space( ) ident(@x%y)");
        // A punctuation or digit variable takes one character after the sigil, so '$10' is '$1'
        // followed by '0', and '$_x' is '$_' followed by 'x'.
        Row("punctuation variables", "$_ $0 $$ $! $@ $10 $_x $; $-",
            "var($_) space( ) var($0) space( ) var($$) space( ) var($!) space( ) var($@) space( ) "
            "var($1) number(0) space( ) var($_) ident(x) space( ) var($;) space( ) var($-)");
        // '$^' followed by a letter is a variable only when listed; '$^Q' falls apart into '$',
        // '^' and 'Q'.
        Row("caret variables", "$^W $^Q $^", "var($^W) space( ) ident($) symbol(^) ident(Q) space( ) var($^)");
        Row("lone dollar", "$ y", "ident($) space( ) ident(y)");
        // 'x' and '%' followed by a space are identifiers here, while 'x=' and '%=' are symbols; a
        // lone 'x' at the very end of the line is a symbol too.
        Row("percent and x", "$a % $b x 3 x= %= %", "ident($a) space( ) ident(%) space( ) ident($b) space( ) "
            "ident(x) space( ) number(3) space( ) symbol(x=) space( ) symbol(%=) space( ) symbol(%)");
        Row("x at the line end", "y x", "ident(y) space( ) symbol(x)");
        Row("shebang", "#!/usr/bin/perl -w", "comment(#!/usr/bin/perl -w)");
        // A minus after 'e' is not an exponent sign here, so '1e-5' splits into '1e', '-' and '5';
        // a leading dot followed by digits starts a number.
        Row("numbers", "1_000_000 0x1F 0777 1.5e10 1e-5 1..5 .5",
            "number(1_000_000) space( ) number(0x1F) space( ) number(0777) space( ) number(1.5e10) space( ) "
            "number(1e) symbol(-) number(5) space( ) number(1) symbol(..) number(5) space( ) number(.5)");
        Row("dots", "a.b ... .= ._ . y", "ident(a) symbol(.) ident(b) space( ) symbol(...) space( ) symbol(.=) space( ) "
            "symbol(.) ident(_) space( ) number(.) space( ) ident(y)");
        // A minus followed by 'e' stays inside the number, while before any other letter it ends
        // it.
        Row("minus before an exponent letter", "1-e2 1-f", "number(1-e2) space( ) number(1) symbol(-) ident(f)");
        Row("regular expression", "m/a.b/", "key(m) symbol(/) ident(a) symbol(.) ident(b) symbol(/)");
        Row("escaped quotes", "\"a\\\"b\" \"c\\\\\" d", "string(\"a\\\"b\") space( ) string(\"c\\\\\") space( ) ident(d)");
        // The third backslash escapes the first quote that follows, and the next quote closes the
        // string.
        Row("odd run of backslashes", "\"\\\\\\\"\" y", "string(\"\\\\\\\"\") space( ) ident(y)");
        // A run of quotes right after the opener does not end the string early: it runs on to the
        // quote after 'a'.
        Row("doubled opener", "\"\"\"a\" b", "string(\"\"\"a\") space( ) ident(b)");
        Row("four quotes are one string", "\"\"\"\" y", "string(\"\"\"\") space( ) ident(y)");
        // With the quote escaped right after the opener and no later quote, the string runs to the
        // end of the line.
        Row("escaped quote right after the opener", "\"\\\" y", "string(\"\\\" y)");
        Row("empty string", "\"\" y", "string(\"\") space( ) ident(y)");
        // In apostrophe strings a backslash escapes nothing, so the second quote closes the first
        // string.
        Row("apostrophes without escapes", "'a\\''b'", "string('a\\') string('b')");
        Row("strings end with the line", "\"abc 'de", "string(\"abc 'de)");
        Row("operators", "!= !~ ! &&= && &= & **= ** *= ++ += -- -= -> /= :: <<= <=> <= << == => =~ >>= >= >> ^= "
                         "|= ||= || |",
            "symbol(!=) space( ) symbol(!~) space( ) symbol(!) space( ) symbol(&&=) space( ) symbol(&&) space( ) "
            "symbol(&=) space( ) symbol(&) space( ) symbol(**=) space( ) symbol(**) space( ) symbol(*=) space( ) "
            "symbol(++) space( ) symbol(+=) space( ) symbol(--) space( ) symbol(-=) space( ) symbol(->) space( ) "
            "symbol(/=) space( ) symbol(::) space( ) symbol(<<=) space( ) symbol(<=>) space( ) symbol(<=) space( ) "
            "symbol(<<) space( ) symbol(==) space( ) symbol(=>) space( ) symbol(=~) space( ) symbol(>>=) space( ) "
            "symbol(>=) space( ) symbol(>>) space( ) symbol(^=) space( ) symbol(|=) space( ) symbol(||=) space( ) "
            "symbol(||) space( ) symbol(|)");
        Row("one-character symbols", "(),;?[\\]{}~", "symbol(() symbol()) symbol(,) symbol(;) symbol(?) symbol([) "
            "symbol(\\) symbol(]) symbol({) symbol(}) symbol(~)");
        // Each multi-byte UTF-8 character is one illegal token, as are the backtick, DEL and the
        // stray 0xFF byte.
        Row("illegal characters", "`\x7f\xd0\xb6\xe2\x82\xac\xff", "illegal(`) illegal(\x7f) illegal(\xd0\xb6) "
            "illegal(\xe2\x82\xac) illegal(\xff)");
        // CR LF together is one token, separate from the space and tab before it.
        Row("line breaks", " \t\r\n\n\r", "space( \t) space(\r\n) space(\n) space(\r)");
    }
    void lines()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, tokens);
        TPerlHighlighter hl;
        QCOMPARE(QByteArray::fromStdString(Scan(hl, kNames, View(line), 0)), tokens);
    }

    // Nothing continues to the next line.
    void noLineState()
    {
        TPerlHighlighter hl;
        // ScanLines splits its input at each '|'; a backslash at the end of a line does not carry
        // the string on, and every line leaves state 0.
        QCOMPARE(QByteArray::fromStdString(ScanLines(hl, kNames, "\"open \\|'x|# c")),
                 QByteArray("string(\"open \\) =>0\nstring('x) =>0\ncomment(# c) =>0\n"));
        // Any stored state, even 5, is dropped once a line starts.
        hl.SetLineState(5);
        hl.StartLine("x", 1);
        QCOMPARE(hl.LineState(), 0);
    }

    // The lookup bound must hide no listed word.
    void everyWordHashesInsideTheTable()
    {
        TPerlHighlighter hl;
        const std::pair<std::string_view, int> lists[] = {
            {TPerlHighlighter::kReservedWords, TPerlHighlighter::tkKey},
            {TPerlHighlighter::kOperatorWords, TPerlHighlighter::tkOperator},
            {TPerlHighlighter::kPragmas, TPerlHighlighter::tkPragma},
            {TPerlHighlighter::kVariables, TPerlHighlighter::tkVariable}};
        int count = 0;
        for (const auto &[list, kind] : lists) {
            // Clamping find's npos to the list size makes the last word run to the end and then
            // ends the loop.
            for (std::size_t start = 0; start < list.size();) {
                const std::size_t comma = std::min(list.find(',', start), list.size());
                const std::string_view word = list.substr(start, comma - start);
                QVERIFY2(LookupHash(word) < TPerlHighlighter::kHashSlots, std::string(word).c_str());
                hl.StartLine(word, 0);
                QCOMPARE(hl.TokenKind(), kind);
                QCOMPARE(hl.TokenView(), word);
                start = comma + 1;
                ++count;
            }
        }
        // The four lists hold 282 words between them, so a word missing from any list changes the
        // count.
        QCOMPARE(count, 282);
    }
};

QTEST_GUILESS_MAIN(TestHighlighterPerl)
#include "tst_highlighter_perl.moc"

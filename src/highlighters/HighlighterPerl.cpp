#include "highlighters/HighlighterPerl.h"

#include "base/AsciiText.h"
#include "highlight/KeywordTable.h"
#include "highlight/Scanners.h"
#include "highlight/WordShapes.h"
#include "highlighters/NamedColours.h"

namespace tarvel {

namespace {

// Bytes after '$' that make a two-byte punctuation variable such as $_ or $1.
// The minus goes last so that it names no range.
constexpr TCharTable kPunctuationVariable(TCharSet::FromPattern("0-9") |
                                          TCharSet::FromPattern("!\"#$%&'()*+./:;<=>?@[\\]_`|~-"));
// Letters after "$^" that make a three-byte variable such as $^W.
constexpr TCharTable kCaretVariable(TCharSet::FromPattern("ADFILPTWX"));
// Digits, hex letters, x, '.' and '_' stay in a number, so 0x1F and 1_000 are one token each; 'e'
// and 'E' come in as hex letters.
constexpr TCharTable kNumberChars(TCharSet::FromPattern(".0-9A-FX_a-fx"));

const TKeywordTable &Keywords()
{
    static const TKeywordTable table = [] {
        TKeywordTable t(true);
        // Each list's words carry their token kind as tag; the variable list is added with a
        // character set that takes the sigils $, % and @.
        t.AddList(TPerlHighlighter::kReservedWords, TPerlHighlighter::tkKey);
        t.AddList(TPerlHighlighter::kOperatorWords, TPerlHighlighter::tkOperator);
        t.AddList(TPerlHighlighter::kPragmas, TPerlHighlighter::tkPragma);
        t.AddList(TPerlHighlighter::kVariables, TPerlHighlighter::tkVariable, TCharSet::FromPattern("$%0-9@A-Z_a-z"));
        return t;
    }();
    return table;
}

const TWordShapes &WordShapes()
{
    // Every word of the keyword table goes into the shapes, so WordScan looks a run up only when
    // Possible allows it.
    static const TWordShapes shapes = [] {
        TWordShapes s;
        for (std::string_view word : Keywords().Words())
            s.Add(word, false);
        return s;
    }();
    return shapes;
}

bool IsSigil(unsigned char c) { return c == '$' || c == '%' || c == '@'; }

} // namespace

// '@' starts a word, so @INC goes through WordScan; '%' and 'x' first try the %= and x= operators.
TPerlHighlighter::TScanDispatch TPerlHighlighter::BuildDispatch()
{
    TScanDispatch d;
    d.Set<&TPerlHighlighter::CommentScan>('#')
        .Set<&TPerlHighlighter::QuoteScan>('"')
        .Set<&TPerlHighlighter::ApostropheScan>('\'')
        .Set<&TPerlHighlighter::WordScan>(TCharSet::FromPattern("@A-Z_a-z"))
        .Set<&TPerlHighlighter::DollarScan>('$')
        .Set<&TPerlHighlighter::PercentOrXScan>("%x")
        .Set<&TPerlHighlighter::DotScan>('.')
        .Set<&TPerlHighlighter::NumberScan>(TCharSet::FromPattern("0-9"))
        .Set<&TPerlHighlighter::BangScan>('!')
        .Set<&TPerlHighlighter::AmpersandScan>('&')
        .Set<&TPerlHighlighter::StarScan>('*')
        .Set<&TPerlHighlighter::PlusScan>('+')
        .Set<&TPerlHighlighter::MinusScan>('-')
        .Set<&TPerlHighlighter::SlashScan>('/')
        .Set<&TPerlHighlighter::ColonScan>(':')
        .Set<&TPerlHighlighter::LowerScan>('<')
        .Set<&TPerlHighlighter::EqualsScan>('=')
        .Set<&TPerlHighlighter::GreaterScan>('>')
        .Set<&TPerlHighlighter::CaretScan>('^')
        .Set<&TPerlHighlighter::BarScan>('|')
        .Set<&TPerlHighlighter::SymbolScan>("(),;?[\\]{}~");
    // The backtick, DEL and every non-ASCII character are illegal, one each.
    return d;
}

// tkUnknown, given to the bytes the dispatch leaves illegal, shows as Illegal Char.
TPerlHighlighter::TPerlHighlighter()
{
    CommentAttri = AddAttribute("Comment", clNone, clNone, fsItalic);
    IdentifierAttri = AddAttribute("Identifier");
    InvalidAttri = AddAttribute("Illegal Char");
    KeyAttri = AddAttribute("Reserved Word", clNone, clNone, fsBold);
    NumberAttri = AddAttribute("Number");
    OperatorAttri = AddAttribute("Operator");
    PragmaAttri = AddAttribute("Pragma", clNone, clNone, fsBold);
    SpaceAttri = AddAttribute("Space", clWindow);
    StringAttri = AddAttribute("String");
    SymbolAttri = AddAttribute("Symbol");
    VariableAttri = AddAttribute("Variable", clNone, clNone, fsBold);
    BindAttributes();
    BindKinds({{tkComment, "Comment"}, {tkIdentifier, "Identifier"}, {tkKey, "Reserved Word"},
               {tkNumber, "Number"}, {tkOperator, "Operator"}, {tkPragma, "Pragma"}, {tkSpace, "Space"},
               {tkString, "String"}, {tkSymbol, "Symbol"}, {tkUnknown, "Illegal Char"},
               {tkVariable, "Variable"}});
    BindDefaults({{dakComment, "Comment"}, {dakIdentifier, "Identifier"}, {dakKeyword, "Reserved Word"},
                  {dakString, "String"}, {dakWhitespace, "Space"}, {dakSymbol, "Symbol"}});
    static const TScanDispatch dispatch = BuildDispatch();
    UseDispatch(dispatch);
    fKeywords = &Keywords();
    fShapes = &WordShapes();
    fRange = kInitialState;
    SetDefaultFilter(kBuiltInFilter);
}

TCharSet TPerlHighlighter::IdentifierCharacters() const
{
    // Accented letters belong to words; in UTF-8 that takes every non-ASCII
    // byte, so a word never ends inside a character.
    return TCharSet::FromPattern("$%0-9@A-Z_a-z") | TCharSet::Range(128, 255);
}

bool TPerlHighlighter::FilterIsCustom() const { return DefaultFilter() != kBuiltInFilter; }

std::string TPerlHighlighter::SampleSource() const
{
    return "#!/usr/bin/perl -w\r\n"
           "require \"cgi-lib.pl\";\r\n"
           "use strict; no vars;\r\n"
           "do 'file.pl' or die $@;\r\n"
           "$_ = $ARGV[0] || \"say \\\"hi\\\"\" . 0x1F + 1.5e10 % 2;\r\n"
           "sub wait_for($) {\r\n"
           "  while ($_ ne \"done\") {\r\n"
           "    sleep 1; $count++ if $_ =~ m/a.b/ && @INC;\r\n"
           "  }\r\n"
           "} `date` \xc2\xa9 # done";
}

// Runs from '#' to the line end, the #! line included.
TPerlHighlighter::TScan TPerlHighlighter::CommentScan(std::size_t pos) const
{
    return {lex::ToLineBreak(LineView(), pos + 1), tkComment};
}

TPerlHighlighter::TScan TPerlHighlighter::QuoteScan(std::size_t pos) const
{
    // Escapes count the backslashes forward from the body, never before it.
    return {lex::ScanQuoted(LineView(), pos, '"', lex::TEscape::OddBackslashRun, true).End, tkString};
}

// No escapes: the first apostrophe after the opening one ends the token, even right after a
// backslash.
TPerlHighlighter::TScan TPerlHighlighter::ApostropheScan(std::size_t pos) const
{
    return {lex::ScanQuoted(LineView(), pos, '\'', lex::TEscape::None).End, tkString};
}

// In $count$x, a sigil that stops the run is taken and the scan goes on, so the token runs to the
// end of x. The kind is looked up only when the shapes allow, with tkIdentifier passed for a run
// the table lacks.
TPerlHighlighter::TScan TPerlHighlighter::WordScan(std::size_t pos) const
{
    // A sigil anywhere in the run belongs to the word, as in the hash walk.
    const std::string_view line = LineView();
    std::size_t end = lex::SkipWordChars(line, pos + 1);
    while (IsSigil(At(end)))
        end = lex::SkipWordChars(line, end + 1);
    return {end, fShapes->Possible(line, pos, end) ? fKeywords->FindIn(line, pos, end, tkIdentifier) : tkIdentifier};
}

// $_, $1 and $@ are two-byte variables and $^W three bytes; $^ at the line end is two bytes.
// Anything else, such as $ARGV, is scanned as a word from the '$'.
TPerlHighlighter::TScan TPerlHighlighter::DollarScan(std::size_t pos) const
{
    const unsigned char next = At(pos + 1);
    if (kPunctuationVariable.Contains(next))
        return {pos + 2, tkVariable};
    if (next == '^') {
        if (kCaretVariable.Contains(At(pos + 2)))
            return {pos + 3, tkVariable};
        if (LineBreakAt(pos + 2))
            return {pos + 2, tkVariable};
    }
    return WordScan(pos);
}

// A '%' or 'x' at the line end is a one-byte symbol, %= and x= are two-byte symbols, and the rest
// goes to WordScan, so %ENV and xor stay words.
TPerlHighlighter::TScan TPerlHighlighter::PercentOrXScan(std::size_t pos) const
{
    if (LineBreakAt(pos + 1))
        return Symbol(pos, 1);
    if (At(pos + 1) == '=')
        return Symbol(pos, 2);
    return WordScan(pos);
}

// ... and .. take three and two bytes, .= two, and a dot before a letter or '_' is a one-byte
// symbol; otherwise the dot starts a number, as in .5.
TPerlHighlighter::TScan TPerlHighlighter::DotScan(std::size_t pos) const
{
    const unsigned char next = At(pos + 1);
    if (next == '.')
        return Symbol(pos, At(pos + 2) == '.' ? 3 : 2);
    if (next == '=')
        return Symbol(pos, 2);
    if (next == '_' || ascii::IsLetter(next))
        return Symbol(pos, 1);
    return NumberScan(pos);
}

// The dot ends a number only before another dot, so 1..5 gives 1 and then the range; 1.5e10 stays
// one token since every byte is in kNumberChars.
TPerlHighlighter::TScan TPerlHighlighter::NumberScan(std::size_t pos) const
{
    // A minus joins only before an exponent letter, so 1e-5 is 1e, -, 5.
    std::size_t end = pos + 1;
    for (;;) {
        const unsigned char c = At(end);
        if (c == '.' ? At(end + 1) == '.' : c == '-' ? (At(end + 1) | 0x20) != 'e' : !kNumberChars.Contains(c))
            break;
        ++end;
    }
    return {end, tkNumber};
}

// != and !~ take two bytes.
TPerlHighlighter::TScan TPerlHighlighter::BangScan(std::size_t pos) const
{
    const unsigned char next = At(pos + 1);
    return Symbol(pos, next == '=' || next == '~' ? 2 : 1);
}

// Longest first: &&= is three bytes, && and &= two, & one; StarScan, GreaterScan and BarScan
// follow the same pattern for **, >> and ||.
TPerlHighlighter::TScan TPerlHighlighter::AmpersandScan(std::size_t pos) const
{
    const unsigned char next = At(pos + 1);
    if (next == '&')
        return Symbol(pos, At(pos + 2) == '=' ? 3 : 2);
    return Symbol(pos, next == '=' ? 2 : 1);
}

TPerlHighlighter::TScan TPerlHighlighter::StarScan(std::size_t pos) const
{
    const unsigned char next = At(pos + 1);
    if (next == '*')
        return Symbol(pos, At(pos + 2) == '=' ? 3 : 2);
    return Symbol(pos, next == '=' ? 2 : 1);
}

TPerlHighlighter::TScan TPerlHighlighter::PlusScan(std::size_t pos) const
{
    const unsigned char next = At(pos + 1);
    return Symbol(pos, next == '+' || next == '=' ? 2 : 1);
}

// --, -= and -> take two bytes; a minus never starts a number, so -5 is a symbol and then 5.
TPerlHighlighter::TScan TPerlHighlighter::MinusScan(std::size_t pos) const
{
    const unsigned char next = At(pos + 1);
    return Symbol(pos, next == '-' || next == '=' || next == '>' ? 2 : 1);
}

TPerlHighlighter::TScan TPerlHighlighter::SlashScan(std::size_t pos) const
{
    return Symbol(pos, At(pos + 1) == '=' ? 2 : 1);
}

TPerlHighlighter::TScan TPerlHighlighter::ColonScan(std::size_t pos) const
{
    return Symbol(pos, At(pos + 1) == ':' ? 2 : 1);
}

// <<= and <=> are three bytes, << and <= two.
TPerlHighlighter::TScan TPerlHighlighter::LowerScan(std::size_t pos) const
{
    const unsigned char next = At(pos + 1);
    if (next == '<')
        return Symbol(pos, At(pos + 2) == '=' ? 3 : 2);
    if (next == '=')
        return Symbol(pos, At(pos + 2) == '>' ? 3 : 2);
    return Symbol(pos, 1);
}

// ==, => and =~ take two bytes.
TPerlHighlighter::TScan TPerlHighlighter::EqualsScan(std::size_t pos) const
{
    const unsigned char next = At(pos + 1);
    return Symbol(pos, next == '=' || next == '>' || next == '~' ? 2 : 1);
}

TPerlHighlighter::TScan TPerlHighlighter::GreaterScan(std::size_t pos) const
{
    const unsigned char next = At(pos + 1);
    if (next == '>')
        return Symbol(pos, At(pos + 2) == '=' ? 3 : 2);
    return Symbol(pos, next == '=' ? 2 : 1);
}

TPerlHighlighter::TScan TPerlHighlighter::CaretScan(std::size_t pos) const
{
    return Symbol(pos, At(pos + 1) == '=' ? 2 : 1);
}

TPerlHighlighter::TScan TPerlHighlighter::BarScan(std::size_t pos) const
{
    const unsigned char next = At(pos + 1);
    if (next == '|')
        return Symbol(pos, At(pos + 2) == '=' ? 3 : 2);
    return Symbol(pos, next == '=' ? 2 : 1);
}

} // namespace tarvel

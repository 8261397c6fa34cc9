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
constexpr TCharTable kNumberChars(TCharSet::FromPattern(".0-9A-FX_a-fx"));

const TKeywordTable &Keywords()
{
    static const TKeywordTable table = [] {
        TKeywordTable t(true);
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

TPerlHighlighter::TDispatch TPerlHighlighter::BuildDispatch()
{
    TDispatch d;
    d.Set<&TPerlHighlighter::CommentProc>('#')
        .Set<&TPerlHighlighter::QuoteProc>('"')
        .Set<&TPerlHighlighter::ApostropheProc>('\'')
        .Set<&TPerlHighlighter::WordProc>(TCharSet::FromPattern("@A-Z_a-z"))
        .Set<&TPerlHighlighter::DollarProc>('$')
        .Set<&TPerlHighlighter::PercentOrXProc>("%x")
        .Set<&TPerlHighlighter::DotProc>('.')
        .Set<&TPerlHighlighter::NumberProc>(TCharSet::FromPattern("0-9"))
        .Set<&TPerlHighlighter::BangProc>('!')
        .Set<&TPerlHighlighter::AmpersandProc>('&')
        .Set<&TPerlHighlighter::StarProc>('*')
        .Set<&TPerlHighlighter::PlusProc>('+')
        .Set<&TPerlHighlighter::MinusProc>('-')
        .Set<&TPerlHighlighter::SlashProc>('/')
        .Set<&TPerlHighlighter::ColonProc>(':')
        .Set<&TPerlHighlighter::LowerProc>('<')
        .Set<&TPerlHighlighter::EqualsProc>('=')
        .Set<&TPerlHighlighter::GreaterProc>('>')
        .Set<&TPerlHighlighter::CaretProc>('^')
        .Set<&TPerlHighlighter::BarProc>('|')
        .Set<&TPerlHighlighter::SymbolProc>("(),;?[\\]{}~");
    // The backtick, DEL and every non-ASCII character are illegal, one each.
    return d;
}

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
    static const TDispatch dispatch = BuildDispatch();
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

void TPerlHighlighter::CommentProc()
{
    fTokenKind = tkComment;
    fRun = lex::ToLineBreak(LineView(), fRun + 1);
}

void TPerlHighlighter::QuoteProc()
{
    // Escapes count the backslashes forward from the body, never before it.
    fTokenKind = tkString;
    fRun = lex::ScanQuoted(LineView(), fRun, '"', lex::TEscape::OddBackslashRun, true).End;
}

void TPerlHighlighter::ApostropheProc()
{
    fTokenKind = tkString;
    fRun = lex::ScanQuoted(LineView(), fRun, '\'', lex::TEscape::None).End;
}

void TPerlHighlighter::WordProc()
{
    // A sigil anywhere in the run belongs to the word, as in the hash walk.
    const std::string_view line = LineView();
    std::size_t end = lex::SkipWordChars(line, fRun + 1);
    while (IsSigil(At(end)))
        end = lex::SkipWordChars(line, end + 1);
    fTokenKind = fShapes->Possible(line, fRun, end)
        ? fKeywords->FindIn(line, fRun, end, tkIdentifier)
        : tkIdentifier;
    fRun = end;
}

void TPerlHighlighter::DollarProc()
{
    const unsigned char next = At(fRun + 1);
    if (kPunctuationVariable.Contains(next)) {
        Take(tkVariable, 2);
        return;
    }
    if (next == '^') {
        const unsigned char name = At(fRun + 2);
        if (kCaretVariable.Contains(name)) {
            Take(tkVariable, 3);
            return;
        }
        if (LineBreakAt(fRun + 2)) {
            Take(tkVariable, 2);
            return;
        }
    }
    WordProc();
}

void TPerlHighlighter::PercentOrXProc()
{
    const unsigned char next = At(fRun + 1);
    if (LineBreakAt(fRun + 1))
        Take(tkSymbol, 1);
    else if (next == '=')
        Take(tkSymbol, 2);
    else
        WordProc();
}

void TPerlHighlighter::DotProc()
{
    const unsigned char next = At(fRun + 1);
    if (next == '.')
        Take(tkSymbol, At(fRun + 2) == '.' ? 3 : 2);
    else if (next == '=')
        Take(tkSymbol, 2);
    else if (next == '_' || ascii::IsLetter(next))
        Take(tkSymbol, 1);
    else
        NumberProc();
}

void TPerlHighlighter::NumberProc()
{
    // A minus joins only before an exponent letter, so 1e-5 is 1e, -, 5.
    fTokenKind = tkNumber;
    std::size_t pos = fRun + 1;
    for (;;) {
        const unsigned char c = At(pos);
        if (c == '.' ? At(pos + 1) == '.' : c == '-' ? (At(pos + 1) | 0x20) != 'e' : !kNumberChars.Contains(c))
            break;
        ++pos;
    }
    fRun = pos;
}

void TPerlHighlighter::SymbolProc() { Take(tkSymbol, 1); }

void TPerlHighlighter::BangProc()
{
    const unsigned char next = At(fRun + 1);
    Take(tkSymbol, next == '=' || next == '~' ? 2 : 1);
}

void TPerlHighlighter::AmpersandProc()
{
    const unsigned char next = At(fRun + 1);
    if (next == '&')
        Take(tkSymbol, At(fRun + 2) == '=' ? 3 : 2);
    else
        Take(tkSymbol, next == '=' ? 2 : 1);
}

void TPerlHighlighter::StarProc()
{
    const unsigned char next = At(fRun + 1);
    if (next == '*')
        Take(tkSymbol, At(fRun + 2) == '=' ? 3 : 2);
    else
        Take(tkSymbol, next == '=' ? 2 : 1);
}

void TPerlHighlighter::PlusProc()
{
    const unsigned char next = At(fRun + 1);
    Take(tkSymbol, next == '+' || next == '=' ? 2 : 1);
}

void TPerlHighlighter::MinusProc()
{
    const unsigned char next = At(fRun + 1);
    Take(tkSymbol, next == '-' || next == '=' || next == '>' ? 2 : 1);
}

void TPerlHighlighter::SlashProc() { Take(tkSymbol, At(fRun + 1) == '=' ? 2 : 1); }

void TPerlHighlighter::ColonProc() { Take(tkSymbol, At(fRun + 1) == ':' ? 2 : 1); }

void TPerlHighlighter::LowerProc()
{
    const unsigned char next = At(fRun + 1);
    if (next == '<')
        Take(tkSymbol, At(fRun + 2) == '=' ? 3 : 2);
    else if (next == '=')
        Take(tkSymbol, At(fRun + 2) == '>' ? 3 : 2);
    else
        Take(tkSymbol, 1);
}

void TPerlHighlighter::EqualsProc()
{
    const unsigned char next = At(fRun + 1);
    Take(tkSymbol, next == '=' || next == '>' || next == '~' ? 2 : 1);
}

void TPerlHighlighter::GreaterProc()
{
    const unsigned char next = At(fRun + 1);
    if (next == '>')
        Take(tkSymbol, At(fRun + 2) == '=' ? 3 : 2);
    else
        Take(tkSymbol, next == '=' ? 2 : 1);
}

void TPerlHighlighter::CaretProc() { Take(tkSymbol, At(fRun + 1) == '=' ? 2 : 1); }

void TPerlHighlighter::BarProc()
{
    const unsigned char next = At(fRun + 1);
    if (next == '|')
        Take(tkSymbol, At(fRun + 2) == '=' ? 3 : 2);
    else
        Take(tkSymbol, next == '=' ? 2 : 1);
}

} // namespace tarvel

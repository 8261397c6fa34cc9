/*
 * Tokenises Lua on top of TLexer with a first-byte dispatch table and one keyword table that sorts
 * words into reserved words and library names. Only a double-quoted string can outlive its line.
 * StringBody records rsContinuedString when the string ends in a continuation, ScanToken then
 * sends the next line to ContinuedProc, and every other token starts from rsNormal. Operators are
 * taken greedily, with each operator handler looking at most two bytes ahead.
 */
#include "highlighters/HighlighterLua.h"

#include "base/AsciiText.h"
#include "highlight/KeywordTable.h"
#include "highlight/Scanners.h"
#include "highlighters/NamedColours.h"

namespace tarvel {

namespace {

// Bytes 1 to 32 cover tab, CR and LF as well as the space; byte 0 is not included.
constexpr TCharTable kSpaceRun(TCharSet::Range(1, 32));
// Hexadecimal letters A to F are no number bytes but E and F are, so 0x1E
// is one number and 0xAB is 0x then a word.
const TCharSet kNumberChars = TCharSet::FromPattern(".0-9EFLUXeflux");

// Reserved words yield tkKey and library names tkFunction; any other word falls back to the
// tkIdentifier that WordProc passes.
const TKeywordTable &Keywords()
{
    static const TKeywordTable table = [] {
        TKeywordTable t(true);
        t.AddList(TLuaHighlighter::kReservedWords, TLuaHighlighter::tkKey);
        t.AddList(TLuaHighlighter::kLibraryNames, TLuaHighlighter::tkFunction);
        return t;
    }();
    return table;
}

} // namespace

// '/' shares the =-suffix handler with ! % * and =, while '-' gets its own handler because --
// opens a comment.
TLuaHighlighter::TDispatch TLuaHighlighter::BuildDispatch()
{
    TDispatch d;
    d.Set<&TLuaHighlighter::QuoteProc>('"')
        .Set<&TLuaHighlighter::ApostropheProc>('\'')
        .Set<&TLuaHighlighter::MinusProc>('-')
        .Set<&TLuaHighlighter::DotProc>('.')
        .Set<&TLuaHighlighter::NumberProc>(TCharSet::FromPattern("0-9"))
        .Set<&TLuaHighlighter::WordProc>(TCharSet::FromPattern("A-Z_a-z"))
        .Set<&TLuaHighlighter::EqualsAfterProc>("!%*/=")
        .Set<&TLuaHighlighter::AmpersandProc>('&')
        .Set<&TLuaHighlighter::PlusProc>('+')
        .Set<&TLuaHighlighter::ColonProc>(':')
        .Set<&TLuaHighlighter::LowerProc>('<')
        .Set<&TLuaHighlighter::GreaterProc>('>')
        .Set<&TLuaHighlighter::BarProc>('|')
        .Set<&TLuaHighlighter::SymbolProc>("#(),;?[]^{}~");
    // $, @, \, ` and every non-ASCII character stay unknown, one each.
    return d;
}

// tkUnknown shares the Identifier attribute, so the bytes the dispatch leaves unknown look like
// identifiers.
TLuaHighlighter::TLuaHighlighter()
{
    using namespace colours;
    CommentAttri = AddAttribute("Comment", Green);
    FunctionAttri = AddAttribute("Function", 0xC05000);
    IdentifierAttri = AddAttribute("Identifier", clWindowText);
    KeyAttri = AddAttribute("Reserved Word", Blue);
    NumberAttri = AddAttribute("Number", Purple);
    SpaceAttri = AddAttribute("Space");
    StringAttri = AddAttribute("String", Maroon);
    SymbolAttri = AddAttribute("Symbol", Navy);
    BindAttributes();
    BindKinds({{tkComment, "Comment"}, {tkFunction, "Function"}, {tkIdentifier, "Identifier"},
               {tkKey, "Reserved Word"}, {tkNumber, "Number"}, {tkSpace, "Space"}, {tkString, "String"},
               {tkSymbol, "Symbol"}, {tkUnknown, "Identifier"}});
    BindDefaults({{dakComment, "Comment"}, {dakIdentifier, "Identifier"}, {dakKeyword, "Reserved Word"},
                  {dakString, "String"}, {dakWhitespace, "Space"}, {dakSymbol, "Symbol"}});
    static const TDispatch dispatch = BuildDispatch();
    UseDispatch(dispatch);
    fKeywords = &Keywords();
    fRange = kInitialState;
    SetDefaultFilter(kBuiltInFilter);
}

// Unlike the Java highlighter, neither $ nor non-ASCII bytes count as identifier characters.
TCharSet TLuaHighlighter::IdentifierCharacters() const { return TCharSet::FromPattern("0-9A-Z_a-z"); }

bool TLuaHighlighter::FilterIsCustom() const { return DefaultFilter() != kBuiltInFilter; }

// The print line ends in a backslash inside a double-quoted string, so the next line shows the
// continued string; the lone $ shows an unknown byte.
std::string TLuaHighlighter::SampleSource() const
{
    return "-- Retrieves table of all local variables (name, value)\r\n"
           "function getlocals(level)\r\n"
           "  local vars = {}\r\n"
           "  local i = 1\r\n"
           "  while true do\r\n"
           "    local name, value = debug.getlocal(level + 1, i)\r\n"
           "    if not name then break end\r\n"
           "    vars[name] = value   -- the innermost one wins\r\n"
           "    i = i + 1\r\n"
           "  end\r\n"
           "  print(\"found \" .. i - 1 .. ' locals at level ' .. tostring(level), \"in a \\\r\n"
           "string\", 0x1F, 1.5e3, #vars, $)\r\n"
           "  return vars\r\n"
           "end";
}

void TLuaHighlighter::BlankProc()
{
    fTokenKind = tkSpace;
    fRun = SkipWhile(fRun + 1, kSpaceRun);
}

void TLuaHighlighter::SymbolProc()
{
    fTokenKind = tkSymbol;
    ++fRun;
}

void TLuaHighlighter::MinusProc()
{
    const unsigned char next = At(fRun + 1);
    if (next == '-') {
        // No block comments: "--[[" too ends with its line.
        fTokenKind = tkComment;
        fRun = lex::ToLineBreak(LineView(), fRun + 2);
        return;
    }
    fTokenKind = tkSymbol;
    // -= and -> take two bytes; any other - is one.
    fRun += next == '=' || next == '>' ? 2 : 1;
}

void TLuaHighlighter::DotProc()
{
    if (ascii::IsDigit(At(fRun + 1))) {
        NumberProc();
        return;
    }
    fTokenKind = tkSymbol;
    // Three dots make one symbol but two do not: .. scans as two one-byte symbols, and .5 goes to
    // NumberProc.
    fRun += At(fRun + 1) == '.' && At(fRun + 2) == '.' ? 3 : 1;
}

void TLuaHighlighter::NumberProc()
{
    fTokenKind = tkNumber;
    // With E in the set, 1.5e3 stays one number.
    fRun = lex::ScanNumberRun(LineView(), fRun + 1, kNumberChars, true);
}

void TLuaHighlighter::WordProc()
{
    const TKeywordTable &keywords = *fKeywords;
    const std::string_view line = LineView();
    const std::size_t end = lex::SkipWordChars(line, fRun + 1);
    fTokenKind = keywords.FindIn(line, fRun, end, tkIdentifier);
    fRun = end;
}

// Only a Continued stop keeps the string open; any other stop returns to rsNormal, so the next
// line starts fresh.
void TLuaHighlighter::StringBody(std::size_t pos)
{
    fTokenKind = tkString;
    const lex::TScanEnd end = lex::ScanContinuedString(LineView(), pos, '"');
    fRun = end.End;
    fRange = end.Stop == lex::TStop::Continued ? rsContinuedString : rsNormal;
}

void TLuaHighlighter::QuoteProc() { StringBody(fRun + 1); }

void TLuaHighlighter::ContinuedProc()
{
    // Line ends and empty lines keep the string open.
    if (LineBreakAt(fRun)) {
        LineBreakProc();
        return;
    }
    // The resumed line has no opening quote, so the scan starts at fRun itself, and a quote in the
    // first column closes the string.
    StringBody(fRun);
}

void TLuaHighlighter::ApostropheProc()
{
    // Same escapes as a quoted string, but a trailing backslash does not
    // continue it: the token just ends with the line.
    fTokenKind = tkString;
    // fRange stays the rsNormal that ScanToken set, whatever Stop reports.
    fRun = lex::ScanContinuedString(LineView(), fRun + 1, '\'').End;
}

void TLuaHighlighter::EqualsAfterProc()
{
    fTokenKind = tkSymbol;
    fRun += At(fRun + 1) == '=' ? 2 : 1;
}

void TLuaHighlighter::AmpersandProc()
{
    fTokenKind = tkSymbol;
    const unsigned char next = At(fRun + 1);
    fRun += next == '&' || next == '=' ? 2 : 1;
}

void TLuaHighlighter::PlusProc()
{
    fTokenKind = tkSymbol;
    const unsigned char next = At(fRun + 1);
    fRun += next == '+' || next == '=' ? 2 : 1;
}

void TLuaHighlighter::ColonProc()
{
    fTokenKind = tkSymbol;
    fRun += At(fRun + 1) == ':' ? 2 : 1;
}

// For <, <<= is three bytes, << and <= are two, and a lone < is one; > works the same way.
void TLuaHighlighter::ShiftOperator(unsigned char op)
{
    fTokenKind = tkSymbol;
    const unsigned char next = At(fRun + 1);
    if (next == op)
        fRun += At(fRun + 2) == '=' ? 3 : 2;
    else
        fRun += next == '=' ? 2 : 1;
}

void TLuaHighlighter::LowerProc() { ShiftOperator('<'); }

void TLuaHighlighter::GreaterProc() { ShiftOperator('>'); }

void TLuaHighlighter::BarProc()
{
    fTokenKind = tkSymbol;
    const unsigned char next = At(fRun + 1);
    fRun += next == '=' || next == '|' ? 2 : 1;
}

} // namespace tarvel

/*
 * Tokenises PHP on top of TLexer and keeps string state in fRange, so double- and single-quoted
 * strings can run over several lines. Inside a double-quoted string, StringBody stops in front of
 * each unescaped $name, {$ or ${ form and records rsStringVariable. StringVariableProc then emits
 * the variable as its own tkVariable token and restores rsQuoteString, so the string text resumes
 * after it. Both rely on EscapedAt, which decides escaping by counting backslashes.
 */
#include "highlighters/HighlighterPHP.h"

#include "highlight/KeywordTable.h"
#include "highlight/Scanners.h"

namespace tarvel {

namespace {

// Used only to decide whether a $ inside a double-quoted string is followed by a name.
constexpr TCharTable kWordChars(TCharSet::FromPattern("0-9A-Z_a-z"));
// Decimal, hexadecimal, exponent and suffix bytes, and a minus: 10-5 is one
// number.
const TCharSet kNumberChars = TCharSet::FromPattern("-.0-9A-FLXa-flx");

const TKeywordTable &Keywords()
{
    static const TKeywordTable table(false, TPHPHighlighter::kReservedWords, TPHPHighlighter::tkKey);
    return table;
}

} // namespace

// '=' gets its own handler, passed =>, apart from ! % * ^, which pass only =.
TPHPHighlighter::TDispatch TPHPHighlighter::BuildDispatch()
{
    TDispatch d;
    d.Set<&TPHPHighlighter::QuoteProc>('"')
        .Set<&TPHPHighlighter::ApostropheProc>('\'')
        .Set<&TPHPHighlighter::HashCommentProc>('#')
        .Set<&TPHPHighlighter::VariableProc>('$')
        .Set<&TPHPHighlighter::SlashProc>('/')
        .Set<&TPHPHighlighter::NumberProc>(TCharSet::FromPattern("0-9"))
        .Set<&TPHPHighlighter::WordProc>(TCharSet::FromPattern("A-Z_a-z"))
        .Set<&TPHPHighlighter::EqualsAfterProc>("!%*^")
        .Set<&TPHPHighlighter::AmpersandProc>('&')
        .Set<&TPHPHighlighter::PlusProc>('+')
        .Set<&TPHPHighlighter::MinusProc>('-')
        .Set<&TPHPHighlighter::LowerProc>('<')
        .Set<&TPHPHighlighter::EqualsProc>('=')
        .Set<&TPHPHighlighter::GreaterProc>('>')
        .Set<&TPHPHighlighter::BarProc>('|')
        .Set<&TPHPHighlighter::SymbolProc>("(),.:;?@[]{}~");
    // \, ` and every non-ASCII character stay unknown, one each.
    return d;
}

TPHPHighlighter::TPHPHighlighter()
{
    CommentAttri = AddAttribute("Comment", clNone, clNone, fsItalic);
    IdentifierAttri = AddAttribute("Identifier");
    KeyAttri = AddAttribute("Reserved Word", clNone, clNone, fsBold);
    NumberAttri = AddAttribute("Number");
    SpaceAttri = AddAttribute("Space");
    StringAttri = AddAttribute("String");
    SymbolAttri = AddAttribute("Symbol");
    VariableAttri = AddAttribute("Variable");
    BindAttributes();
    BindKinds({{tkComment, "Comment"}, {tkIdentifier, "Identifier"}, {tkKey, "Reserved Word"},
               {tkNumber, "Number"}, {tkSpace, "Space"}, {tkString, "String"}, {tkSymbol, "Symbol"},
               {tkUnknown, "Identifier"}, {tkVariable, "Variable"}});
    BindDefaults({{dakComment, "Comment"}, {dakIdentifier, "Identifier"}, {dakKeyword, "Reserved Word"},
                  {dakString, "String"}, {dakWhitespace, "Space"}, {dakSymbol, "Symbol"}});
    static const TDispatch dispatch = BuildDispatch();
    UseDispatch(dispatch);
    fKeywords = &Keywords();
    fRange = kInitialState;
    SetDefaultFilter(kBuiltInFilter);
}

// Adds bytes 192 to 214, 216 to 246 and 248 to 255, leaving out 215 and 247; the dispatch never
// starts a word on these bytes.
TCharSet TPHPHighlighter::IdentifierCharacters() const
{
    return TCharSet::FromPattern("0-9A-Z_a-z") | TCharSet::Range(192, 214) | TCharSet::Range(216, 246)
        | TCharSet::Range(248, 255);
}

bool TPHPHighlighter::FilterIsCustom() const { return DefaultFilter() != kBuiltInFilter; }

std::string TPHPHighlighter::SampleSource() const
{
    return "// Syntax highlighting\r\n"
           "function printNumber()\r\n"
           "{\r\n"
           "  $number = 1234;\r\n"
           "  print \"The number is $number\";\r\n"
           "  for ($i = 0; $i <= $number; $i++)\r\n"
           "  {\r\n"
           "    $x++;\r\n"
           "    $x--;\r\n"
           "    $x += 1.0;\r\n"
           "  }\r\n"
           "}";
}

// fRange is set first because StringBody takes its delimiter and whether it interpolates from
// fRange.
void TPHPHighlighter::QuoteProc()
{
    fRange = rsQuoteString;
    StringBody(fRun + 1);
}

void TPHPHighlighter::ApostropheProc()
{
    fRange = rsApostropheString;
    StringBody(fRun + 1);
}

// Resumes at fRun itself, since a continued line has no delimiter to skip.
void TPHPHighlighter::StringProc()
{
    // A continued string on an empty line, or one resumed at the line's end.
    if (LineBreakAt(fRun)) {
        LineBreakProc();
        return;
    }
    StringBody(fRun);
}

// An odd run of backslashes escapes the byte at pos. Example: before the quote in \\" the run is
// two, so the quote is not escaped and closes the string. The count can reach back past the
// token's start and stops only at the line's start.
bool TPHPHighlighter::EscapedAt(std::size_t pos) const
{
    std::size_t backslashes = 0;
    while (pos > 0 && At(pos - 1) == '\\') {
        --pos;
        ++backslashes;
    }
    return backslashes % 2 != 0;
}

void TPHPHighlighter::StringBody(std::size_t pos)
{
    fTokenKind = tkString;
    const unsigned char delimiter = fRange == rsApostropheString ? '\'' : '"';
    const bool interpolates = fRange == rsQuoteString;
    // A line break always ends the scan; if no closing delimiter was met, fRange keeps the string
    // state and the next line continues the string.
    for (unsigned char c; !lex::IsLineBreak(c = At(pos)); ++pos) {
        if (c == delimiter && !EscapedAt(pos))
            break;
        // Only a double-quoted string interpolates, and only a $ followed by { or a word byte
        // starts a variable; a $ before a blank stays text.
        if (!interpolates || c != '$' || (At(pos + 1) != '{' && !kWordChars.Contains(At(pos + 1))))
            continue;
        // "{$" is a brace form that starts at its brace; a brace in the
        // first column or in an earlier token is left alone.
        std::size_t start = pos;
        if (pos >= 2 && pos - 1 >= fTokenPos && At(pos - 1) == '{')
            start = pos - 1;
        // An escaped start, as in \$x, keeps the variable as string text and the scan goes on.
        if (!EscapedAt(start)) {
            fRange = rsStringVariable;
            fRun = start;
            // A variable right at the token's start is this token: no empty
            // string token before it.
            if (start == fTokenPos)
                StringVariableProc();
            return;
        }
        if (start < pos)
            pos = start + 1; // an escaped "{$": the loop steps past the $
    }
    if (At(pos) == delimiter)
        fRange = rsNormal;
    if (At(pos) != 0)
        ++pos; // the closing delimiter, or a line break inside the line
    fRun = pos;
}

// Extends a variable over any chain of ['key'], [word] and ->name parts, returning the position
// before the first part that does not complete. Example: $a['k'][0]->b takes all three parts,
// while $a[] stops before [ because the brackets hold no word bytes.
std::size_t TPHPHighlighter::VariableTail(std::size_t pos) const
{
    const std::string_view line = LineView();
    for (;;) {
        if (At(pos) == '[' && At(pos + 1) == '\'') {
            std::size_t quote = pos + 2;
            while (!lex::IsLineBreak(At(quote)) && At(quote) != '\'')
                ++quote;
            if (At(quote) != '\'' || At(quote + 1) != ']')
                return pos;
            pos = quote + 2;
        } else if (At(pos) == '[') {
            const std::size_t end = lex::SkipWordChars(line, pos + 1);
            if (end == pos + 1 || At(end) != ']')
                return pos;
            pos = end + 1;
        } else if (At(pos) == '-' && At(pos + 1) == '>') {
            const std::size_t end = lex::SkipWordChars(line, pos + 2);
            if (end == pos + 2)
                return pos;
            pos = end;
        } else {
            return pos;
        }
    }
}

// fRange goes back to rsQuoteString first, so whatever follows the variable is string text again.
// A braced form runs to its matching close brace, counting nested braces, or to the line's end if
// none comes.
void TPHPHighlighter::StringVariableProc()
{
    fRange = rsQuoteString;
    std::size_t pos = fRun;
    bool braced = false;
    if (At(pos) == '{') {
        braced = true;
        pos += At(pos + 1) == '$' ? 2 : 1;
    } else if (At(pos) == '$') {
        ++pos;
        if (At(pos) == '{') {
            braced = true;
            ++pos;
        }
    } else {
        // A stored state names a variable that is not there.
        StringProc();
        return;
    }
    fTokenKind = tkVariable;
    if (braced) {
        for (int depth = 1; !lex::IsLineBreak(At(pos)); ++pos) {
            if (At(pos) == '{')
                ++depth;
            else if (At(pos) == '}' && --depth == 0) {
                ++pos;
                break;
            }
        }
        fRun = pos;
        return;
    }
    fRun = VariableTail(lex::SkipWordChars(LineView(), pos));
}

void TPHPHighlighter::HashCommentProc()
{
    fTokenKind = tkComment;
    fRun = lex::ToLineBreak(LineView(), fRun + 1);
}

// Outside strings a variable is $ and the word bytes after it, without VariableTail; $$x gives a
// lone $ token, then $x.
void TPHPHighlighter::VariableProc()
{
    fTokenKind = tkVariable;
    fRun = lex::SkipWordChars(LineView(), fRun + 1);
}

void TPHPHighlighter::CommentProc() { BlockCommentProc(rsComment, rsNormal); }

void TPHPHighlighter::SlashProc() { SlashCommentProc(rsComment, rsNormal); }

void TPHPHighlighter::NumberProc()
{
    fTokenKind = tkNumber;
    fRun = lex::ScanNumberRun(LineView(), fRun + 1, kNumberChars, true);
}

void TPHPHighlighter::WordProc() { ListedWord(*fKeywords, tkIdentifier); }

void TPHPHighlighter::SymbolProc()
{
    fTokenKind = tkSymbol;
    ++fRun;
}

void TPHPHighlighter::EqualsAfterProc() { Operator("="); }

void TPHPHighlighter::AmpersandProc() { Operator("&="); }

void TPHPHighlighter::PlusProc() { Operator("+="); }

void TPHPHighlighter::MinusProc() { Operator("-=>"); }

void TPHPHighlighter::EqualsProc() { Operator("=>"); }

void TPHPHighlighter::GreaterProc() { Operator("=>"); }

void TPHPHighlighter::BarProc() { Operator("|="); }

// <<= is three bytes, << and <= are two; <? or <> give a lone < symbol.
void TPHPHighlighter::LowerProc()
{
    fTokenKind = tkSymbol;
    const unsigned char next = At(fRun + 1);
    if (next == '<')
        fRun += At(fRun + 2) == '=' ? 3 : 2;
    else
        fRun += next == '=' ? 2 : 1;
}

} // namespace tarvel

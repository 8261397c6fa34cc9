/*
 * Tokenises JavaScript-style source one token at a time. A dispatch table and a keyword table are
 * each built once and shared by all instances. The first byte of a token picks its scanner. Words
 * are looked up against reserved words, event names and non-reserved keywords, each list with its
 * own token kind. Comments use rsComment and rsNormal as their range states, and the numbers, dots
 * and symbols scanned here never change fRange.
 */
#include "highlighters/HighlighterJScript.h"

#include "highlight/KeywordTable.h"
#include "highlight/Scanners.h"
#include "highlighters/HighlighterJScriptWords.h"

namespace tarvel {

namespace {

// Number bytes after the first digit. The dot is one of them, so 1.5.2 scans as one number.
constexpr TCharTable kDecimalChars(TCharSet::FromPattern(".0-9"));
// Used only after 0x followed by a hex digit. It keeps the dot, so 0x1.8 stays one token.
constexpr TCharTable kHexChars(TCharSet::FromPattern(".0-9A-Fa-f"));
// Checks the byte after the x; it has no dot.
constexpr TCharTable kHexDigits(TCharSet::FromPattern("0-9A-Fa-f"));

// Built on first use from the lists in the words header, each list with its own token kind.
const TKeywordTable &Keywords()
{
    static const TKeywordTable table = [] {
        TKeywordTable t(true);
        t.AddList(kJScriptReservedWords, TJScriptHighlighter::tkKey);
        t.AddList(kJScriptEventNames, TJScriptHighlighter::tkEvent);
        t.AddList(kJScriptNonReservedWords, TJScriptHighlighter::tkNonReservedKey);
        return t;
    }();
    return table;
}

} // namespace

// Percent and asterisk share EqualsAfterProc. The equals sign and the angle brackets are
// single-byte symbols through SymbolProc, so == is two tokens.
TJScriptHighlighter::TDispatch TJScriptHighlighter::BuildDispatch()
{
    TDispatch d;
    d.Set<&TJScriptHighlighter::StringProc>("\"'")
        .Set<&TJScriptHighlighter::EqualsAfterProc>("%*")
        .Set<&TJScriptHighlighter::AmpersandProc>('&')
        .Set<&TJScriptHighlighter::PlusProc>('+')
        .Set<&TJScriptHighlighter::MinusProc>('-')
        .Set<&TJScriptHighlighter::DotProc>('.')
        .Set<&TJScriptHighlighter::SlashProc>('/')
        .Set<&TJScriptHighlighter::NumberProc>(TCharSet::FromPattern("0-9"))
        .Set<&TJScriptHighlighter::WordProc>(TCharSet::FromPattern("A-Z_a-z"))
        .Set<&TJScriptHighlighter::BarProc>('|')
        .Set<&TJScriptHighlighter::SymbolProc>("!(),:;<=>?[]{}~");
    // #, $, @, \, ^, ` and every non-ASCII character stay unknown, one each.
    return d;
}

// Only comments and reserved words get a style of their own here, italic and bold. Unknown bytes
// share the Identifier attribute.
TJScriptHighlighter::TJScriptHighlighter()
{
    CommentAttri = AddAttribute("Comment", clNone, clNone, fsItalic);
    IdentifierAttri = AddAttribute("Identifier");
    KeyAttri = AddAttribute("Reserved Word", clNone, clNone, fsBold);
    NonReservedKeyAttri = AddAttribute("Non-reserved Keyword");
    EventAttri = AddAttribute("Event");
    NumberAttri = AddAttribute("Number");
    SpaceAttri = AddAttribute("Space");
    StringAttri = AddAttribute("String");
    SymbolAttri = AddAttribute("Symbol");
    BindAttributes();
    BindKinds({{tkComment, "Comment"}, {tkIdentifier, "Identifier"}, {tkKey, "Reserved Word"},
               {tkNumber, "Number"}, {tkSpace, "Space"}, {tkString, "String"}, {tkSymbol, "Symbol"},
               {tkUnknown, "Identifier"}, {tkNonReservedKey, "Non-reserved Keyword"}, {tkEvent, "Event"}});
    BindDefaults({{dakComment, "Comment"}, {dakIdentifier, "Identifier"}, {dakKeyword, "Reserved Word"},
                  {dakString, "String"}, {dakWhitespace, "Space"}, {dakSymbol, "Symbol"}});
    static const TDispatch dispatch = BuildDispatch();
    UseDispatch(dispatch);
    fKeywords = &Keywords();
    fRange = kInitialState;
    SetDefaultFilter(kBuiltInFilter);
}

// Adds the high bytes from 192 to 255 but leaves out 215 and 247.
TCharSet TJScriptHighlighter::IdentifierCharacters() const
{
    return TCharSet::FromPattern("0-9A-Z_a-z") | TCharSet::Range(192, 214) | TCharSet::Range(216, 246)
        | TCharSet::Range(248, 255);
}

bool TJScriptHighlighter::FilterIsCustom() const { return DefaultFilter() != kBuiltInFilter; }

std::string TJScriptHighlighter::SampleSource() const
{
    return "// Syntax highlighting\r\n"
           "function printNumber()\r\n"
           "{\r\n"
           "  var number = 1234;\r\n"
           "  var x;\r\n"
           "  document.write(\"The number is \" + number);\r\n"
           "  for (var i = 0; i <= number; i++)\r\n"
           "  {\r\n"
           "    x++;\r\n"
           "    x--;\r\n"
           "    x += 1.0;\r\n"
           "  }\r\n"
           "  i += @; // illegal character\r\n"
           "}\r\n"
           "body.onLoad = printNumber;";
}

// Continues a block comment on a later line, with rsComment and rsNormal as the states inside it
// and after it.
void TJScriptHighlighter::CommentProc() { BlockCommentProc(rsComment, rsNormal); }

// A slash that may open a comment goes to the shared scanner with the same two states as
// CommentProc.
void TJScriptHighlighter::SlashProc() { SlashCommentProc(rsComment, rsNormal); }

void TJScriptHighlighter::StringProc()
{
    // A quote after an odd run of backslashes is text: 'a\\' ends at its
    // second apostrophe.
    fTokenKind = tkString;
    fRun = lex::ScanQuoted(LineView(), fRun, At(fRun), lex::TEscape::OddBackslashRun, true).End;
}

// Trace of 0x1F: the test sees x and then 1, pos moves from 1 to 3, and the loop takes F, ending
// at 4.
void TJScriptHighlighter::NumberProc()
{
    fTokenKind = tkNumber;
    std::size_t pos = fRun + 1;
    const TCharTable *chars = &kDecimalChars;
    // 0x takes hexadecimal digits only when one follows: 0xG is 0 and a word.
    if (At(fRun) == '0' && (At(pos) == 'x' || At(pos) == 'X') && kHexDigits.Contains(At(pos + 1))) {
        chars = &kHexChars;
        pos += 2;
    }
    // A full stop before another one ends the number: 1..2 is 1 and two dots.
    while (chars->Contains(At(pos)) && !(At(pos) == '.' && At(pos + 1) == '.'))
        ++pos;
    fRun = pos;
}

// Classifies the word against the shared table, with tkIdentifier passed as the other kind.
void TJScriptHighlighter::WordProc() { ListedWord(*fKeywords, tkIdentifier); }

// Every byte in the SymbolProc set is a symbol of exactly one byte.
void TJScriptHighlighter::SymbolProc()
{
    fTokenKind = tkSymbol;
    ++fRun;
}

void TJScriptHighlighter::EqualsAfterProc() { Operator("="); }

void TJScriptHighlighter::AmpersandProc() { Operator("&="); }

void TJScriptHighlighter::PlusProc() { Operator("+="); }

void TJScriptHighlighter::MinusProc() { Operator("-=>"); }

void TJScriptHighlighter::BarProc() { Operator("|="); }

// A full stop never starts a number here, so .5 is the symbol . followed by the number 5. Three
// full stops make one symbol, and two make two.
void TJScriptHighlighter::DotProc()
{
    fTokenKind = tkSymbol;
    fRun += At(fRun + 1) == '.' && At(fRun + 2) == '.' ? 3 : 1;
}

} // namespace tarvel

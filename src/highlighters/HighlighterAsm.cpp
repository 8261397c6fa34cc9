/*
 * Lexes x86 assembly one token at a time. A dispatch table, built once by BuildDispatch, picks a
 * scanner from each token's first character. Each scanner sets fTokenKind and moves fRun past its
 * token. Words are looked up in one case-insensitive mnemonic table shared by every instance. No
 * scanner sets a line state, so each line is lexed on its own.
 */
#include "highlighters/HighlighterAsm.h"

#include "highlight/KeywordTable.h"
#include "highlight/Scanners.h"

namespace tarvel {

namespace {

// Hexadecimal digits and the 'h' suffix: 0FFh, 10h and 3.14 are numbers.
constexpr TCharTable kNumberChars(TCharSet::FromPattern(".0-9A-FHa-fh"));

// Built on the first call and shared by all instances. The false flag makes lookups ignore letter
// case, so MOV and Rep in the sample are reserved words.
const TKeywordTable &Keywords()
{
    static const TKeywordTable table(false, TAsmHighlighter::kMnemonics, TAsmHighlighter::tkKey);
    return table;
}

} // namespace

// Only digits start a number, so a hexadecimal value such as FFh lexes as a word unless it is
// written 0FFh.
TAsmHighlighter::TDispatch TAsmHighlighter::BuildDispatch()
{
    TDispatch d;
    d.Set<&TAsmHighlighter::CommentProc>("#;")
        .Set<&TAsmHighlighter::SlashProc>('/')
        .Set<&TAsmHighlighter::StringProc>("\"'")
        .Set<&TAsmHighlighter::NumberProc>(TCharSet::FromPattern("0-9"))
        .Set<&TAsmHighlighter::WordProc>(TCharSet::FromPattern("A-Z_a-z"))
        .Set<&TAsmHighlighter::ComparisonProc>("<>")
        .Set<&TAsmHighlighter::SymbolProc>("&()*+-.:=^{}");
    // , [ ] and the rest are one-character identifiers.
    return d;
}

TAsmHighlighter::TAsmHighlighter()
{
    CommentAttri = AddAttribute("Comment", clNone, clNone, fsItalic);
    IdentifierAttri = AddAttribute("Identifier");
    KeyAttri = AddAttribute("Reserved Word", clNone, clNone, fsBold);
    NumberAttri = AddAttribute("Number");
    SpaceAttri = AddAttribute("Space");
    StringAttri = AddAttribute("String");
    SymbolAttri = AddAttribute("Symbol");
    BindAttributes();
    BindKinds({{tkComment, "Comment"}, {tkIdentifier, "Identifier"}, {tkKey, "Reserved Word"},
               {tkNumber, "Number"}, {tkSpace, "Space"}, {tkString, "String"}, {tkSymbol, "Symbol"}});
    BindDefaults({{dakComment, "Comment"}, {dakIdentifier, "Identifier"}, {dakKeyword, "Reserved Word"},
                  {dakString, "String"}, {dakWhitespace, "Space"}, {dakSymbol, "Symbol"}});
    // A function-local static: the first constructor builds it and every later instance reuses it.
    static const TDispatch dispatch = BuildDispatch();
    UseDispatch(dispatch);
    fKeywords = &Keywords();
    SetDefaultFilter(kBuiltInFilter);
}

TCharSet TAsmHighlighter::IdentifierCharacters() const
{
    // Every non-ASCII byte, so a word never ends inside a UTF-8 character.
    return TCharSet::FromPattern("0-9A-Z_a-z") | TCharSet::Range(128, 255);
}

bool TAsmHighlighter::FilterIsCustom() const { return DefaultFilter() != kBuiltInFilter; }

std::string TAsmHighlighter::SampleSource() const
{
    return "; Copies a counted string, then rings the bell\r\n"
           "code    segment para public 'CODE'\r\n"
           "        assume  cs:code, ds:code\r\n"
           "\r\n"
           "start:  mov     si, offset msg      # source\r\n"
           "        MOV     cx, 0Ah\r\n"
           "        Rep     movsb\r\n"
           "        mov     eax, [ebx+4]         // next entry\r\n"
           "        cmp     al, 07h\r\n"
           "        jne     done\r\n"
           "        and     ax, 0FF00h / 2\r\n"
           "done:   ret\r\n"
           "msg     db      \"it's here\", 'it''s', 13, 10, '$'\r\n"
           "x       equ     (3.14 <= 4) <> 1 ^ 2 \xC2\xB5\r\n"
           "code    ends";
}

// Shows a character that has no scanner as an identifier; lex::SkipUnknownChar decides how far
// that token reaches.
void TAsmHighlighter::UnknownProc()
{
    fTokenKind = tkIdentifier;
    fRun = lex::SkipUnknownChar(LineView(), fRun);
}

void TAsmHighlighter::CommentProc()
{
    fTokenKind = tkComment;
    // The +1 skips the '#' or ';'. When SlashProc calls in on "//", it skips the first slash and
    // the second falls inside the comment, which runs to the line break.
    fRun = lex::ToLineBreak(LineView(), fRun + 1);
}

void TAsmHighlighter::SlashProc()
{
    if (At(fRun + 1) == '/')
        CommentProc();
    else
        SymbolProc();
}

void TAsmHighlighter::StringProc()
{
    // An opener followed by two more delimiters is closed by the next one
    // after those; otherwise the first delimiter after the opener closes,
    // so 'it''s' is two strings. An open string ends with its line.
    fTokenKind = tkString;
    const unsigned char delim = At(fRun);
    std::size_t pos = fRun;
    // Trace of 'it''s' at offsets 0 to 6: there is no triple opener, so the quote at 3 closes the
    // first token 'it' with pos at 4, and a second call lexes 's' from 4 to 7. For '''ab''' the
    // skip puts pos on the third quote, and the first quote after it closes the token, giving
    // '''ab'.
    if (At(pos + 1) == delim && At(pos + 2) == delim)
        pos += 2;
    for (;;) {
        if (lex::IsLineBreak(At(pos)))
            break;
        ++pos;
        if (At(pos) == delim) {
            ++pos;
            break;
        }
    }
    fRun = pos;
}

void TAsmHighlighter::NumberProc()
{
    fTokenKind = tkNumber;
    // The digit at fRun is already known; the rest may hold '.', hex letters and 'h', so 0FF00h
    // and 3.14 are single tokens.
    fRun = SkipWhile(fRun + 1, kNumberChars);
}

void TAsmHighlighter::WordProc()
{
    WordToken(*fKeywords, lex::SkipWordChars(LineView(), fRun + 1));
}

void TAsmHighlighter::ComparisonProc()
{
    fTokenKind = tkSymbol;
    fRun = lex::ScanComparison(LineView(), fRun);
}

} // namespace tarvel

/*
 * Highlights INI text one token at a time. The first byte of each token picks its scanner through
 * a dispatch table that is built once and shared. Column zero decides what a line is: a bracket
 * opens a section, a semicolon opens a comment, and a letter or digit starts a key that runs up to
 * the equals sign. The same bytes later on a line become plain text, numbers or symbols. ScanToken
 * resets fRange before every token, so nothing passes from one line to the next.
 */
#include "highlighters/HighlighterIni.h"

#include "base/AsciiText.h"
#include "highlight/Scanners.h"
#include "highlighters/NamedColours.h"

namespace tarvel {

namespace {

// Word characters for text after the first column. They are ASCII only, so a run of text stops at
// the first byte outside them, a semicolon included.
constexpr TCharTable kAlnum(TCharSet::FromPattern("0-9A-Za-z"));
// Dots and exponent letters may repeat in any order, so 1.2.3 and 1E5 each scan as one number.
constexpr TCharTable kNumberChars(TCharSet::FromPattern(".0-9Ee"));

} // namespace

// TextProc starts on every byte from 33 to 255, and the entries after it pick out the quotes,
// digits, semicolon, equals sign and bracket.
TIniHighlighter::TDispatch TIniHighlighter::BuildDispatch()
{
    TDispatch d;
    d.Set<&TIniHighlighter::TextProc>(TCharSet::Range(33, 255))
        .Set<&TIniHighlighter::StringProc>("\"'")
        .Set<&TIniHighlighter::NumberProc>(TCharSet::FromPattern("0-9"))
        .Set<&TIniHighlighter::CommentProc>(';')
        .Set<&TIniHighlighter::EqualProc>('=')
        .Set<&TIniHighlighter::SectionProc>('[');
    return d;
}

TIniHighlighter::TIniHighlighter()
{
    CommentAttri = AddAttribute("Comment", colours::Green, clNone, fsItalic);
    TextAttri = AddAttribute("Text");
    SectionAttri = AddAttribute("Section", clNone, clNone, fsBold);
    KeyAttri = AddAttribute("Key");
    NumberAttri = AddAttribute("Number");
    SpaceAttri = AddAttribute("Space");
    StringAttri = AddAttribute("String");
    SymbolAttri = AddAttribute("Symbol");
    BindAttributes();
    BindKinds({{tkComment, "Comment"}, {tkText, "Text"}, {tkSection, "Section"}, {tkKey, "Key"},
               {tkNumber, "Number"}, {tkSpace, "Space"}, {tkString, "String"}, {tkSymbol, "Symbol"}});
    BindDefaults({{dakComment, "Comment"}, {dakKeyword, "Key"}, {dakString, "String"}, {dakWhitespace, "Space"},
                  {dakSymbol, "Symbol"}});
    // The table is built on the first construction and then shared by every instance.
    static const TDispatch dispatch = BuildDispatch();
    UseDispatch(dispatch);
    fRange = kInitialState;
    SetDefaultFilter(kBuiltInFilter);
}

TCharSet TIniHighlighter::IdentifierCharacters() const
{
    // Every non-ASCII byte, so a word never ends inside a UTF-8 character.
    return TCharSet::FromPattern("0-9A-Z_a-z") | TCharSet::Range(128, 255);
}

bool TIniHighlighter::FilterIsCustom() const { return DefaultFilter() != kBuiltInFilter; }

std::string TIniHighlighter::SampleSource() const
{
    return "; Syntax highlighting\r\n"
           "[Section]\r\n"
           "Key=some value\r\n" // a space token too, so the sample shows every kind
           "String=\"Arial\"\r\n"
           "Number=123456";
}

// A bracket opens a section only at column zero; anywhere else it is a single byte of text.
void TIniHighlighter::SectionProc()
{
    if (fRun != 0) {
        fTokenKind = tkText;
        ++fRun;
        return;
    }
    fTokenKind = tkSection;
    std::size_t run = fRun + 1;
    // The section runs through the first closing bracket or stops at the line break. For [Sec]x
    // the loop meets the bracket at 4 and leaves run at 5, just past it, so x becomes the next
    // token.
    for (unsigned char c = At(run); !lex::IsLineBreak(c); c = At(run)) {
        ++run;
        if (c == ']')
            break;
    }
    fRun = run;
}

// A semicolon opens a comment only at column zero. In key=a;b the text a stops before the
// semicolon, which then becomes one byte of text, so ;b is never a comment.
void TIniHighlighter::CommentProc()
{
    if (fRun != 0) {
        fTokenKind = tkText;
        ++fRun;
        return;
    }
    fTokenKind = tkComment;
    fRun = lex::ToLineBreak(LineView(), fRun);
}

void TIniHighlighter::EqualProc()
{
    fTokenKind = tkSymbol;
    ++fRun;
}

// The key takes its first character at its full byte length, then everything up to an equals sign,
// a NUL or a line break, blanks included. In My Key=1 the key token is My Key.
void TIniHighlighter::KeyProc()
{
    fTokenKind = tkKey;
    fRun = lex::SkipToAny(LineView(), fRun + CharLengthAt(fRun), {'=', 0, '\n', '\r'});
}

// At column zero any byte routed here starts a key instead. Later on a line, the first character
// is taken whole, even a multibyte one, followed by ASCII letters and digits.
void TIniHighlighter::TextProc()
{
    if (fRun == 0) {
        KeyProc();
        return;
    }
    fTokenKind = tkText;
    fRun = SkipWhile(fRun + CharLengthAt(fRun), kAlnum);
}

// A digit at column zero still begins a key, as in 1st=x.
void TIniHighlighter::NumberProc()
{
    if (fRun == 0) {
        KeyProc();
        return;
    }
    fTokenKind = tkNumber;
    // The first digit is already consumed, so the scan starts one byte later.
    std::size_t run = SkipWhile(fRun + 1, kNumberChars);
    // Letters glued to the digits make the whole run a word: 12px.
    if (ascii::IsLetter(At(run))) {
        fTokenKind = tkText;
        run = SkipWhile(run, kAlnum);
    }
    fRun = run;
}

// Quotes open a string in any column. For String="Arial" the scan begins on the quote at 7, stops
// on the closing quote at 13, and the final step moves to 14.
void TIniHighlighter::StringProc()
{
    fTokenKind = tkString;
    const unsigned char quote = At(fRun);
    std::size_t run = fRun;
    // An opening triple is closed by the first quote after it.
    if (At(run + 1) == quote && At(run + 2) == quote)
        run += 2;
    // The loop steps before it tests, so the opening quote never closes its own string. An empty
    // "" ends after two bytes.
    for (;;) {
        if (lex::IsLineBreak(At(run)))
            break;
        ++run;
        if (At(run) == quote)
            break;
    }
    // The closing quote, or a CR or LF that ends the line inside the string.
    if (At(run) != 0)
        ++run;
    fRun = run;
}

} // namespace tarvel

/*
 * Tokenises the lines of a text form definition. A dispatch table, built once, picks a scanner by
 * the token's first character. Each scanner sets fTokenKind and moves fRun past the token. Only
 * brace comments span lines: an opening brace sets fRange to rsComment, and CommentBody returns it
 * to rsUnknown at the closing brace or leaves it set when the line ends first. Words are keys when
 * they match one of four entries in any letter case.
 */
#include "highlighters/HighlighterDfm.h"

#include "base/AsciiText.h"
#include "highlight/Scanners.h"

#include <array>
#include <string_view>

namespace tarvel {

namespace {

constexpr TCharTable kDigits(TCharSet::FromPattern("0-9"));
constexpr TCharTable kHexDigits(TCharSet::FromPattern("0-9A-Fa-f"));
// E and e sit in the run, so in "1.5E2" the second token "5E2" keeps its exponent.
constexpr TCharTable kExponentDigits(TCharSet::FromPattern("0-9Ee"));

// Compared whole and in any letter case; no hashing for four words.
constexpr std::array<std::string_view, 4> kKeys = {"end", "object", "inherited", "inline"};

} // namespace

TDfmHighlighter::TDispatch TDfmHighlighter::BuildDispatch()
{
    TDispatch d;
    d.Set<&TDfmHighlighter::CharCodeProc>('#')
        .Set<&TDfmHighlighter::HexProc>('$')
        .Set<&TDfmHighlighter::StringProc>('\'')
        .Set<&TDfmHighlighter::NumberProc>(TCharSet::FromPattern("0-9"))
        .Set<&TDfmHighlighter::WordProc>(TCharSet::FromPattern("A-Z_a-z"))
        .Set<&TDfmHighlighter::BraceOpenProc>('{')
        .Set<&TDfmHighlighter::BraceCloseProc>('}')
        .Set<&TDfmHighlighter::SymbolProc>("(),./<=>[]");
    // Everything else (: - + ; " and every non-ASCII character) is unknown,
    // one character each.
    return d;
}

TDfmHighlighter::TDfmHighlighter()
{
    CommentAttri = AddAttribute("Comment", clNone, clNone, fsItalic);
    IdentifierAttri = AddAttribute("Identifier");
    KeyAttri = AddAttribute("Key", clNone, clNone, fsBold);
    NumberAttri = AddAttribute("Number");
    SpaceAttri = AddAttribute("Space");
    StringAttri = AddAttribute("String");
    SymbolAttri = AddAttribute("Symbol");
    BindAttributes();
    BindKinds({{tkComment, "Comment"}, {tkIdentifier, "Identifier"}, {tkKey, "Key"}, {tkNumber, "Number"},
               {tkSpace, "Space"}, {tkString, "String"}, {tkSymbol, "Symbol"}, {tkUnknown, "Identifier"}});
    BindDefaults({{dakComment, "Comment"}, {dakIdentifier, "Identifier"}, {dakKeyword, "Key"},
                  {dakString, "String"}, {dakWhitespace, "Space"}, {dakSymbol, "Symbol"}});
    // A function-local static, so every instance shares one table built on first construction.
    static const TDispatch dispatch = BuildDispatch();
    UseDispatch(dispatch);
    fRange = kInitialState;
    SetDefaultFilter(kBuiltInFilter);
}

TCharSet TDfmHighlighter::IdentifierCharacters() const
{
    // Accented letters belong to words; in UTF-8 that takes every non-ASCII
    // byte, so a word never ends inside a character.
    return TCharSet::FromPattern("0-9A-Z_a-z") | TCharSet::Range(128, 255);
}

bool TDfmHighlighter::FilterIsCustom() const { return DefaultFilter() != kBuiltInFilter; }

std::string TDfmHighlighter::SampleSource() const
{
    return "{ Form definition }\r\n"
           "object frmMain: TfrmMain\r\n"
           "  Left = 200\r\n"
           "  Top = -8\r\n"
           "  Caption = 'It''s a form'#13#10'with two lines'\r\n"
           "  Font.Height = 1.5E2\r\n"
           "  Color = $00FF8000\r\n"
           "  Items.Strings = ('one' 'two') { a comment\r\n"
           "    over two lines }\r\n"
           "  inherited Panel1: TPanel\r\n"
           "  end\r\n"
           "end";
}

void TDfmHighlighter::SymbolProc()
{
    fTokenKind = tkSymbol;
    ++fRun;
}

void TDfmHighlighter::CharCodeProc()
{
    fTokenKind = tkString;
    // A character code such as #13 gets the string kind, like the quoted pieces it sits between in
    // 'a'#13#10'b'.
    fRun = SkipWhile(fRun + 1, kDigits);
}

void TDfmHighlighter::HexProc()
{
    fTokenKind = tkNumber;
    // A lone '$' with no hex digit after it still makes a one-byte number token.
    fRun = SkipWhile(fRun + 1, kHexDigits);
}

void TDfmHighlighter::NumberProc()
{
    fTokenKind = tkNumber;
    std::size_t pos = SkipWhile(fRun + 1, kExponentDigits);
    // A point ends the number and belongs to it, unless a second point
    // makes it a range: 1.5 is "1." and "5", 1..2 is "1", ".", ".", "2".
    if (At(pos) == '.' && At(pos + 1) != '.')
        ++pos;
    fRun = pos;
}

void TDfmHighlighter::WordProc()
{
    // The word starts at fRun, whose byte the dispatch already knows to be a letter or underscore.
    const std::size_t end = lex::SkipWordChars(Line(), fRun + 1);
    const std::string_view word = Line().substr(fRun, end - fRun);
    fTokenKind = tkIdentifier;
    // Linear scan of four entries, so "INHERITED" and "Object" are keys too.
    for (std::string_view key : kKeys)
        if (ascii::SameNoCase(word, key)) {
            fTokenKind = tkKey;
            break;
        }
    fRun = end;
}

void TDfmHighlighter::StringProc()
{
    fTokenKind = tkString;
    // With doubled quotes as the escape, 'It''s a form' stays one string token.
    fRun = lex::ScanQuoted(Line(), fRun, '\'', lex::TEscape::Doubled).End;
}

void TDfmHighlighter::BraceOpenProc()
{
    // The state is set before the body is scanned, so a line ending inside the comment carries
    // rsComment to the next line.
    fRange = rsComment;
    CommentBody(fRun + 1);
}

void TDfmHighlighter::BraceCloseProc()
{
    // A closing brace outside a comment is one identifier-kind byte and resets the state.
    fTokenKind = tkIdentifier;
    fRange = rsUnknown;
    ++fRun;
}

void TDfmHighlighter::CommentBody(std::size_t pos)
{
    fTokenKind = tkComment;
    for (;; ++pos) {
        const unsigned char c = At(pos);
        // The closing brace is included in the comment token.
        if (c == '}') {
            fRange = rsUnknown;
            fRun = pos + 1;
            return;
        }
        // A line break that would leave the token empty is taken into it.
        if (lex::IsLineBreak(c) && (pos > fTokenPos || c == 0)) {
            // The line break stays outside the token and fRange stays rsComment.
            fRun = pos;
            return;
        }
    }
}

} // namespace tarvel

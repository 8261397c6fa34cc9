#include "highlighters/HighlighterCss.h"

#include "highlight/KeywordTable.h"
#include "highlight/Scanners.h"

namespace tarvel {

const std::string_view TCssHighlighter::kPropertyNames =
    "azimuth,background,background-attachment,background-color,background-image,background-position,"
    "background-repeat,border,border-collapse,border-color,border-spacing,border-style,border-top,border-right,"
    "border-bottom,border-left,border-top-color,border-right-color,border-bottom-color,border-left-color,"
    "border-top-style,border-right-style,border-bottom-style,border-left-style,border-top-width,"
    "border-right-width,border-bottom-width,border-left-width,border-width,bottom,caption-side,clear,clip,color,"
    "content,counter-increment,counter-reset,cue,cue-after,cue-before,cursor,direction,display,elevation,"
    "empty-cells,float,font,font-family,font-size,font-size-adjust,font-stretch,font-style,font-variant,"
    "font-weight,height,left,letter-spacing,line-height,list-style,list-style-image,list-style-position,"
    "list-style-type,margin,margin-top,margin-right,margin-bottom,margin-left,marker-offset,marks,max-height,"
    "max-width,min-height,min-width,orphans,outline,outline-color,outline-style,outline-width,overflow,padding,"
    "padding-top,padding-right,padding-bottom,padding-left,page,page-break-after,page-break-before,"
    "page-break-inside,pause,pause-after,pause-before,pitch,pitch-range,play-during,position,quotes,richness,"
    "right,size,speak,speak-header,speak-numeral,speak-punctuation,speech-rate,stress,table-layout,text-align,"
    "text-decoration,text-indent,text-shadow,text-transform,top,unicode-bidi,vertical-align,visibility,"
    "voice-family,volume,white-space,widows,width,word-spacing,z-index";

namespace {

const TCharSet kIdentifierChars = TCharSet::FromPattern("-0-9A-Z_a-z");
// A space run goes on over these; a tab may start one but not continue it.
constexpr TCharTable kSpaceRun(TCharSet::Range(1, 8) | TCharSet::Range(11, 12) | TCharSet::Range(14, 32));
// Where a selector ends: a control character (the line's end among them),
// a slash or an opening brace.
constexpr TCharTable kSelectorEnd(TCharSet::Range(0, 31) | TCharSet::FromPattern("/{"));
// Where a value ends: the line's end or one of these.
constexpr unsigned char kValueEnd[] = {0, '\n', '\r', ',', ';', '}'};
// Where a word in a rule body ends: at a blank or at one of these.
constexpr unsigned char kBodyWordEnd[] = {'"', ':', ';', '}'};
constexpr TCharTable kHexDigits(TCharSet::FromPattern("0-9A-Fa-f"));
const TCharSet kNumberChars = TCharSet::FromPattern(".0-9");

const TKeywordTable &Properties()
{
    static const TKeywordTable table = [] {
        TKeywordTable t(false);
        t.AddList(TCssHighlighter::kPropertyNames, TCssHighlighter::tkProperty, kIdentifierChars);
        return t;
    }();
    return table;
}

// First position from pos whose byte is in stops.
std::size_t SkipUntil(std::string_view line, std::size_t pos, const TCharTable &stops)
{
    while (pos < line.size() && !stops.Contains(static_cast<unsigned char>(line[pos])))
        ++pos;
    return pos;
}

} // namespace

TCssHighlighter::TDispatch TCssHighlighter::BuildDispatch()
{
    TDispatch d;
    d.Set<&TCssHighlighter::WordProc>(TCharSet::Range(33, 255))
        .Set<&TCssHighlighter::QuoteProc>('"')
        .Set<&TCssHighlighter::ColorProc>('#')
        .Set<&TCssHighlighter::ValueStartProc>(",:")
        .Set<&TCssHighlighter::NumberProc>(TCharSet::FromPattern(".0-9"))
        .Set<&TCssHighlighter::SlashProc>('/')
        .Set<&TCssHighlighter::SemicolonProc>(';')
        .Set<&TCssHighlighter::OpenBraceProc>('{')
        .Set<&TCssHighlighter::CloseBraceProc>('}');
    return d;
}

TCssHighlighter::TCssHighlighter()
{
    CommentAttri = AddAttribute("Comment");
    PropertyAttri = AddAttribute("Property", clNone, clNone, fsBold);
    KeyAttri = AddAttribute("Reserved Word", 0xFF0080, clNone, fsBold);
    UndefPropertyAttri = AddAttribute("Undefined Property", 0xFF0080, clNone, fsBold);
    SpaceAttri = AddAttribute("Space");
    ColorAttri = AddAttribute("Color Value");
    NumberAttri = AddAttribute("Number");
    StringAttri = AddAttribute("String");
    SymbolAttri = AddAttribute("Symbol");
    TextAttri = AddAttribute("Text");
    ValueAttri = AddAttribute("Value", 0xFF8000);
    BindAttributes();
    BindKinds({{tkComment, "Comment"}, {tkProperty, "Property"}, {tkSelector, "Reserved Word"},
               {tkSpace, "Space"}, {tkString, "String"}, {tkSymbol, "Symbol"},
               {tkUndefProperty, "Undefined Property"}, {tkValue, "Value"}, {tkColor, "Color Value"},
               {tkNumber, "Number"}});
    BindDefaults({{dakComment, "Comment"}, {dakKeyword, "Reserved Word"}, {dakString, "String"},
                  {dakWhitespace, "Space"}});
    static const TDispatch dispatch = BuildDispatch();
    UseDispatch(dispatch);
    fProperties = &Properties();
    fRange = kInitialState;
    SetDefaultFilter(kBuiltInFilter);
}

TCharSet TCssHighlighter::IdentifierCharacters() const { return kIdentifierChars; }

bool TCssHighlighter::FilterIsCustom() const { return DefaultFilter() != kBuiltInFilter; }

std::string TCssHighlighter::SampleSource() const
{
    return "/* Syntax Highlighting */\r\n"
           "body { font-family: Tahoma, Verdana, Arial, Helvetica, sans-serif; font-size: 8pt }\r\n"
           "H1 { font-size: 18pt; color: #000099; made-up-property: 1 }";
}

void TCssHighlighter::BlankProc()
{
    fTokenKind = tkSpace;
    fRun = SkipWhile(fRun + 1, kSpaceRun);
}

void TCssHighlighter::SelectorProc()
{
    if (kSelectorEnd.Contains(At(fRun))) {
        Dispatch();
        return;
    }
    fTokenKind = tkSelector;
    fRun = SkipUntil(LineView(), fRun + 1, kSelectorEnd);
}

TLineState TCssHighlighter::CommentResume() const
{
    const TLineState resume = fRange >> kStructureBits;
    // A state set from outside may name no structure to resume.
    return resume >= rsRuleBody && resume <= rsValue ? resume : kInitialState;
}

void TCssHighlighter::CommentProc() { BlockCommentProc(fRange, CommentResume()); }

void TCssHighlighter::SlashProc()
{
    if (At(fRun + 1) != '*') {
        fTokenKind = tkSymbol;
        ++fRun;
        return;
    }
    fRange = CommentState(fRange & kStructureMask);
    BlockCommentBody(fRun + 2, "*/", fRange, CommentResume());
}

void TCssHighlighter::QuoteProc()
{
    fTokenKind = tkString;
    fRun = lex::ScanQuoted(LineView(), fRun, '"', lex::TEscape::None).End;
}

void TCssHighlighter::ColorProc()
{
    fTokenKind = tkColor;
    fRun = SkipWhile(fRun + 1, kHexDigits);
}

void TCssHighlighter::NumberProc()
{
    fTokenKind = tkNumber;
    fRun = lex::ScanNumberRun(LineView(), fRun + 1, kNumberChars, true);
}

void TCssHighlighter::WordProc()
{
    if ((fRange & kStructureMask) == rsValue) {
        fTokenKind = tkValue;
        fRun = lex::SkipToAny(LineView(), fRun + 1, kValueEnd);
        fRange = rsRuleBody;
        return;
    }
    // Only a whole listed name is a property: "color_x" and "color" with
    // letters of another script after it are not.
    const std::string_view line = LineView();
    const std::size_t end = lex::SkipToBlankOrAny(line, fRun + 1, kBodyWordEnd);
    const std::size_t length = end - fRun;
    const TKeywordTable &properties = *fProperties;
    fTokenKind = length <= properties.MaxLength()
        ? properties.Find(line.substr(fRun, length), properties.HashIn(line, fRun, end), tkUndefProperty)
        : tkUndefProperty;
    fRun = end;
}

void TCssHighlighter::Symbol(TLineState next)
{
    fTokenKind = tkSymbol;
    ++fRun;
    fRange = next;
}

void TCssHighlighter::ValueStartProc() { Symbol(rsValue); }

void TCssHighlighter::SemicolonProc() { Symbol(rsAfterSemicolon); }

void TCssHighlighter::OpenBraceProc() { Symbol(rsRuleBody); }

void TCssHighlighter::CloseBraceProc() { Symbol(rsSelector); }

} // namespace tarvel

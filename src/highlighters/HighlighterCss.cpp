#include "highlighters/HighlighterCss.h"

#include "highlight/Scanners.h"

#include <algorithm>
#include <array>
#include <stdexcept>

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

// Integer keys compared inline: a property name is looked up per token.
using TPropertyTable = TNameTable<3>;

const TPropertyTable &Properties()
{
    static const TPropertyTable table = [] {
        TPropertyTable t(true);
        const std::string_view list = TCssHighlighter::kPropertyNames;
        for (std::size_t pos = 0; pos < list.size();) {
            const std::size_t end = std::min(list.find(',', pos), list.size());
            if (!t.Add(list.substr(pos, end - pos), TCssHighlighter::tkProperty))
                throw std::logic_error("CSS: property name doubled or too long");
            pos = end + 1;
        }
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

using T = TCssHighlighter;

// What a token's first byte starts.
enum TRoute : unsigned char {
    rtLineBreak, rtBlank, rtWord, rtQuote, rtColor, rtNumber, rtSlash, rtSymbol,
};

constexpr std::array<TRoute, 256> BuildRoutes()
{
    std::array<TRoute, 256> r{};
    for (unsigned c = 0; c < 256; ++c)
        r[c] = c == 0 || c == '\n' || c == '\r' ? rtLineBreak : c <= ' ' ? rtBlank : rtWord;
    r['"'] = rtQuote;
    r['#'] = rtColor;
    r['.'] = rtNumber;
    for (unsigned c = '0'; c <= '9'; ++c)
        r[c] = rtNumber;
    r['/'] = rtSlash;
    r[','] = r[':'] = r[';'] = r['{'] = r['}'] = rtSymbol;
    return r;
}
constexpr std::array<TRoute, 256> kRoutes = BuildRoutes();

// The structure state each symbol of rtSymbol leads to: one route for all
// of them leaves the processor fewer targets to foresee.
constexpr std::array<unsigned char, 256> BuildSymbolStates()
{
    std::array<unsigned char, 256> next{};
    next[','] = next[':'] = TCssHighlighter::rsValue;
    next[';'] = TCssHighlighter::rsAfterSemicolon;
    next['{'] = TCssHighlighter::rsRuleBody;
    next['}'] = TCssHighlighter::rsSelector;
    return next;
}
constexpr std::array<unsigned char, 256> kSymbolStates = BuildSymbolStates();

// The structure state a comment opened from range returns to; a state set
// from outside may name none.
TLineState CommentResume(TLineState range)
{
    const TLineState resume = range >> T::kStructureBits;
    return resume >= T::rsRuleBody && resume <= T::rsValue ? resume : T::kInitialState;
}

struct TStep {
    std::size_t End;
    int Kind;
};

// A comment body from pos; range is the comment's state and becomes the
// resumed one when the comment closes.
TStep CommentBody(std::string_view line, std::size_t pos, TLineState &range)
{
    const lex::TScanEnd end = lex::ScanBlockComment(line, pos, "*/");
    if (end.Stop == lex::TStop::Closed)
        range = CommentResume(range);
    return {end.End, T::tkComment};
}

// One token from pos. Every path through the lexer runs this: the kit's
// walk through ScanToken(), the editor's through ScanLine(), which keeps
// the position and the state in registers. Inlined into both, as a call
// per token would cost as much as the scan of most tokens.
[[gnu::always_inline]] inline TStep Step(std::string_view line, std::size_t pos, TLineState &range,
                                         const TPropertyTable &properties)
{
    const unsigned char c = lex::At(line, pos);
    const TLineState structure = range & T::kStructureMask;
    if (structure == T::rsComment && !lex::IsLineBreak(c))
        return CommentBody(line, pos, range);
    if (structure == T::rsSelector && !kSelectorEnd.Contains(c))
        return {SkipUntil(line, pos + 1, kSelectorEnd), T::tkSelector};
    switch (kRoutes[c]) {
    case rtLineBreak:
        // A line break inside the line is a space token; NUL or the end
        // stays put.
        if (c == '\n')
            return {pos + 1, T::tkSpace};
        if (c == '\r')
            return {pos + (lex::At(line, pos + 1) == '\n' ? 2 : 1), T::tkSpace};
        return {pos, T::tkNull};
    case rtBlank: return {lex::SkipWhile(line, pos + 1, kSpaceRun), T::tkSpace};
    case rtWord: {
        if (structure == T::rsValue) {
            range = T::rsRuleBody;
            return {lex::SkipToAny(line, pos + 1, kValueEnd), T::tkValue};
        }
        // Only a whole listed name is a property: "color_x" and "color" with
        // letters of another script after it are not.
        const std::size_t end = lex::SkipToBlankOrAny(line, pos + 1, kBodyWordEnd);
        return {end, properties.Find({line.substr(pos, end - pos), line.size() - pos}, T::tkUndefProperty)};
    }
    case rtQuote: return {lex::ScanQuoted(line, pos, '"', lex::TEscape::None).End, T::tkString};
    case rtColor: return {lex::SkipWhile(line, pos + 1, kHexDigits), T::tkColor};
    case rtNumber: return {lex::ScanNumberRun(line, pos + 1, kNumberChars, true), T::tkNumber};
    case rtSlash:
        if (lex::At(line, pos + 1) != '*')
            return {pos + 1, T::tkSymbol};
        range = T::CommentState(structure);
        return CommentBody(line, pos + 2, range);
    case rtSymbol: range = kSymbolStates[c]; return {pos + 1, T::tkSymbol};
    }
    return {pos + 1, T::tkUnknown};
}

} // namespace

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
    for (int kind = 0; kind < kKindCount; ++kind)
        fKindIndex[std::size_t(kind)] = AttributeIndex(KindAttribute(kind));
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

void TCssHighlighter::ScanToken()
{
    const TStep step = Step(LineView(), fRun, fRange, *fProperties);
    fTokenKind = step.Kind;
    fRun = step.End;
}

void TCssHighlighter::ScanLine(std::string_view text, TLineIndex index, TLineTokens &tokens)
{
    BeginLine(text, index);
    const std::string_view line = LineView();
    const TPropertyTable &properties = *fProperties;
    TLineState range = fRange;
    std::size_t pos = 0;
    std::size_t count = 0;
    // Every token but the line end covers a byte; a stall must not hang
    // the editor.
    const std::size_t most = text.size();
    TLineToken *out = tokens.Room(0);
    std::size_t room = tokens.capacity();
    for (;;) {
        const TStep step = Step(line, pos, range, properties);
        if (step.Kind == tkNull || count > most)
            break;
        if (count == room) {
            out = tokens.Room(count);
            room = tokens.capacity();
        }
        out[count++] = {pos, step.End - pos, fKindIndex[std::size_t(step.Kind)]};
        pos = step.End;
    }
    tokens.SetSize(count);
    fRange = range;
    fTokenPos = fRun = pos;
    fTokenKind = tkNull;
}

} // namespace tarvel

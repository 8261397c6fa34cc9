#pragma once
// What the web scanners share: the token kinds, the line-state layout, the
// effective options and the scan context of one line. Each sub-language's
// scanner takes the context and scans exactly one token from its position.
#include "highlight/CharSet.h"
#include "highlight/LineTokens.h"
#include "highlight/Scanners.h"
#include "highlight/NameTable.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tarvel::web {

// Values of TokenKind(), in the order the attributes are bound to them.
enum TWebKind : int {
    // Markup.
    tkMlWhitespace, tkMlText, tkMlEscape, tkMlComment, tkMlSymbol, tkMlTag, tkMlTagName,
    tkMlTagNameUndef, tkMlTagKey, tkMlTagKeyUndef, tkMlTagKeyValue, tkMlTagKeyValueQuoted, tkMlError,
    // CSS.
    tkCssWhitespace, tkCssSelector, tkCssSelectorUndef, tkCssSelectorClass, tkCssSelectorId, tkCssSpecial,
    tkCssComment, tkCssProp, tkCssPropUndef, tkCssVal, tkCssValUndef, tkCssValString, tkCssValNumber,
    tkCssSymbol, tkCssError,
    // ECMAScript.
    tkEsWhitespace, tkEsIdentifier, tkEsKey, tkEsString, tkEsComment, tkEsSymbol, tkEsNumber, tkEsError,
    // PHP.
    tkPhpWhitespace, tkPhpInlineText, tkPhpIdentifier, tkPhpKeyword, tkPhpFunction, tkPhpVariable,
    tkPhpConst, tkPhpString, tkPhpStringSpecial, tkPhpComment, tkPhpMethod, tkPhpDocComment,
    tkPhpDocCommentTag, tkPhpSymbol, tkPhpNumber, tkPhpError,
    tkNull,
    kWebKindCount
};

// Sub-language of the scan position, bits 29 to 31 of the line state.
enum TWebLang : std::uint32_t {
    wlMarkup = 0, wlCss = 1, wlEs = 2, wlPhpInMarkup = 3, wlPhpInCss = 4, wlPhpInEs = 5,
};

// Which sub-language a token kind belongs to (PHP's in-host forms count as PHP).
enum TWebFamily : int { wfMarkup, wfCss, wfEs, wfPhp };
constexpr TWebFamily FamilyOf(int kind)
{
    return kind <= tkMlError ? wfMarkup : kind <= tkCssError ? wfCss : kind <= tkEsError ? wfEs : wfPhp;
}

// Line state: sub-language, then PHP's own field, then the host's (markup,
// CSS or ES), which PHP leaves alone so the host resumes after "?>".
constexpr unsigned kLangShift = 29;
constexpr unsigned kPhpShift = 17;
constexpr std::uint32_t kPhpMask = 0xFFF;
constexpr std::uint32_t kHostMask = 0x1FFFF;

constexpr std::uint32_t LangOf(std::uint32_t state) { return state >> kLangShift; }
constexpr std::uint32_t HostOf(std::uint32_t state) { return state & kHostMask; }
constexpr std::uint32_t PhpOf(std::uint32_t state) { return (state >> kPhpShift) & kPhpMask; }
constexpr std::uint32_t MakeState(std::uint32_t lang, std::uint32_t php, std::uint32_t host)
{
    return lang << kLangShift | (php & kPhpMask) << kPhpShift | (host & kHostMask);
}

// Markup's host field.
namespace ml {
constexpr std::uint32_t kTagMask = 0x7F;         // tag number, 0 for none or unknown
constexpr unsigned kScanShift = 7;               // scanner state, 4 bits
constexpr std::uint32_t kEndTag = 1u << 11;      // the tag is an end tag
constexpr std::uint32_t kHasLanguage = 1u << 12; // a script tag with a language attribute
constexpr std::uint32_t kLanguagePhp = 1u << 13; // ... whose quoted value is PHP
constexpr std::uint32_t kLanguageValue = 1u << 14; // the value to come is the language's
constexpr std::uint32_t kXmlTag = 1u << 15;      // opened with "<?" as an XML declaration
enum TScan : std::uint32_t {
    msText, msComment, msCommentDashes, msTagName, msTag, msAfterKey, msValue, msValueDouble,
    msValueSingle, msDoctype, msCData, kScanCount
};
constexpr std::uint32_t ScanOf(std::uint32_t host) { return (host >> kScanShift) & 0xF; }
constexpr std::uint32_t WithScan(std::uint32_t host, std::uint32_t scan)
{
    return (host & ~(0xFu << kScanShift)) | scan << kScanShift;
}
} // namespace ml

// CSS's host field.
namespace css {
enum TScan : std::uint32_t { csSelector, csProperty, csValue, csAtRule, csAtBlock, kScanCount };
constexpr std::uint32_t kScanMask = 0x7;
constexpr std::uint32_t kComment = 1u << 3;
constexpr std::uint32_t kStringDouble = 1u << 4;
constexpr std::uint32_t kStringSingle = 1u << 5;
constexpr std::uint32_t kInMedia = 1u << 6; // inside the braces of @media
} // namespace css

// ECMAScript's host field.
namespace es {
enum TScan : std::uint32_t { esNormal, esComment, esStringDouble, esStringSingle, esLineComment, kScanCount };
} // namespace es

// PHP's field.
namespace php {
enum TScan : std::uint32_t {
    psNormal, psComment, psDocComment, psStringDouble, psStringSingle, psHeredoc, psOpenTag, kScanCount
};
constexpr std::uint32_t kScanMask = 0xF;
constexpr unsigned kLabelShift = 4; // heredoc label: list position + 1, or a hash above them
} // namespace php

enum THtmlVersion : int {
    shvHtml401Strict, shvHtml401Transitional, shvHtml401Frameset,
    shvXHtml10Strict, shvXHtml10Transitional, shvXHtml10Frameset,
};
enum TWmlVersion : int { swvWml11, swvWml12, swvWml13 };
enum TCssVersion : int { scvCss1, scvCss21 };
enum TPhpVersion : int { spvPhp4, spvPhp5 };

constexpr bool IsXhtml(THtmlVersion v) { return v >= shvXHtml10Strict; }

// The options a scan runs under, derived from a highlighter's and its
// engine's.
struct TWebScanOptions {
    THtmlVersion Html = shvXHtml10Transitional;
    TCssVersion Css = scvCss21;
    TPhpVersion Php = spvPhp5;
    bool PhpShortOpenTag = true;
    bool PhpAspTags = true;
    bool CssEmbedded = true;
    bool PhpEmbedded = true;
    bool EsEmbedded = true;
};

class TWebTables;

// One line's scan: the line read in place, the token being scanned and the
// line state it leaves.
struct TWebScan {
    const char *Line = "";
    std::size_t Len = 0;
    std::size_t Run = 0;
    std::size_t TokenPos = 0;
    int Kind = tkNull;
    std::uint32_t State = 0;
    bool AfterArrow = false;   // the last PHP token was "->"
    bool RulesetSpace = false; // CSS white space inside a rule's braces
    TWebScanOptions Options;
    bool Xhtml = true;
    const TWebTables *Tables = nullptr;

    // A NUL inside the line reads as a space; past the end reads 0.
    unsigned char At(std::size_t pos) const
    {
        if (pos >= Len)
            return 0;
        const unsigned char c = static_cast<unsigned char>(Line[pos]);
        return c ? c : ' ';
    }
    std::string_view View(std::size_t from, std::size_t to) const { return {Line + from, to - from}; }
    // The same bytes as a name for the tables, which may read on to the
    // line's end.
    TWebName Name(std::size_t from, std::size_t to) const { return {View(from, to), Len - from}; }
    // Bytes of the character at pos: a whole UTF-8 sequence, or one byte.
    std::size_t CharLength(std::size_t pos) const;
    // First position from pos whose byte is not in set. Every set that
    // holds the space holds NUL as well, so NUL needs no translation here.
    template <class Set>
    std::size_t Skip(std::size_t pos, const Set &set) const
    {
        while (pos < Len && set.Contains(static_cast<unsigned char>(Line[pos])))
            ++pos;
        return pos;
    }
    void Token(int kind, std::size_t end)
    {
        Kind = kind;
        Run = end;
    }
    // One character as a token: a whole UTF-8 sequence, or one byte.
    void OneChar(int kind) { Token(kind, Run + (Run < Len ? CharLength(Run) : 1)); }
    std::uint32_t Host() const { return HostOf(State); }
    void SetHost(std::uint32_t host) { State = (State & ~kHostMask) | (host & kHostMask); }
    std::uint32_t Php() const { return PhpOf(State); }
    void SetPhp(std::uint32_t value) { State = (State & ~(kPhpMask << kPhpShift)) | (value & kPhpMask) << kPhpShift; }
    std::uint32_t Lang() const { return LangOf(State); }
    void SetLang(std::uint32_t lang) { State = (State & ~(7u << kLangShift)) | lang << kLangShift; }
};

// Character classes.
inline constexpr TCharSet kWebBlanks = TCharSet::Range(0, 32);
inline constexpr TCharTable kBlankTable{kWebBlanks};
inline constexpr TCharSet kHighBytes = TCharSet::Range(0x80, 0xFF);
inline constexpr TCharSet kAsciiLetters = TCharSet::FromPattern("A-Za-z");
inline constexpr TCharSet kDigits = TCharSet::FromPattern("0-9");
inline constexpr TCharSet kHexDigits = TCharSet::FromPattern("0-9A-Fa-f");
inline constexpr TCharTable kDigitTable{kDigits};
inline constexpr TCharTable kHexTable{kHexDigits};

inline constexpr unsigned char kMarkupTextStopBytes[] = {'&', '<', '>'};
inline constexpr TCharTable kMarkupTextStop{kWebBlanks | TCharSet::FromPattern("&<>")};

// Markup scan states in which a run of blanks is a whitespace token that
// leaves the state alone.
inline constexpr std::uint32_t kBlankKeepsScan = 1u << ml::msText | 1u << ml::msTag | 1u << ml::msAfterKey
    | 1u << ml::msValue | 1u << ml::msDoctype;

// In markup, before the end of the line: a word of text, or a run of blanks
// in text or between a tag's parts, the bulk of a page; false (and nothing
// scanned) for anything else.
inline bool ScanMarkupWordOrBlank(TWebScan &s)
{
    const unsigned char c = s.At(s.Run);
    const std::uint32_t host = s.Host();
    if (c <= ' ') {
        if (!(kBlankKeepsScan >> ml::ScanOf(host) & 1))
            return false;
        s.Token(tkMlWhitespace, s.Skip(s.Run + 1, kBlankTable));
        return true;
    }
    if (host != 0 || kMarkupTextStop.Contains(c))
        return false;
    s.Token(tkMlText, lex::SkipToBlankOrAny(s.View(0, s.Len), s.Run + 1, kMarkupTextStopBytes));
    return true;
}

// Where a whole line's tokens go: the line's array, and the attribute
// index of each kind.
struct TWebSink {
    TLineTokens &Tokens;
    const int *KindIndex;
    int RulesetIndex; // of CSS white space inside a rule's braces
    TLineToken *Out = Tokens.Room(0);
    std::size_t Room = Tokens.capacity();
    std::size_t Count = 0;

    void Add(const TWebScan &s)
    {
        if (Count == Room) {
            Out = Tokens.Room(Count);
            Room = Tokens.capacity();
        }
        const int index = s.Kind == tkCssWhitespace && s.RulesetSpace ? RulesetIndex : KindIndex[s.Kind];
        Out[Count++] = {s.TokenPos, s.Run - s.TokenPos, index};
    }
};

// Scans tokens with Scan into sink until the line ends, the sub-language
// changes or a scan leaves its token empty; false for the last, the empty
// token still to settle. After each token, Follow (when given) may add the
// tokens it can tell at once. Each sub-language runs this in its own file,
// so that its scanner is inlined and a token costs no call.
template <void (*Scan)(TWebScan &), void (*Follow)(TWebScan &, TWebSink &) = nullptr>
inline bool ScanRun(TWebScan &s, TWebSink &sink)
{
    const std::uint32_t lang = s.Lang();
    do {
        s.TokenPos = s.Run;
        s.RulesetSpace = false;
        Scan(s);
        if (s.Run <= s.TokenPos)
            return false;
        sink.Add(s);
        if constexpr (Follow != nullptr)
            Follow(s, sink);
    } while (s.Run < s.Len && s.Lang() == lang);
    return true;
}

// The scanners, one token each.
void ScanMarkup(TWebScan &s);
// Markup's tags, references, comments and sections: what ScanMarkupWordOrBlank
// leaves.
void ScanMarkupConstruct(TWebScan &s);
void ScanCss(TWebScan &s);
void ScanEs(TWebScan &s);
void ScanPhp(TWebScan &s);
// ScanRun of each sub-language, from the scan position before the line's end.
bool ScanMarkupRun(TWebScan &s, TWebSink &sink);
bool ScanCssRun(TWebScan &s, TWebSink &sink);
bool ScanEsRun(TWebScan &s, TWebSink &sink);
bool ScanPhpRun(TWebScan &s, TWebSink &sink);

// Whether text stands at pos; with anyCase, ASCII letters match in either case.
bool MatchAt(const TWebScan &s, std::size_t pos, std::string_view text, bool anyCase);
// Length of a PHP opening tag at pos ("<?" or "<%"), 0 when none opens there.
std::size_t PhpOpenAt(const TWebScan &s, std::size_t pos);
// Scans the opening tag at the scan position and enters PHP over the host.
void EnterPhp(TWebScan &s);
// "</" and the element's name (case by the markup version) and a byte that
// cannot continue a name.
bool EndTagAt(const TWebScan &s, std::size_t pos, std::string_view element);
// Leaves an embedded language for markup text, the end tag still to scan.
void ReturnToMarkup(TWebScan &s);
// A PHP opening tag or the end tag of the enclosing element at pos: either
// interrupts whatever construct of an embedded language is open.
bool InterruptionAt(const TWebScan &s, std::size_t pos, std::string_view element);
// At the start of an embedded language's token: scans the PHP opening tag or
// the element's end tag standing there and returns true, else false.
bool ScanInterruption(TWebScan &s, std::string_view element);
// Where a quoted string of an embedded language stopped.
enum class TStringStop { Closed, LineEnd, Interrupted };
struct TStringEnd {
    std::size_t End;
    TStringStop Stop;
};
// The body of a string from pos to its closing quote (included), the line's
// end, or an interruption (see InterruptionAt); a backslash takes the next
// character with it.
TStringEnd ScanEmbeddedString(const TWebScan &s, std::size_t pos, unsigned char quote, std::string_view element);
// A number as the script languages write them: its end, and whether it is
// well formed.
std::size_t ScanScriptNumber(const TWebScan &s, std::size_t pos, bool &wellFormed);
// An operator of one to four characters from pos, the longest that fits.
// Inline: operators are a good part of a script's tokens.
inline std::size_t ScanScriptOperator(const TWebScan &s, std::size_t pos)
{
    const unsigned char c = s.At(pos);
    const unsigned char next = s.At(pos + 1);
    const auto withAssign = [&](std::size_t end) { return s.At(end) == '=' ? end + 1 : end; };
    switch (c) {
    case '>': // > >= >> >>= >>> >>>=
        if (next != '>')
            return withAssign(pos + 1);
        return withAssign(s.At(pos + 2) == '>' ? pos + 3 : pos + 2);
    case '<': // < <= << <<=
        return withAssign(next == '<' ? pos + 2 : pos + 1);
    case '=':
    case '!': // = == === ! != !==
        return next == '=' ? withAssign(pos + 2) : pos + 1;
    case '&':
    case '|':
    case '+':
    case '-': // && &= || |= ++ += -- -=
        return next == c || next == '=' ? pos + 2 : pos + 1;
    case '*':
    case '/':
    case '%':
    case '^': return withAssign(pos + 1);
    default: return pos + 1;
    }
}

} // namespace tarvel::web

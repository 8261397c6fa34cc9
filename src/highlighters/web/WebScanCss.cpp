// CSS inside style elements: selectors, at-rules, rule bodies with
// properties and values, strings, comments and the markup comment brackets.
#include "highlighters/web/WebScan.h"
#include "highlighters/web/WebTables.h"

namespace tarvel::web {
namespace {

using namespace css;

// Bytes that may start a CSS name; high bytes count so UTF-8 names are accepted.
constexpr TCharTable kNameStart{TCharSet::FromPattern("A-Za-z_") | kHighBytes};
constexpr TCharTable kNameChars{TCharSet::FromPattern("0-9A-Za-z_-") | kHighBytes};
// Units after a number, including "%", as in "12px" or "50%".
constexpr TCharTable kUnitChars{TCharSet::FromPattern("A-Za-z%")};

bool NameStartAt(const TWebScan &s, std::size_t pos)
{
    const unsigned char c = s.At(pos);
    // A leading "-" counts only before a name start: "-moz" is a name, "-5" and "--" are not.
    return kNameStart.Contains(c) || (c == '-' && kNameStart.Contains(s.At(pos + 1)));
}

// The word from pos to end is word, in any case.
bool WordIs(const TWebScan &s, std::size_t pos, std::size_t end, std::string_view word)
{
    // The length test first, so "mediax" does not match "media".
    return end - pos == word.size() && MatchAt(s, pos, word, true);
}

bool InterruptAt(const TWebScan &s, std::size_t pos)
{
    // CSS is interrupted by "</style" as well as by a PHP opening tag.
    return InterruptionAt(s, pos, "style");
}

void CommentBody(TWebScan &s, std::uint32_t host, std::size_t pos)
{
    for (;; ++pos) {
        const unsigned char c = s.At(pos);
        if (!c || (c == '<' && InterruptAt(s, pos))) {
            s.SetHost(host | kComment);
            return s.Token(tkCssComment, pos);
        }
        if (c == '*' && s.At(pos + 1) == '/') {
            s.SetHost(host & ~kComment);
            return s.Token(tkCssComment, pos + 2);
        }
    }
}

// A string closes on its line; only an interruption keeps it open.
void StringBody(TWebScan &s, std::uint32_t host, unsigned char quote, std::size_t pos)
{
    // Both string flags are cleared first; only an interruption sets one again, so the rest of the
    // string is scanned when CSS resumes.
    host &= ~(kStringDouble | kStringSingle);
    const TStringEnd end = ScanEmbeddedString(s, pos, quote, "style");
    if (end.Stop == TStringStop::Interrupted)
        host |= quote == '"' ? kStringDouble : kStringSingle;
    s.SetHost(host);
    s.Token(tkCssValString, end.End);
}

void Selector(TWebScan &s, std::uint32_t host)
{
    const std::size_t pos = s.Run;
    const unsigned char c = s.At(pos);
    if (NameStartAt(s, pos)) {
        const std::size_t end = s.Skip(pos + 1, kNameChars);
        // Element selectors are looked up with the XHTML case rule and counted defined only for
        // the chosen HTML version.
        const int tag = s.Tables->FindTag(s.Name(pos, end), s.Xhtml);
        return s.Token(s.Tables->TagDefined(tag, s.Options.Html) ? tkCssSelector : tkCssSelectorUndef, end);
    }
    switch (c) {
    case '*': return s.Token(tkCssSelector, pos + 1);
    case '.':
    case '#':
        if (!NameStartAt(s, pos + 1))
            return s.OneChar(tkCssError);
        // ".a" is a class, "#x" an id; ".5" or "#" alone is a one-character error.
        return s.Token(c == '.' ? tkCssSelectorClass : tkCssSelectorId, s.Skip(pos + 2, kNameChars));
    case ':': {
        // "::before" is scanned like ":hover".
        const std::size_t name = s.At(pos + 1) == ':' ? pos + 2 : pos + 1;
        if (!NameStartAt(s, name))
            return s.OneChar(tkCssError);
        return s.Token(tkCssSpecial, s.Skip(name + 1, kNameChars));
    }
    case '@': {
        if (!NameStartAt(s, pos + 1))
            return s.OneChar(tkCssError);
        const std::size_t end = s.Skip(pos + 2, kNameChars);
        // "@media" enters csAtBlock, whose "{" opens nested selectors; any other at-rule enters
        // csAtRule, whose "{" opens properties.
        s.SetHost((host & ~kScanMask) | (WordIs(s, pos + 1, end, "media") ? csAtBlock : csAtRule));
        return s.Token(tkCssSpecial, end);
    }
    case '[': {
        std::size_t p = pos + 1;
        // An attribute selector runs to "]", the line's end or an interruption; unclosed, the
        // token stops there without the bracket.
        while (s.At(p) && s.At(p) != ']' && !InterruptAt(s, p))
            ++p;
        return s.Token(tkCssSpecial, s.At(p) == ']' ? p + 1 : p);
    }
    case '{':
        s.SetHost((host & ~kScanMask) | csProperty);
        return s.Token(tkCssSymbol, pos + 1);
    case '}':
        // In selector state a "}" is valid only as the end of a media block; kInMedia is one bit,
        // so one "}" ends it.
        if (!(host & kInMedia))
            return s.OneChar(tkCssError);
        s.SetHost(host & ~kInMedia);
        return s.Token(tkCssSymbol, pos + 1);
    case ',':
    case '>':
    case '+':
    case '~': return s.Token(tkCssSymbol, pos + 1);
    case '"':
    case '\'': return StringBody(s, host, c, pos + 1);
    default: return s.OneChar(tkCssError);
    }
}

void Property(TWebScan &s, std::uint32_t host)
{
    const std::size_t pos = s.Run;
    const unsigned char c = s.At(pos);
    if (NameStartAt(s, pos)) {
        const std::size_t end = s.Skip(pos + 1, kNameChars);
        // Property names are checked for the chosen CSS version.
        return s.Token(s.Tables->CssProperty(s.Name(pos, end), s.Options.Css) ? tkCssProp : tkCssPropUndef, end);
    }
    switch (c) {
    case ':': s.SetHost((host & ~kScanMask) | csValue); return s.Token(tkCssSymbol, pos + 1);
    case ';': return s.Token(tkCssSymbol, pos + 1);
    // The rule ends and selectors resume; kInMedia is left as it was, so a media block stays open.
    case '}': s.SetHost((host & ~kScanMask) | csSelector); return s.Token(tkCssSymbol, pos + 1);
    default: return s.OneChar(tkCssError);
    }
}

// Values, and the preludes of at-rules, which are written alike.
void Value(TWebScan &s, std::uint32_t host, std::uint32_t scan)
{
    const std::size_t pos = s.Run;
    const unsigned char c = s.At(pos);
    // True for csAtRule and csAtBlock, whose preludes share this scanner.
    const bool prelude = scan != csValue;
    // A number starts with a digit, or with ".", "-" or "+" before a digit ("-3", "+.5"); "-a"
    // falls through to names.
    const bool number = (c >= '0' && c <= '9') || (c == '.' && kDigitTable.Contains(s.At(pos + 1)))
        || ((c == '-' || c == '+') && (kDigitTable.Contains(s.At(pos + 1))
                                       || (s.At(pos + 1) == '.' && kDigitTable.Contains(s.At(pos + 2)))));
    if (number) {
        std::size_t p = s.Skip(c == '-' || c == '+' ? pos + 1 : pos, kDigitTable);
        if (s.At(p) == '.' && kDigitTable.Contains(s.At(p + 1)))
            p = s.Skip(p + 1, kDigitTable);
        return s.Token(tkCssValNumber, s.Skip(p, kUnitChars));
    }
    if (NameStartAt(s, pos)) {
        const std::size_t end = s.Skip(pos + 1, kNameChars);
        // "url(" takes everything up to ")" as one string token, unquoted; unclosed, it stops at
        // the line's end or an interruption.
        if (s.At(end) == '(' && WordIs(s, pos, end, "url")) {
            std::size_t p = end + 1;
            while (s.At(p) && s.At(p) != ')' && !InterruptAt(s, p))
                ++p;
            return s.Token(tkCssValString, s.At(p) == ')' ? p + 1 : p);
        }
        return s.Token(s.Tables->CssValue(s.Name(pos, end), s.Options.Css) ? tkCssVal : tkCssValUndef, end);
    }
    switch (c) {
    case '#': {
        const std::size_t hex = s.Skip(pos + 1, kHexTable);
        const std::size_t end = s.Skip(hex, kNameChars);
        // A colour has three or six hex digits with no name byte after them ("#fff", "#a0b1c2");
        // "#ffff" or "#fffg" is an error, and max keeps a lone "#" one byte long.
        const bool colour = end == hex && (hex - pos == 4 || hex - pos == 7);
        return s.Token(colour ? tkCssValNumber : tkCssError, std::max(end, pos + 1));
    }
    case '"':
    case '\'': return StringBody(s, host, c, pos + 1);
    case '!': {
        // Blanks may stand between "!" and "important".
        const std::size_t word = s.Skip(pos + 1, kBlankTable);
        const std::size_t end = s.Skip(word, kNameChars);
        if (WordIs(s, word, end, "important"))
            return s.Token(tkCssSpecial, end);
        return s.OneChar(tkCssError);
    }
    case ';':
        // ";" ends an at-rule without a block, such as an import, back to selectors, or ends a
        // declaration back to properties.
        s.SetHost((host & ~kScanMask) | (prelude ? csSelector : csProperty));
        return s.Token(tkCssSymbol, pos + 1);
    case '{':
        if (!prelude)
            return s.OneChar(tkCssError);
        // The brace of "@media" opens selectors inside the block; that of any other at-rule opens
        // properties.
        s.SetHost(scan == csAtBlock ? (host & ~kScanMask) | csSelector | kInMedia : (host & ~kScanMask) | csProperty);
        return s.Token(tkCssSymbol, pos + 1);
    case '}':
        if (prelude)
            return s.OneChar(tkCssError);
        s.SetHost((host & ~kScanMask) | csSelector);
        return s.Token(tkCssSymbol, pos + 1);
    case ',':
    case '/':
    case '(':
    case ')':
    case ':':
    case '=': return s.Token(tkCssSymbol, pos + 1);
    default: return s.OneChar(tkCssError);
    }
}

// Inlined into the scanners below.
[[gnu::always_inline]] inline void CssToken(TWebScan &s)
{
    const std::size_t pos = s.Run;
    const unsigned char c = s.At(pos);
    // Interruptions come first, so PHP or "</style" cuts any open comment or string.
    if (c == '<' && ScanInterruption(s, "style"))
        return;
    std::uint32_t host = s.Host();
    std::uint32_t scan = host & kScanMask;
    // Three bits allow values past csAtBlock; those are read as csSelector.
    if (scan >= kScanCount) {
        host &= ~kScanMask;
        scan = csSelector;
    }
    // A comment or string left open earlier resumes at the scan position itself, not after an
    // opener.
    if (host & kComment)
        return CommentBody(s, host, pos);
    if (host & kStringDouble)
        return StringBody(s, host, '"', pos);
    if (host & kStringSingle)
        return StringBody(s, host, '\'', pos);
    if (c <= ' ') {
        // Marks white space inside a rule's braces so the sink gives it the ruleset attribute.
        s.RulesetSpace = scan == csProperty || scan == csValue;
        return s.Token(tkCssWhitespace, s.Skip(pos + 1, kBlankTable));
    }
    if (c == '/' && s.At(pos + 1) == '*')
        return CommentBody(s, host, pos + 2);
    // "<!--" and "-->" are markup comment tokens and leave the CSS state as it is.
    if (c == '<' && s.At(pos + 1) == '!' && s.At(pos + 2) == '-' && s.At(pos + 3) == '-')
        return s.Token(tkMlComment, pos + 4);
    if (c == '-' && s.At(pos + 1) == '-' && s.At(pos + 2) == '>')
        return s.Token(tkMlComment, pos + 3);
    switch (scan) {
    case csSelector: return Selector(s, host);
    case csProperty: return Property(s, host);
    // The default covers csValue and both at-rule states, which Value tells apart.
    default: return Value(s, host, scan);
    }
}

} // namespace

void ScanCss(TWebScan &s)
{
    // The one-token entry; the run below inlines the same scanner.
    CssToken(s);
}

bool ScanCssRun(TWebScan &s, TWebSink &sink)
{
    // No Follow step: CSS tokens are added one per scan.
    return ScanRun<&CssToken>(s, sink);
}

} // namespace tarvel::web

// PHP wherever an opening tag stands: words looked up in the PHP tables,
// variables, methods, strings with their special parts, heredocs, comments
// and documentation comments, numbers and operators.
#include "highlighters/web/WebScan.h"
#include "highlighters/web/WebTables.h"

namespace tarvel::web {
namespace {

using namespace php;

constexpr TCharTable kNameStart{TCharSet::FromPattern("A-Za-z_") | kHighBytes};
constexpr TCharTable kNameChars{TCharSet::FromPattern("0-9A-Za-z_") | kHighBytes};
constexpr TCharTable kOperators{TCharSet::FromPattern("!%&()*+,-./:;<=>?@[]^{|}~`\\")};
constexpr TCharTable kOctalDigits{TCharSet::FromPattern("0-7")};
// Bytes skipped between "<<<" and the heredoc label: space, tab and the NUL byte.
constexpr TCharTable kLabelBlanks{TCharSet::FromPattern(std::string_view(" \t\0", 3))};
constexpr std::uint32_t kListedLabels = 18; // label ids above this are hashes

// The scan state sits in the low bits and the heredoc label id above kLabelShift.
constexpr std::uint32_t Pack(std::uint32_t scan, std::uint32_t label = 0) { return scan | label << kLabelShift; }

// PHP opened by <script language="php"> ends only at </script>.
bool InScriptElement(const TWebScan &s)
{
    // This holds exactly when EndOfTag entered PHP for a script element whose language value was
    // "php".
    const std::uint32_t host = s.Host();
    return s.Lang() == wlPhpInMarkup && ml::ScanOf(host) == ml::msText && (host & ml::kLanguagePhp)
        && int(host & ml::kTagMask) == s.Tables->ScriptTag();
}

bool CloseSlowAt(const TWebScan &s, std::size_t pos)
{
    const unsigned char c = s.At(pos);
    // Inside such an element only "</script" closes PHP. Elsewhere "?>" closes it, and "%>" does
    // too when ASP tags are on.
    if (InScriptElement(s))
        return c == '<' && EndTagAt(s, pos, "script");
    return (c == '?' || (c == '%' && s.Options.PhpAspTags)) && s.At(pos + 1) == '>';
}

// Only these bytes can close PHP; asked for every token and every byte of
// a line comment, the rest needs no call.
inline bool CloseAt(const TWebScan &s, std::size_t pos)
{
    const unsigned char c = s.At(pos);
    return (c == '?' || c == '%' || c == '<') && CloseSlowAt(s, pos);
}

void Leave(TWebScan &s)
{
    // The "</script" token is scanned as markup within this same call.
    if (InScriptElement(s)) {
        ReturnToMarkup(s);
        return ScanMarkup(s);
    }
    // Elsewhere, the two-byte closing sequence is a markup tag token. The PHP state is cleared and
    // the language goes back to CSS, ES or markup, whichever held the opening.
    s.Token(tkMlTag, s.Run + 2);
    s.SetPhp(0);
    const std::uint32_t lang = s.Lang();
    s.SetLang(lang == wlPhpInCss ? wlCss : lang == wlPhpInEs ? wlEs : wlMarkup);
}

// Heredoc labels: the engine's list by position, any other by a hash of its
// bytes kept clear of the positions.
std::uint32_t LabelId(const TWebScan &s, std::string_view label)
{
    // A listed label at index 0 gets id 1. Any other label gets a hash reduced modulo 237 plus 19,
    // giving ids from 19 to 255.
    const int listed = s.Tables->HeredocLabel(label);
    if (listed >= 0)
        return std::uint32_t(listed) + 1;
    std::uint32_t h = 0;
    for (char c : label)
        h = h * 31 + static_cast<unsigned char>(c);
    return kListedLabels + 1 + h % (255 - kListedLabels);
}

// Length of the special part of a double-quoted string at pos, 0 for none:
// an escape sequence or an embedded variable.
std::size_t SpecialAt(const TWebScan &s, std::size_t pos, bool heredoc)
{
    const unsigned char c = s.At(pos);
    // "\x4" gives 3 and "\x41" gives 4. Octal escapes take one to three digits, so "\101" gives 4.
    // An escaped double quote counts only outside heredocs, and an unknown escape gives 0.
    if (c == '\\') {
        const unsigned char e = s.At(pos + 1);
        if (e == 'x' && kHexTable.Contains(s.At(pos + 2)))
            return kHexTable.Contains(s.At(pos + 3)) ? 4 : 3;
        if (kOctalDigits.Contains(e)) {
            std::size_t n = 2;
            while (n < 4 && kOctalDigits.Contains(s.At(pos + n)))
                ++n;
            return n;
        }
        if (e == 'n' || e == 't' || e == 'r' || e == 'v' || e == 'f' || e == '\\' || e == '$'
            || (e == '"' && !heredoc))
            return 2;
        return 0;
    }
    // "$name", "$a->b" and "$a[...]" are recognised. The brackets count only when ']' comes before
    // a '"' or the line end, so "$a[1]" gives 5.
    if (c == '$' && kNameStart.Contains(s.At(pos + 1))) {
        std::size_t p = s.Skip(pos + 2, kNameChars);
        if (s.At(p) == '-' && s.At(p + 1) == '>' && kNameStart.Contains(s.At(p + 2)))
            p = s.Skip(p + 3, kNameChars);
        else if (s.At(p) == '[') {
            std::size_t q = p + 1;
            while (s.At(q) && s.At(q) != ']' && s.At(q) != '"')
                ++q;
            if (s.At(q) == ']')
                p = q + 1;
        }
        return p - pos;
    }
    // "{$...}" runs to its '}', or to the line end when it stays open.
    if (c == '{' && s.At(pos + 1) == '$') {
        std::size_t p = pos + 2;
        while (s.At(p) && s.At(p) != '}')
            ++p;
        return (s.At(p) ? p + 1 : p) - pos;
    }
    return 0;
}

// A double-quoted string or heredoc body from pos (its opening quote when
// opener is set): one plain run or one special part per token.
void InterpolatedBody(TWebScan &s, std::size_t pos, std::uint32_t open, bool opener = false)
{
    const bool heredoc = (open & kScanMask) == psHeredoc;
    // A special part is a token of its own. When one begins at pos it is emitted alone, and a
    // plain run stops just before the next one.
    if (!opener) {
        if (const std::size_t special = SpecialAt(s, pos, heredoc)) {
            s.SetPhp(open);
            return s.Token(tkPhpStringSpecial, pos + special);
        }
    }
    for (std::size_t p = opener ? pos + 1 : pos;; ++p) {
        const unsigned char c = s.At(p);
        // At the line end the open state is kept, so PHP strings and heredocs go on to the next
        // line.
        if (!c || (p > pos && SpecialAt(s, p, heredoc))) {
            s.SetPhp(open);
            return s.Token(tkPhpString, p);
        }
        // Only a double-quoted string closes at '"'. A heredoc ends solely through HeredocEnd.
        if (c == '"' && !heredoc) {
            s.SetPhp(Pack(psNormal));
            return s.Token(tkPhpString, p + 1);
        }
    }
}

void SingleQuotedBody(TWebScan &s, std::size_t pos)
{
    for (;;) {
        const unsigned char c = s.At(pos);
        if (!c) {
            s.SetPhp(Pack(psStringSingle));
            return s.Token(tkPhpString, pos);
        }
        if (c == '\'') {
            s.SetPhp(Pack(psNormal));
            return s.Token(tkPhpString, pos + 1);
        }
        // A backslash takes the next character whole (by CharLength), so "\'" does not close the
        // string.
        pos += c == '\\' && s.At(pos + 1) ? 1 + s.CharLength(pos + 1) : 1;
    }
}

void BlockCommentBody(TWebScan &s, std::size_t pos, bool doc)
{
    const int kind = doc ? tkPhpDocComment : tkPhpComment;
    // A tag such as "@param", or "{@link}" with its braces when it closes, becomes a
    // tkPhpDocCommentTag token once DocTag confirms the name.
    if (doc) {
        // A documentation tag, "@name" alone or in braces, is a token of its own.
        const bool brace = s.At(pos) == '{' && s.At(pos + 1) == '@';
        const std::size_t at = brace ? pos + 1 : pos;
        if (s.At(at) == '@' && kNameStart.Contains(s.At(at + 1))) {
            const std::size_t end = s.Skip(at + 2, kNameChars);
            if (s.Tables->DocTag(s.Name(at + 1, end))) {
                s.SetPhp(Pack(psDocComment));
                return s.Token(tkPhpDocCommentTag, brace && s.At(end) == '}' ? end + 1 : end);
            }
        }
    }
    for (std::size_t p = pos;; ++p) {
        const unsigned char c = s.At(p);
        if (!c) {
            s.SetPhp(Pack(doc ? psDocComment : psComment));
            return s.Token(kind, p);
        }
        if (c == '*' && s.At(p + 1) == '/') {
            s.SetPhp(Pack(psNormal));
            return s.Token(kind, p + 2);
        }
        // The comment text stops before a later doc tag, so the next call gives that tag its own
        // token.
        if (doc && p > pos && (c == '@' || c == '{')) {
            const std::size_t at = c == '{' ? p + 1 : p;
            if (s.At(at) == '@' && kNameStart.Contains(s.At(at + 1))
                && s.Tables->DocTag(s.Name(at + 1, s.Skip(at + 2, kNameChars)))) {
                s.SetPhp(Pack(psDocComment));
                return s.Token(kind, p);
            }
        }
    }
}

void LineComment(TWebScan &s, std::size_t pos)
{
    // The PHP state is left unchanged, so code after the comment, on the next line, is normal PHP.
    while (s.At(pos) && !CloseAt(s, pos))
        ++pos;
    s.Token(tkPhpComment, pos);
}

// At the start of a heredoc line: the label alone closes it.
bool HeredocEnd(TWebScan &s, std::uint32_t label)
{
    // Only a label at column 0 closes the heredoc, and its id must match the stored one. Bytes
    // after it, such as ";", are then scanned as normal code.
    if (s.Run != 0 || !kNameStart.Contains(s.At(0)))
        return false;
    const std::size_t end = s.Skip(1, kNameChars);
    if (LabelId(s, s.View(0, end)) != label)
        return false;
    s.SetPhp(Pack(psNormal));
    s.Token(tkPhpString, end);
    return true;
}

void Name(TWebScan &s, std::size_t pos)
{
    const std::size_t end = s.Skip(pos + 1, kNameChars);
    // After "->" every word is a method, whatever the tables say.
    if (s.AfterArrow)
        return s.Token(tkPhpMethod, end);
    const std::string_view name = s.View(pos, end);
    const int kind = s.Tables->PhpWord(s.Name(pos, end), s.Options.Php);
    if (kind >= 0)
        return s.Token(kind, end);
    // A word that PhpWord does not list is an identifier when it has a lowercase ASCII letter.
    // "Foo" is an identifier and "MAX_SIZE" a constant.
    for (char c : name)
        if (c >= 'a' && c <= 'z')
            return s.Token(tkPhpIdentifier, end);
    s.Token(tkPhpConst, end);
}

void Normal(TWebScan &s)
{
    const std::size_t pos = s.Run;
    const unsigned char c = s.At(pos);
    if (c <= ' ')
        return s.Token(tkPhpWhitespace, s.Skip(pos + 1, kBlankTable));
    if (kNameStart.Contains(c))
        return Name(s, pos);
    if (c == '$' && kNameStart.Contains(s.At(pos + 1)))
        return s.Token(tkPhpVariable, s.Skip(pos + 2, kNameChars));
    if (kDigitTable.Contains(c) || (c == '.' && kDigitTable.Contains(s.At(pos + 1)))) {
        bool wellFormed;
        const std::size_t end = ScanScriptNumber(s, pos, wellFormed);
        return s.Token(wellFormed ? tkPhpNumber : tkPhpError, end);
    }
    switch (c) {
    case '\'': return SingleQuotedBody(s, pos + 1);
    case '"': return InterpolatedBody(s, pos, Pack(psStringDouble), true);
    case '#': return LineComment(s, pos + 1);
    case '/':
        if (s.At(pos + 1) == '/')
            return LineComment(s, pos + 2);
        if (s.At(pos + 1) == '*') {
            const bool doc = s.At(pos + 2) == '*' && s.At(pos + 3) <= ' ';
            return BlockCommentBody(s, pos + (doc ? 3 : 2), doc);
        }
        break;
    case '<':
        if (s.At(pos + 1) == '<' && s.At(pos + 2) == '<') {
            // The token covers "<<<" and the label, and the label's id is stored in the state.
            // Without a label start, '<' falls through to the operator scan.
            const std::size_t label = s.Skip(pos + 3, kLabelBlanks);
            if (kNameStart.Contains(s.At(label))) {
                const std::size_t end = s.Skip(label + 1, kNameChars);
                s.SetPhp(Pack(psHeredoc, LabelId(s, s.View(label, end))));
                return s.Token(tkPhpString, end);
            }
        }
        break;
    case '-':
        if (s.At(pos + 1) == '>') {
            s.Token(tkPhpSymbol, pos + 2);
            // Setting AfterArrow after the token keeps PhpToken's restore from wiping it.
            s.AfterArrow = true;
            return;
        }
        break;
    default: break;
    }
    if (kOperators.Contains(c))
        return s.Token(tkPhpSymbol, ScanScriptOperator(s, pos));
    s.OneChar(tkPhpError);
}

// Inlined into the scanners below.
[[gnu::always_inline]] inline void PhpToken(TWebScan &s)
{
    // AfterArrow is cleared before the string and comment states resume; it is restored only for
    // Normal.
    const bool afterArrow = s.AfterArrow;
    s.AfterArrow = false;
    const std::size_t pos = s.Run;
    const std::uint32_t state = s.Php();
    std::uint32_t scan = state & kScanMask;
    if (scan >= kScanCount)
        scan = psNormal;
    switch (scan) {
    // Bodies of strings and comments are resumed before CloseAt, so "?>" inside them does not
    // leave PHP.
    case psComment: return BlockCommentBody(s, pos, false);
    case psDocComment: return BlockCommentBody(s, pos, true);
    case psStringDouble: return InterpolatedBody(s, pos, Pack(psStringDouble));
    case psStringSingle: return SingleQuotedBody(s, pos);
    case psHeredoc:
        if (HeredocEnd(s, state >> kLabelShift))
            return;
        return InterpolatedBody(s, pos, state);
    default: break;
    }
    if (CloseAt(s, pos))
        return Leave(s);
    // Only the first token after the opening is checked. "php" after "<?" and followed by a blank,
    // or "=" after "<?", is a keyword token.
    if (scan == psOpenTag) {
        s.SetPhp(Pack(psNormal));
        if (MatchAt(s, pos, "php", true) && s.At(pos + 3) <= ' ' && pos >= 2 && s.Line[pos - 1] == '?')
            return s.Token(tkPhpKeyword, pos + 3);
        if (s.At(pos) == '=' && pos >= 2 && s.Line[pos - 1] == '?')
            return s.Token(tkPhpKeyword, pos + 1);
    }
    s.AfterArrow = afterArrow;
    Normal(s);
    // AfterArrow survives only the "->" token itself, so the method name must follow it directly,
    // with no blank between.
    if (s.Kind != tkPhpSymbol || s.Run != pos + 2 || s.At(pos) != '-')
        s.AfterArrow = false;
}

} // namespace

void ScanPhp(TWebScan &s)
{
    PhpToken(s);
}

bool ScanPhpRun(TWebScan &s, TWebSink &sink)
{
    return ScanRun<&PhpToken>(s, sink);
}

} // namespace tarvel::web

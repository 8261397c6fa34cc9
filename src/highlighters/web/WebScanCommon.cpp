/*
 * Implements the helpers that the embedded-language scanners share: optional-case matching, UTF-8
 * character length, detection of PHP opening tags and of the enclosing element's end tag, the
 * switch into PHP or back to markup, quoted strings and script numbers. PhpOpenAt, EndTagAt and
 * InterruptionAt only read the scan. EnterPhp and ScanInterruption also set the token and the line
 * state. ScanEmbeddedString stops at the same interruptions that ScanInterruption acts on, so a
 * string's token never takes in the tag that leaves its language.
 */
#include "base/Utf8.h"
#include "highlighters/web/WebScan.h"
#include "highlighters/web/WebTables.h"

namespace tarvel::web {
namespace {

// Bytes that may continue an element name; high bytes count, so a UTF-8 name runs on as one name.
constexpr TCharTable kNameChars{TCharSet::FromPattern("0-9A-Za-z_:.-") | kHighBytes};
// Bytes of a script word, used to take in the letters that make a number malformed.
constexpr TCharTable kScriptWordChars{TCharSet::FromPattern("0-9A-Za-z_$") | kHighBytes};

constexpr unsigned char Lower(unsigned char c)
{
    // Folds ASCII letters only; any other byte must match exactly.
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

} // namespace

bool MatchAt(const TWebScan &s, std::size_t pos, std::string_view text, bool anyCase)
{
    // Past the line's end At reads 0, which matches no byte of a text without NUL, so a text
    // running off the line fails with no bounds check.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = s.At(pos + i);
        const unsigned char t = static_cast<unsigned char>(text[i]);
        if (anyCase ? Lower(c) != Lower(t) : c != t)
            return false;
    }
    return true;
}

std::size_t TWebScan::CharLength(std::size_t pos) const
{
    return utf8::SequenceLength(std::string_view(Line, Len), pos);
}

std::size_t PhpOpenAt(const TWebScan &s, std::size_t pos)
{
    // With PHP not embedded, no opening tag is seen anywhere.
    if (!s.Options.PhpEmbedded || s.At(pos) != '<')
        return 0;
    switch (s.At(pos + 1)) {
    case '?':
        // With short tags on, "<?" alone opens PHP; off, only "<?php" followed by a blank or the
        // line's end (read as 0) does, so "<?phpx" gives 0. The length covers "<?" only.
        if (s.Options.PhpShortOpenTag || (MatchAt(s, pos + 2, "php", true) && s.At(pos + 5) <= ' '))
            return 2;
        return 0;
    case '%': return s.Options.PhpAspTags ? 2 : 0;
    default: return 0;
    }
}

void EnterPhp(TWebScan &s)
{
    const std::uint32_t lang = s.Lang();
    // A two-byte token for either "<?" or "<%"; only the PHP field and the language change, the
    // host field is kept.
    s.Token(tkMlTag, s.Run + 2);
    s.SetPhp(php::psOpenTag);
    s.SetLang(lang == wlCss ? wlPhpInCss : lang == wlEs ? wlPhpInEs : wlPhpInMarkup);
}

bool EndTagAt(const TWebScan &s, std::size_t pos, std::string_view element)
{
    // Case counts only under XHTML; the last test rejects "</styles" for "style", while "</style"
    // at the line's end passes because 0 is no name byte.
    return s.At(pos) == '<' && s.At(pos + 1) == '/' && MatchAt(s, pos + 2, element, !s.Xhtml)
        && !kNameChars.Contains(s.At(pos + 2 + element.size()));
}

void ReturnToMarkup(TWebScan &s)
{
    // Clears the whole state: any open comment, string or tag number is dropped and markup
    // restarts in msText.
    s.State = MakeState(wlMarkup, 0, 0);
}

bool InterruptionAt(const TWebScan &s, std::size_t pos, std::string_view element)
{
    return s.At(pos) == '<' && (PhpOpenAt(s, pos) || EndTagAt(s, pos, element));
}

bool ScanInterruption(TWebScan &s, std::string_view element)
{
    if (s.At(s.Run) != '<')
        return false;
    if (PhpOpenAt(s, s.Run)) {
        EnterPhp(s);
        return true;
    }
    if (EndTagAt(s, s.Run, element)) {
        ReturnToMarkup(s);
        // After the reset, markup scans the end tag as this token, so the caller still gets a
        // non-empty token.
        ScanMarkup(s);
        return true;
    }
    return false;
}

TStringEnd ScanEmbeddedString(const TWebScan &s, std::size_t pos, unsigned char quote, std::string_view element)
{
    for (;;) {
        const unsigned char c = s.At(pos);
        // Only the line's end reads 0, since At turns an inner NUL into a space; End is then the
        // line's length.
        if (!c)
            return {pos, TStringStop::LineEnd};
        if (c == quote)
            return {pos + 1, TStringStop::Closed};
        if (c == '<' && InterruptionAt(s, pos, element))
            return {pos, TStringStop::Interrupted};
        // A backslash takes the whole next character, so in "a\"b" the escaped quote does not
        // close; a backslash at the line's end advances one byte and the next pass stops at
        // LineEnd.
        pos += c == '\\' && s.At(pos + 1) ? 1 + s.CharLength(pos + 1) : 1;
    }
}

std::size_t ScanScriptNumber(const TWebScan &s, std::size_t pos, bool &wellFormed)
{
    wellFormed = true;
    std::size_t p = pos;
    if (s.At(p) == '0' && (s.At(p + 1) == 'x' || s.At(p + 1) == 'X')) {
        const std::size_t digits = s.Skip(p + 2, kHexTable);
        // "0x" with no hex digits is malformed.
        wellFormed = digits > p + 2;
        p = digits;
    } else {
        p = s.Skip(p, kDigitTable);
        // "12." is malformed, ".5" well formed: the integer part may be empty but a fraction may
        // not.
        if (s.At(p) == '.') {
            const std::size_t fraction = s.Skip(p + 1, kDigitTable);
            wellFormed = fraction > p + 1;
            p = fraction;
        }
        // An exponent needs digits after its optional sign, so "1e+" is malformed.
        if (s.At(p) == 'e' || s.At(p) == 'E') {
            std::size_t e = p + 1;
            if (s.At(e) == '+' || s.At(e) == '-')
                ++e;
            const std::size_t digits = s.Skip(e, kDigitTable);
            wellFormed = wellFormed && digits > e;
            p = digits;
        }
    }
    // Letters run on into a number only in a malformed one.
    const std::size_t tail = s.Skip(p, kScriptWordChars);
    // "12px" or "3_a" runs on to its last word byte and is marked malformed.
    if (tail > p)
        wellFormed = false;
    return tail;
}

} // namespace tarvel::web

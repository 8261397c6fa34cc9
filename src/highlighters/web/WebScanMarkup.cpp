// Markup: HTML 4.01 and XHTML 1.0 text, references, tags, comments, the
// document type and CDATA sections, and the switches into CSS, ES and PHP.
#include "highlighters/web/WebScan.h"
#include "highlighters/web/WebTables.h"

namespace tarvel::web {
namespace {

using namespace ml;

// Bytes of tag names, keys and doctype words. Letters alone may start a tag name (kLetters);
// kKeyStart adds '_' and ':' for keys.
constexpr TCharTable kNameChars{TCharSet::FromPattern("0-9A-Za-z_:.-") | kHighBytes};
constexpr TCharTable kKeyStart{TCharSet::FromPattern("A-Za-z_:") | kHighBytes};
constexpr TCharTable kLetters{kAsciiLetters};
constexpr TCharTable kEntityChars{TCharSet::FromPattern("0-9A-Za-z")};
// Blanks and angle brackets end an unquoted value or a run of bytes in an end tag.
constexpr TCharTable kValueStop{kWebBlanks | TCharSet::FromPattern("<>")};

// Unlike s.Skip, it stops at the first byte in stop, or at s.Len.
std::size_t SkipUntil(const TWebScan &s, std::size_t pos, const TCharTable &stop)
{
    while (pos < s.Len && !stop.Contains(static_cast<unsigned char>(s.Line[pos])))
        ++pos;
    return pos;
}

void Blanks(TWebScan &s)
{
    s.Token(tkMlWhitespace, s.Skip(s.Run + 1, kBlankTable));
}

// A comment's body from pos: after a "--" the next ">" closes it; a PHP
// opening tag interrupts it.
void CommentBody(TWebScan &s, std::size_t pos, bool dashes)
{
    // Once a "--" has been seen, dashes stays set and the next '>' closes the comment. "<!-- a --
    // b >" closes at the final '>'. At the line end or a PHP opening, the flag is saved as
    // msCommentDashes or msComment for resuming.
    for (;;) {
        const unsigned char c = s.At(pos);
        if (!c)
            break;
        if (dashes && c == '>') {
            s.SetHost(WithScan(0, msText));
            s.Token(tkMlComment, pos + 1);
            return;
        }
        if (c == '-' && s.At(pos + 1) == '-') {
            dashes = true;
            pos += 2;
            continue;
        }
        if (c == '<' && PhpOpenAt(s, pos))
            break;
        ++pos;
    }
    s.SetHost(WithScan(0, dashes ? msCommentDashes : msComment));
    s.Token(tkMlComment, pos);
}

void Reference(TWebScan &s)
{
    // "&#65;" needs at least one decimal digit and "&#x41;" at least one hex digit, so "&#x;" is
    // an error. A named reference must be in the entity table for s.Options.Html. Without a
    // closing ';' the reference is an error, but the token still covers the name.
    std::size_t p = s.Run + 1;
    bool ok;
    if (s.At(p) == '#') {
        const bool hex = s.At(p + 1) == 'x' || s.At(p + 1) == 'X';
        const std::size_t digits = hex ? p + 2 : p + 1;
        p = s.Skip(digits, hex ? kHexTable : kDigitTable);
        ok = p > digits;
    } else {
        const std::size_t end = s.Skip(p, kEntityChars);
        ok = end > p && s.Tables->EntityDefined(s.Name(p, end), s.Options.Html);
        p = end;
    }
    if (s.At(p) == ';')
        ++p;
    else
        ok = false;
    s.Token(ok ? tkMlEscape : tkMlError, p);
}

void Text(TWebScan &s)
{
    const std::size_t pos = s.Run;
    const unsigned char c = s.At(pos);
    // Bytes up to space start a whitespace token. A lone '>' is a one-byte error. Any other byte
    // starts text that runs to a blank or a byte of kMarkupTextStopBytes.
    if (c <= ' ')
        return Blanks(s);
    switch (c) {
    case '&': return Reference(s);
    case '>': return s.OneChar(tkMlError);
    case '<': break;
    default: return s.Token(tkMlText, lex::SkipToBlankOrAny(s.View(0, s.Len), pos + 1, kMarkupTextStopBytes));
    }
    const unsigned char next = s.At(pos + 1);
    if (next == '!') {
        // The token covers "<!--", and the comment body follows in the same token.
        if (MatchAt(s, pos, "<!--", false))
            return CommentBody(s, pos + 4, false);
        // MatchAt gets !s.Xhtml as its last argument, so DOCTYPE is matched by a different rule in
        // HTML than in XHTML. pos + 9 is the byte after "<!DOCTYPE"; it must not be a name byte.
        // The token covers only "<!", and Doctype then reads the word as its keyword.
        if (MatchAt(s, pos + 2, "DOCTYPE", !s.Xhtml) && !kNameChars.Contains(s.At(pos + 9))) {
            s.SetHost(WithScan(0, msDoctype));
            return s.Token(tkMlTag, pos + 2);
        }
        // CDATA sections exist only in XHTML; the token covers all nine bytes of "<![CDATA[".
        if (s.Xhtml && MatchAt(s, pos, "<![CDATA[", false)) {
            s.SetHost(WithScan(0, msCData));
            return s.Token(tkMlTag, pos + 9);
        }
        // Any other "<!" is a two-byte error.
        return s.Token(tkMlError, pos + 2);
    }
    // The token covers "</". The name follows in msTagName, with kEndTag remembered in the host.
    if (next == '/' && kLetters.Contains(s.At(pos + 2))) {
        s.SetHost(WithScan(kEndTag, msTagName));
        return s.Token(tkMlTag, pos + 2);
    }
    if (kLetters.Contains(next)) {
        s.SetHost(WithScan(0, msTagName));
        return s.Token(tkMlTag, pos + 1);
    }
    // "<?name" is an XML processing tag, and only in XHTML.
    if (next == '?' && s.Xhtml && kLetters.Contains(s.At(pos + 2))) {
        s.SetHost(WithScan(kXmlTag, msTagName));
        return s.Token(tkMlTag, pos + 2);
    }
    s.OneChar(tkMlError);
}

void TagName(TWebScan &s, std::uint32_t host)
{
    // A name that does not start with a letter at this point, for example on the next line, drops
    // the tag and rescans the byte as text.
    if (!kLetters.Contains(s.At(s.Run))) {
        s.SetHost(WithScan(0, msText));
        return Text(s);
    }
    const std::size_t end = s.Skip(s.Run + 1, kNameChars);
    const TWebTables &t = *s.Tables;
    const int tag = t.FindTag(s.Name(s.Run, end), s.Xhtml);
    int kind = t.TagDefined(tag, s.Options.Html) ? tkMlTagName : tkMlTagNameUndef;
    // In an XML tag, a name that is a known tag is an error, and an unknown one counts as
    // undefined. Closing an empty element, such as an end tag for an element listed as empty, is
    // an error.
    if (host & kXmlTag)
        kind = tag ? tkMlError : tkMlTagNameUndef;
    else if ((host & kEndTag) && t.TagIsEmpty(tag))
        kind = tkMlError;
    // Keeps only the end and XML flags and the tag number, masked by kTagMask, so later steps in
    // the tag know the element.
    s.SetHost(WithScan((host & (kEndTag | kXmlTag)) | (std::uint32_t(tag) & kTagMask), msTag));
    s.Token(kind, end);
}

// After the ">" of a start tag, style and script elements switch language.
void EndOfTag(TWebScan &s, std::uint32_t host, std::size_t end)
{
    // The token is emitted first; the language switch only affects what follows the '>'.
    s.Token(tkMlTag, end);
    const int tag = int(host & kTagMask);
    s.SetHost(WithScan(0, msText));
    // End tags, XML tags and unknown tags (number 0) stay in markup text.
    if (host & (kEndTag | kXmlTag) || !tag)
        return;
    const TWebScanOptions &o = s.Options;
    if (tag == s.Tables->StyleTag() && o.CssEmbedded) {
        s.State = MakeState(wlCss, 0, 0);
    } else if (tag == s.Tables->ScriptTag()) {
        // For a script tag, PHP is chosen when a language="php" value was seen and PHP embedding
        // is on. The saved markup host then holds the tag number with kHasLanguage and
        // kLanguagePhp, which is what InScriptElement in the PHP scanner checks. Otherwise ES is
        // chosen when embedded; with neither, the content stays markup text.
        if ((host & kLanguagePhp) && o.PhpEmbedded)
            s.State = MakeState(wlPhpInMarkup, php::psNormal,
                                WithScan(std::uint32_t(tag) | kHasLanguage | kLanguagePhp, msText));
        else if (o.EsEmbedded)
            s.State = MakeState(wlEs, 0, es::esNormal);
    }
}

// A quoted value from pos (its opening quote, or where it resumes after PHP)
// to its closing quote; it must close on its line.
void QuotedValue(TWebScan &s, std::uint32_t host, unsigned char quote, std::size_t pos)
{
    // start is where this token began: the opening quote, or the resume point after PHP.
    const std::size_t start = s.Run;
    // Clears the four scan-state bits, so each WithScan below sets the new scan state on a clean
    // host.
    host &= ~(std::uint32_t(0xF) << kScanShift);
    for (std::size_t p = pos;; ++p) {
        // Jumps to the next quote or '<'. A '<' that is not a PHP opening is stepped over by the
        // loop's ++p.
        p = lex::SkipToAny(s.View(0, s.Len), p, {quote, '<'});
        const unsigned char c = s.At(p);
        if (!c) {
            s.SetHost(WithScan(host & ~kLanguageValue, msTag));
            return s.Token(tkMlError, p);
        }
        if (c == quote) {
            // Only a value that is exactly "php" in its quotes marks the script element as PHP. In
            // language="php", start is the opening quote and the closing quote sits at start + 4.
            if ((host & kLanguageValue) && p - start == 4 && MatchAt(s, start + 1, "php", true)
                && s.At(start) == quote)
                host |= kLanguagePhp;
            s.SetHost(WithScan(host & ~kLanguageValue, msTag));
            return s.Token(tkMlTagKeyValueQuoted, p + 1);
        }
        // The value state is saved as msValueDouble or msValueSingle, so the value resumes after
        // the PHP block.
        if (c == '<' && PhpOpenAt(s, p)) {
            s.SetHost(WithScan(host & ~kLanguageValue, quote == '"' ? msValueDouble : msValueSingle));
            return s.Token(tkMlTagKeyValueQuoted, p);
        }
    }
}

void Key(TWebScan &s, std::uint32_t host)
{
    const std::size_t end = s.Skip(s.Run + 1, kNameChars);
    const std::size_t length = end - s.Run;
    const int tag = int(host & kTagMask);
    int kind = !(host & kXmlTag) && s.Tables->AttributeDefined(s.Name(s.Run, end), tag, s.Options.Html)
        ? tkMlTagKey
        : tkMlTagKeyUndef;
    if (s.Xhtml) {
        // A key needs its value here; one on the next line cannot be seen.
        const unsigned char next = s.At(s.Skip(end, kBlankTable));
        if (next && next != '=')
            kind = tkMlError;
    }
    host &= ~kLanguageValue;
    // On a script tag, the key "language" (eight bytes) sets kLanguageValue. QuotedValue then
    // tests the value for "php".
    if (tag && tag == s.Tables->ScriptTag() && length == 8 && MatchAt(s, s.Run, "language", !s.Xhtml))
        host |= kHasLanguage | kLanguageValue;
    s.SetHost(WithScan(host, msAfterKey));
    s.Token(kind, end);
}

void InTag(TWebScan &s, std::uint32_t host, std::uint32_t scan)
{
    const std::size_t pos = s.Run;
    const unsigned char c = s.At(pos);
    // The order matters: blanks and '>' are accepted in every state, before any value or '='
    // handling.
    if (c <= ' ')
        return Blanks(s);
    if (c == '>')
        return EndOfTag(s, host, pos + 1);
    if (scan == msValue) {
        if (c == '"' || c == '\'')
            return QuotedValue(s, host, c, pos + 1);
        const std::size_t end = SkipUntil(s, pos, kValueStop);
        if (end == pos)
            return s.OneChar(tkMlError);
        s.SetHost(WithScan(host & ~kLanguageValue, msTag));
        // Unquoted values are accepted in HTML and marked as errors in XHTML.
        return s.Token(s.Xhtml ? tkMlError : tkMlTagKeyValue, end);
    }
    if (scan == msAfterKey && c == '=') {
        s.SetHost(WithScan(host, msValue));
        return s.Token(tkMlSymbol, pos + 1);
    }
    // Any other byte ends a pending language value. A later value is then not tested for "php".
    host &= ~kLanguageValue;
    s.SetHost(WithScan(host, msTag));
    const int tag = int(host & kTagMask);
    if ((host & kXmlTag) && c == '?' && s.At(pos + 1) == '>')
        return EndOfTag(s, host, pos + 2);
    if (c == '/') {
        // "/>" closes a start tag only in XHTML and only for an empty element. Any other '/' is a
        // one-byte error.
        if (s.At(pos + 1) == '>' && s.Xhtml && !(host & (kEndTag | kXmlTag)) && s.Tables->TagIsEmpty(tag)) {
            s.SetHost(WithScan(0, msText));
            return s.Token(tkMlTag, pos + 2);
        }
        return s.OneChar(tkMlError);
    }
    // End tags take no keys; a run of bytes in one is a single error token.
    if (host & kEndTag) {
        const std::size_t end = SkipUntil(s, pos, kValueStop);
        return end > pos ? s.Token(tkMlError, end) : s.OneChar(tkMlError);
    }
    if (kKeyStart.Contains(c))
        return Key(s, host);
    s.OneChar(tkMlError);
}

void Doctype(TWebScan &s)
{
    const std::size_t pos = s.Run;
    const unsigned char c = s.At(pos);
    if (c <= ' ')
        return Blanks(s);
    if (c == '>') {
        s.SetHost(WithScan(0, msText));
        return s.Token(tkMlTag, pos + 1);
    }
    if (c == '"' || c == '\'') {
        std::size_t p = pos + 1;
        while (s.At(p) && s.At(p) != c)
            ++p;
        // A quoted string that stays open to the line end becomes an error, but the state stays
        // msDoctype.
        return s.At(p) ? s.Token(tkMlTagKeyValueQuoted, p + 1) : s.Token(tkMlError, p);
    }
    if (kNameChars.Contains(c)) {
        // The word directly after "<!" is the DOCTYPE keyword; later words are keys.
        const bool keyword = pos >= 2 && s.Line[pos - 2] == '<' && s.Line[pos - 1] == '!';
        return s.Token(keyword ? tkMlTagName : tkMlTagKey, s.Skip(pos + 1, kNameChars));
    }
    s.OneChar(tkMlError);
}

void CData(TWebScan &s)
{
    std::size_t p = s.Run;
    // "]]>" ends the section. Other text starts one byte on, so each token takes at least one
    // byte, and it stops before "]]>" or a PHP opening.
    if (s.At(p) == ']' && s.At(p + 1) == ']' && s.At(p + 2) == '>') {
        s.SetHost(WithScan(0, msText));
        return s.Token(tkMlTag, p + 3);
    }
    for (++p; p < s.Len; ++p) {
        const char c = s.Line[p];
        if ((c == ']' && s.At(p + 1) == ']' && s.At(p + 2) == '>') || (c == '<' && PhpOpenAt(s, p)))
            break;
    }
    s.Token(tkMlText, p);
}

// Inlined into the scanners below.
[[gnu::always_inline]] inline void MarkupConstruct(TWebScan &s)
{
    std::uint32_t host = s.Host();
    std::uint32_t scan = ScanOf(host);
    // An out-of-range scan value resets the host to plain text.
    if (scan >= kScanCount) {
        host = 0;
        scan = msText;
        s.SetHost(0);
    }
    // A PHP opening is tested before any state, so it interrupts every markup construct.
    if (s.At(s.Run) == '<' && PhpOpenAt(s, s.Run))
        return EnterPhp(s);
    switch (scan) {
    case msText: return Text(s);
    case msComment: return CommentBody(s, s.Run, false);
    case msCommentDashes: return CommentBody(s, s.Run, true);
    case msTagName: return TagName(s, host);
    case msValueDouble: return QuotedValue(s, host, '"', s.Run);
    case msValueSingle: return QuotedValue(s, host, '\'', s.Run);
    case msDoctype: return Doctype(s);
    case msCData: return CData(s);
    // The default covers the states inside a tag, such as msTag, msAfterKey and msValue.
    default: return InTag(s, host, scan);
    }
}

[[gnu::always_inline]] inline void MarkupToken(TWebScan &s)
{
    // When bytes remain, ScanMarkupWordOrBlank is tried first. MarkupConstruct runs only when it
    // takes nothing.
    if (s.Run < s.Len && ScanMarkupWordOrBlank(s))
        return;
    MarkupConstruct(s);
}

} // namespace

void ScanMarkupConstruct(TWebScan &s)
{
    MarkupConstruct(s);
}

void ScanMarkup(TWebScan &s)
{
    MarkupToken(s);
}

namespace {

// A tag's name mostly follows its "<" or "</" and is mostly followed by its
// ">", a key by "=" and a quoted value: taken here as MarkupToken would take
// them, without its dispatch on the scan state, which the processor cannot
// foresee.
[[gnu::always_inline]] inline void MarkupFollow(TWebScan &s, TWebSink &sink)
{
    // next() gives 0 past the line end. Every token emitted here gets TokenPos set before it and
    // goes to sink right after it.
    const auto next = [&s] { return s.Run < s.Len ? s.Line[s.Run] : '\0'; };
    // A PHP tag leaves the markup state as it was, for after "?>".
    switch (s.Lang() == wlMarkup ? ScanOf(s.Host()) : kScanCount) {
    case msTagName:
        // A name is not taken when the line has ended or the next byte is '<'; the normal path
        // deals with those.
        if (s.Run >= s.Len || next() == '<')
            break;
        s.TokenPos = s.Run;
        TagName(s, s.Host());
        sink.Add(s);
        // EndOfTag runs only when TagName left the state at msTag; it may switch to CSS, ES or
        // PHP.
        if (next() == '>' && ScanOf(s.Host()) == msTag) {
            s.TokenPos = s.Run;
            EndOfTag(s, s.Host(), s.Run + 1);
            sink.Add(s);
        }
        break;
    case msAfterKey:
        if (next() != '=')
            break;
        s.TokenPos = s.Run;
        s.SetHost(WithScan(s.Host(), msValue));
        s.Token(tkMlSymbol, s.Run + 1);
        sink.Add(s);
        // The quoted value follows only when its quote comes directly after the '='.
        if (const char quote = next(); quote == '"' || quote == '\'') {
            s.TokenPos = s.Run;
            QuotedValue(s, s.Host(), static_cast<unsigned char>(quote), s.Run + 1);
            sink.Add(s);
        }
        break;
    default: break;
    }
}

} // namespace

bool ScanMarkupRun(TWebScan &s, TWebSink &sink)
{
    // ScanRun takes MarkupToken for each token and MarkupFollow for the likely follow-ups.
    return ScanRun<&MarkupToken, &MarkupFollow>(s, sink);
}

} // namespace tarvel::web

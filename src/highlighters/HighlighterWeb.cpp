/*
 * Scans web text in which markup hosts CSS, ES and PHP. The line state holds the current
 * sub-language, read by LangOf, together with the host scanner's state. Each token goes to that
 * sub-language's scanner, which may switch to another one. Attributes belong to a TWebEngine that
 * the highlighter registers with: BindKinds copies each kind's attribute and index from it,
 * greying other families when ActiveHighlighterSwitch is on, and RefreshOptions copies versions
 * and embedding flags into the scan state. Tokens come one at a time through StartLine and
 * NextToken, or a whole line at once through ScanLine.
 */
#include "highlighters/HighlighterWeb.h"

#include "highlighters/web/WebTables.h"

namespace tarvel {

using namespace web;

namespace {

// A scanner that leaves a token empty is run again; this many empty scans in
// a row mean a fault, and one character is taken as an error instead.
constexpr int kMaxEmptyScans = 4;

// Indexed by the value FamilyOfLang returns, so the order here must match the TWebFamily values.
constexpr int kErrorKind[] = {tkMlError, tkCssError, tkEsError, tkPhpError};

// Any sub-language other than markup, CSS and ES counts as PHP, so PHP inside a script belongs to
// PHP's family.
TWebFamily FamilyOfLang(std::uint32_t lang)
{
    switch (lang) {
    case wlMarkup: return wfMarkup;
    case wlCss: return wfCss;
    case wlEs: return wfEs;
    default: return wfPhp;
    }
}

// Covers every sub-language, including malformed input such as "@", an unclosed string and "0x1G",
// so the error colours show as well.
const char kSample[] = R"WEB(<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.0 Transitional//EN"
  "http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd">
<html xmlns="http://www.w3.org/1999/xhtml" xml:lang="en">
<head>
<title>Sample &amp; test &copy; &#169; &#xA9; &earth; &copy</title>
<style type="text/css">
<!--
/* Selectors, rules and values */
body, p.note > em { color: red; margin: 0 auto 1.5em; font-family: "Times New Roman", serif; }
#main a:hover { background: #fff url(img/bg.png) no-repeat !important; colour: blue; width: wide; }
blink .x { border: 1px solid <?php echo $border; ?>; content: "<?php echo $mark ?>"; }
@media print { h1 { font-size: 12pt } }
$ -->
</style>
<script type="text/javascript">
// Comments and strings may hold <?php echo "PHP"; ?> as well
var count = 0x1F + 3.5e-2, name = 'it\'s', bad = 1.;
function step(n) { /* block <?= $n ?> comment */ return n >>>= 2; }
document.title = "Done: <?php echo $title ?>" + @;
var open = "no end
</script>
<script language="php">
$text = <<<EOT
Name: $name {$user->name} and \n escapes
EOT;
</script>
</head>
<body onload="init()" bgcolor="#ffffff" foo="1">
<!-- a comment -- >
<p class="<?php echo $class; ?>" align=center noshade>Text <br/> <BR> </br> <div/> <blink>old</blink></p>
<![CDATA[ raw <text> & stuff ]]>
<?php
/**
 * Documented function.
 * @param string $s the text {@link Foo}
 */
function show($s) {
    # a hash comment ?>
<?php
    $obj->method(strlen($s), PHP_VERSION, E_ALL, true, 12, 0x1G);
    echo 'single', "double $s\t";
    return MyConst + helper() ;
}
?>
<% $asp = 1; %>
> stray
</body>
</html>
)WEB";

} // namespace

TWebBase::TWebBase(TWebFamily ownFamily) : fOwnFamily(ownFamily)
{
    // Set first so that later edits to fOptions rebind through OptionsChangedThunk. With no engine
    // yet, BindKinds leaves every attribute null and every index -1.
    fOptions.SetChangeHandler(TChangeHandler{&TWebBase::OptionsChangedThunk, this});
    RefreshOptions();
    BindKinds();
}

TWebBase::~TWebBase()
{
    // Takes this object out of the engine's list, where SetEngine put it.
    if (fEngine)
        fEngine->RemoveHighlighter(this);
}

void TWebBase::SetEngine(TWebEngine *engine)
{
    if (engine == fEngine)
        return;
    // Either the old or the new engine may be null; the highlighter leaves the old list before
    // joining the new one.
    if (fEngine)
        fEngine->RemoveHighlighter(this);
    fEngine = engine;
    if (fEngine)
        fEngine->AddHighlighter(this);
    // The engine's versions may now apply, and attributes and indices must come from the new
    // engine, so both are rebuilt before listeners are told.
    RefreshOptions();
    BindKinds();
    NotifyChange(this);
}

void TWebBase::SetActiveHighlighterSwitch(bool value)
{
    if (value == fActiveHighlighterSwitch)
        return;
    fActiveHighlighterSwitch = value;
    // Only the attribute binding depends on the switch; the scan options stay as they are.
    BindKinds();
    NotifyChange(this);
}

void TWebBase::OptionsChangedThunk(void *context, TPersistent *)
{
    // context is the this pointer that the constructor registered.
    auto *self = static_cast<TWebBase *>(context);
    self->RefreshOptions();
    self->BindKinds();
    self->NotifyChange(self);
}

void TWebBase::RefreshOptions()
{
    // Versions come from the engine only when UseEngineOptions is on and an engine is attached.
    // The embedding flags below always come from this highlighter's own options.
    const TWebOptionsBase &versions = fOptions.UseEngineOptions() && fEngine
        ? static_cast<const TWebOptionsBase &>(fEngine->Options())
        : fOptions;
    TWebScanOptions &o = fScan.Options;
    o.Html = versions.HtmlVersion();
    o.Css = versions.CssVersion();
    o.Php = versions.PhpVersion();
    o.PhpShortOpenTag = versions.PhpShortOpenTag();
    o.PhpAspTags = versions.PhpAspTags();
    o.CssEmbedded = fOptions.CssEmbeded();
    o.PhpEmbedded = fOptions.PhpEmbeded();
    o.EsEmbedded = fOptions.EsEmbeded();
    // Derived from the chosen HTML version; KindAttribute reads it to drop unquoted values.
    fScan.Xhtml = IsXhtml(o.Html);
}

void TWebBase::BindKinds()
{
    fRulesetAttribute = nullptr;
    fRulesetIndex = -1;
    // Example: with the switch on in a markup highlighter, every CSS, ES and PHP kind gets
    // InactiveAttri while markup kinds keep the engine's attribute. fKindIndex mirrors the
    // attributes for ScanLine's sink.
    for (int kind = 0; kind < kWebKindCount; ++kind) {
        THighlighterAttributes *a = fEngine ? fEngine->KindAttribute(kind) : nullptr;
        if (a && fActiveHighlighterSwitch && FamilyOf(kind) != fOwnFamily)
            a = fEngine->InactiveAttri;
        fKindAttribute[std::size_t(kind)] = a;
        fKindIndex[std::size_t(kind)] = fEngine ? fEngine->AttributeIndex(a) : -1;
    }
    if (fEngine) {
        // CSS whitespace inside a ruleset has its own attribute, greyed like the rest of CSS
        // unless CSS is this highlighter's own family.
        fRulesetAttribute = fActiveHighlighterSwitch && fOwnFamily != wfCss ? fEngine->InactiveAttri
                                                                             : fEngine->CssRulesetWhitespaceAttri;
        fRulesetIndex = fEngine->AttributeIndex(fRulesetAttribute);
    }
}

int TWebBase::AttributeCount() const
{
    return fEngine ? fEngine->AttributeCount() : 0;
}

THighlighterAttributes *TWebBase::AttributeAt(int index) const
{
    return fEngine ? fEngine->AttributeAt(index) : nullptr;
}

// Follows the sub-language at the scan position during a line walk, and is
// markup's outside one, so the editor's background stays put.
THighlighterAttributes *TWebBase::DefaultAttribute(int kind) const
{
    if (!fEngine)
        return nullptr;
    const TWebEngine &e = *fEngine;
    // fInWalk is true only between BeginScan and the end of a line, so outside a walk markup's
    // attributes apply.
    const TWebFamily family = fInWalk ? FamilyOfLang(LangOf(fScan.State)) : wfMarkup;
    switch (kind) {
    case dakComment:
        return family == wfCss ? e.CssCommentAttri
            : family == wfEs   ? e.EsCommentAttri
            : family == wfPhp  ? e.PhpCommentAttri
                               : e.MLCommentAttri;
    case dakString:
        return family == wfCss ? e.CssValStringAttri
            : family == wfEs   ? e.EsStringAttri
            : family == wfPhp  ? e.PhpStringAttri
                               : e.MLTagKeyValueQuotedAttri;
    case dakWhitespace:
        if (!Enabled())
            return e.MLWhitespaceAttri;
        if (family == wfCss) {
            // Whitespace inside a CSS property or value takes the ruleset colour; any other CSS
            // whitespace takes the plain CSS one.
            const std::uint32_t scan = HostOf(fScan.State) & css::kScanMask;
            return scan == css::csProperty || scan == css::csValue ? e.CssRulesetWhitespaceAttri
                                                                   : e.CssWhitespaceAttri;
        }
        return family == wfEs ? e.EsWhitespaceAttri : family == wfPhp ? e.PhpWhitespaceAttri : e.MLWhitespaceAttri;
    default: return nullptr;
    }
}

TCharSet TWebBase::IdentifierCharacters() const
{
    // ASCII letters, digits and underscore, plus byte values 192 to 255 except 215 and 247.
    return TCharSet::FromPattern("0-9A-Z_a-z") | TCharSet::Range(192, 214) | TCharSet::Range(216, 246)
        | TCharSet::Range(248, 255);
}

void TWebBase::SetLineState(TLineState value)
{
    // The state is 32 bits wide; sub-languages 6 and 7 do not exist.
    const auto state = static_cast<std::uint32_t>(value);
    // Example: a value whose sub-language field reads 6 becomes 0, the same state ResetLineState
    // sets.
    fScan.State = LangOf(state) > wlPhpInEs ? 0 : state;
}

THighlighterAttributes *TWebBase::TokenAttribute() const
{
    // Line end (tkNull) and any kind at or past it have no attribute.
    if (fScan.Kind < 0 || fScan.Kind >= tkNull)
        return nullptr;
    return fScan.Kind == tkCssWhitespace && fScan.RulesetSpace ? fRulesetAttribute
                                                               : fKindAttribute[std::size_t(fScan.Kind)];
}

std::string_view TWebBase::TokenView() const
{
    // The token runs from TokenPos up to Run in the current line.
    return {fScan.Line + fScan.TokenPos, fScan.Run - fScan.TokenPos};
}

// Kinds that the options rule out are not reported: unquoted values are
// errors in XHTML, and inline PHP text belongs to a PHP-only highlighter.
THighlighterAttributes *TWebBase::KindAttribute(int kind) const
{
    if (kind < 0 || kind >= tkNull || kind == tkPhpInlineText || (kind == tkMlTagKeyValue && fScan.Xhtml))
        return nullptr;
    return fKindAttribute[std::size_t(kind)];
}

void TWebBase::BeginScan(std::string_view text)
{
    // The tables take a while to build, and a session without web text
    // never needs them: the first line scanned builds them.
    if (!fScan.Tables)
        fScan.Tables = &TWebTables::Instance();
    // A null view becomes an empty line, so the scanners never read through a null pointer.
    fScan.Line = text.data() ? text.data() : "";
    fScan.Len = text.size();
    fScan.Run = 0;
    fScan.TokenPos = 0;
    fScan.AfterArrow = false;
    fInWalk = true;
}

void TWebBase::SettleEmptyToken()
{
    TWebScan &s = fScan;
    // Gives up to kMaxEmptyScans tries; the first scan that moves Run past TokenPos ends the call.
    for (int scans = 1;; ++scans) {
        // Reaching the line end ends the walk: Kind becomes tkNull, which AtLineEnd and NextToken
        // test.
        if (s.Run >= s.Len) {
            s.Kind = tkNull;
            fInWalk = false;
            return;
        }
        const std::uint32_t lang = s.Lang();
        switch (lang) {
        case wlMarkup: ScanMarkup(s); break;
        case wlCss: ScanCss(s); break;
        case wlEs: ScanEs(s); break;
        default: ScanPhp(s); break;
        }
        if (s.Run > s.TokenPos)
            return;
        // On the fourth empty scan in a row, the character at TokenPos is taken as one error token
        // of the family that was scanned last.
        if (scans == kMaxEmptyScans) {
            s.Run = s.TokenPos;
            s.OneChar(kErrorKind[FamilyOfLang(lang)]);
            return;
        }
    }
}

void TWebBase::ScanToken()
{
    TWebScan &s = fScan;
    // The ruleset flag is cleared for every token, so only the CSS scanner can set it for this
    // one.
    s.TokenPos = s.Run;
    s.RulesetSpace = false;
    if (s.Run < s.Len) {
        switch (s.Lang()) {
        case wlMarkup:
            // Markup's text and blanks need no call.
            if (ScanMarkupWordOrBlank(s))
                return;
            ScanMarkupConstruct(s);
            break;
        case wlCss: ScanCss(s); break;
        case wlEs: ScanEs(s); break;
        default: ScanPhp(s); break;
        }
        if (s.Run > s.TokenPos)
            return;
    }
    // Reached at the line end or after an empty scan; SettleEmptyToken either ends the line or
    // yields one token.
    SettleEmptyToken();
}

void TWebBase::NextToken()
{
    // Further calls after the line end do nothing.
    if (fScan.Kind != tkNull)
        ScanToken();
}

void TWebBase::StartLine(std::string_view text, TLineIndex index)
{
    BeginLine(text, index);
    BeginScan(text);
    ScanToken();
}

// Each sub-language scans its stretch of the line in one call.
void TWebBase::ScanLine(std::string_view text, TLineIndex index, TLineTokens &tokens)
{
    BeginLine(text, index);
    BeginScan(text);
    TWebScan &s = fScan;
    TWebSink sink{tokens, fKindIndex.data(), fRulesetIndex};
    // When a run scanner returns false, SettleEmptyToken scans from the current position and its
    // single token is added to the sink, or the line ends.
    while (s.Run < s.Len) {
        bool whole;
        switch (s.Lang()) {
        case wlMarkup: whole = ScanMarkupRun(s, sink); break;
        case wlCss: whole = ScanCssRun(s, sink); break;
        case wlEs: whole = ScanEsRun(s, sink); break;
        default: whole = ScanPhpRun(s, sink); break;
        }
        if (whole)
            continue;
        SettleEmptyToken();
        if (s.Kind == tkNull)
            break;
        sink.Add(s);
    }
    // The token list is cut to what the sink wrote. The scanner is left in its line-end state, so
    // AtLineEnd is true and DefaultAttribute goes back to markup.
    tokens.SetSize(sink.Count);
    s.TokenPos = s.Run;
    s.RulesetSpace = false;
    s.Kind = tkNull;
    fInWalk = false;
}

std::string TWebHtmlHighlighter::LanguageName() const
{
    return "Web: HTML/XHTML (+CSS, +ES, +PHP)";
}

std::string TWebHtmlHighlighter::SampleSource() const
{
    return kSample;
}

} // namespace tarvel

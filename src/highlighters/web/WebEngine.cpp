/*
 * Builds the engine's token looks from one recipe table, keeps them in a list sorted by name, and
 * maps each token kind onto one of them. Every attribute's change handler, and the options'
 * handler, point at ChangedThunk with this engine as context. So an edit to any look or option
 * makes every attached highlighter refresh its options and be notified. The engine owns the
 * attributes, while highlighters only register and unregister pointers to themselves.
 */
#include "highlighters/web/WebEngine.h"

#include "base/AsciiText.h"
#include "highlighters/HighlighterWeb.h"
#include "highlighters/NamedColours.h"
#include "highlighters/web/WebTables.h"

#include <algorithm>

namespace tarvel {
namespace {

using namespace colours;
using namespace web;

// One default look: Member names the engine field that receives the created attribute, and the
// rest are its initial colours and style.
struct TAttributeRecipe {
    THighlighterAttributes *TWebEngine::*Member;
    const char *Name;
    TColor Foreground;
    TColor Background;
    TFontStyles Style;
};

constexpr TColor kNone = clNone;

// In the engine's order of creation.
const TAttributeRecipe kAttributes[] = {
    {&TWebEngine::MLWhitespaceAttri, "ML: Whitespace", kNone, kNone, 0},
    {&TWebEngine::MLCommentAttri, "ML: Comment", 0xA4A0A0, kNone, 0},
    {&TWebEngine::MLTextAttri, "ML: Text", kNone, kNone, 0},
    {&TWebEngine::MLEscapeAttri, "ML: Escaped amps", Teal, kNone, 0},
    {&TWebEngine::MLSymbolAttri, "ML: Symbol", Black, kNone, 0},
    {&TWebEngine::MLTagAttri, "ML: Tag", Navy, kNone, 0},
    {&TWebEngine::MLTagNameAttri, "ML: Tag name", Blue, kNone, 0},
    {&TWebEngine::MLTagNameUndefAttri, "ML: Undefined tag name", Blue, kNone, fsUnderline},
    {&TWebEngine::MLTagKeyAttri, "ML: Key", Red, kNone, 0},
    {&TWebEngine::MLTagKeyUndefAttri, "ML: Undefined key", Red, kNone, fsUnderline},
    {&TWebEngine::MLTagKeyValueAttri, "ML: Value", 0xFF00FF, kNone, 0},
    {&TWebEngine::MLTagKeyValueQuotedAttri, "ML: Quoted value", 0xFF00FF, kNone, 0},
    {&TWebEngine::MLErrorAttri, "ML: Error", Red, kNone, fsBold | fsUnderline},
    {&TWebEngine::CssWhitespaceAttri, "Css: Whitespace", kNone, 0xF0FFFF, 0},
    {&TWebEngine::CssRulesetWhitespaceAttri, "Css: Ruleset whitespace", kNone, clInfoBk, 0},
    {&TWebEngine::CssSelectorAttri, "Css: Selector", Blue, kNone, fsBold},
    {&TWebEngine::CssSelectorUndefAttri, "Css: Undefined selector", Blue, kNone, fsBold | fsUnderline},
    {&TWebEngine::CssSelectorClassAttri, "Css: Class selector", 0xC08000, kNone, fsBold},
    {&TWebEngine::CssSelectorIdAttri, "Css: Id selector", Green, kNone, fsBold},
    {&TWebEngine::CssSpecialAttri, "Css: Special", Navy, kNone, 0},
    {&TWebEngine::CssCommentAttri, "Css: Comment", 0xA4A0A0, kNone, fsItalic},
    {&TWebEngine::CssPropAttri, "Css: Property", Blue, kNone, 0},
    {&TWebEngine::CssPropUndefAttri, "Css: Undefined property", Blue, kNone, fsUnderline},
    {&TWebEngine::CssValAttri, "Css: Value", Red, kNone, 0},
    {&TWebEngine::CssValUndefAttri, "Css: Undefined value", Red, kNone, fsUnderline},
    {&TWebEngine::CssValStringAttri, "Css: String value", 0xFF00FF, kNone, 0},
    {&TWebEngine::CssValNumberAttri, "Css: Number value", Green, kNone, 0},
    {&TWebEngine::CssSymbolAttri, "Css: Symbol", Black, kNone, 0},
    {&TWebEngine::CssErrorAttri, "Css: Error", Red, kNone, fsBold | fsUnderline},
    {&TWebEngine::EsWhitespaceAttri, "Es: Whitespace", kNone, 0xFFF0F0, 0},
    {&TWebEngine::EsIdentifierAttri, "Es: Identifier", Blue, kNone, 0},
    {&TWebEngine::EsKeyAttri, "Es: Key", kNone, kNone, fsBold},
    {&TWebEngine::EsCommentAttri, "Es: Comment", Green, kNone, 0},
    {&TWebEngine::EsStringAttri, "Es: String", Red, kNone, 0},
    {&TWebEngine::EsNumberAttri, "Es: Number", 0xFF00FF, kNone, 0},
    {&TWebEngine::EsSymbolAttri, "Es: Symbol", kNone, kNone, 0},
    {&TWebEngine::EsErrorAttri, "Es: Error", Red, kNone, fsBold | fsUnderline},
    {&TWebEngine::PhpWhitespaceAttri, "Php: Whitespace", kNone, 0xF5F5F5, 0},
    {&TWebEngine::PhpCliInlineTextAttri, "PhpCli: Inline text", kNone, kNone, 0},
    {&TWebEngine::PhpIdentifierAttri, "Php: Identifier", Maroon, kNone, 0},
    {&TWebEngine::PhpKeyAttri, "Php: Keyword", Blue, kNone, 0},
    {&TWebEngine::PhpFunctionAttri, "Php: Function", Red, kNone, 0},
    {&TWebEngine::PhpVariableAttri, "Php: Variable", Teal, kNone, 0},
    {&TWebEngine::PhpConstAttri, "Php: Constant", 0x0080FF, kNone, 0},
    {&TWebEngine::PhpMethodAttri, "Php: Method", 0xFF8000, kNone, 0},
    {&TWebEngine::PhpStringAttri, "Php: String", 0xFF00FF, kNone, 0},
    {&TWebEngine::PhpStringSpecialAttri, "Php: String special", 0xFF00FF, 0xEAEAEA, 0},
    {&TWebEngine::PhpCommentAttri, "Php: Comment", Green, kNone, fsItalic},
    {&TWebEngine::PhpDocCommentAttri, "Php: DocComment", Green, kNone, fsBold | fsItalic},
    {&TWebEngine::PhpDocCommentTagAttri, "Php: DocComment Tag", Blue, kNone, fsBold | fsItalic},
    {&TWebEngine::PhpSymbolAttri, "Php: Symbol", kNone, kNone, 0},
    {&TWebEngine::PhpNumberAttri, "Php: Number", Purple, kNone, 0},
    {&TWebEngine::PhpErrorAttri, "Php: Error", Red, kNone, fsBold | fsUnderline},
    {&TWebEngine::InactiveAttri, "Global: Inactive", clInactiveCaptionText, kNone, 0},
};

// The attribute of each token kind, by kind.
constexpr THighlighterAttributes *TWebEngine::*kKindAttributes[] = {
    &TWebEngine::MLWhitespaceAttri, &TWebEngine::MLTextAttri, &TWebEngine::MLEscapeAttri,
    &TWebEngine::MLCommentAttri, &TWebEngine::MLSymbolAttri, &TWebEngine::MLTagAttri,
    &TWebEngine::MLTagNameAttri, &TWebEngine::MLTagNameUndefAttri, &TWebEngine::MLTagKeyAttri,
    &TWebEngine::MLTagKeyUndefAttri, &TWebEngine::MLTagKeyValueAttri, &TWebEngine::MLTagKeyValueQuotedAttri,
    &TWebEngine::MLErrorAttri,
    &TWebEngine::CssWhitespaceAttri, &TWebEngine::CssSelectorAttri, &TWebEngine::CssSelectorUndefAttri,
    &TWebEngine::CssSelectorClassAttri, &TWebEngine::CssSelectorIdAttri, &TWebEngine::CssSpecialAttri,
    &TWebEngine::CssCommentAttri, &TWebEngine::CssPropAttri, &TWebEngine::CssPropUndefAttri,
    &TWebEngine::CssValAttri, &TWebEngine::CssValUndefAttri, &TWebEngine::CssValStringAttri,
    &TWebEngine::CssValNumberAttri, &TWebEngine::CssSymbolAttri, &TWebEngine::CssErrorAttri,
    &TWebEngine::EsWhitespaceAttri, &TWebEngine::EsIdentifierAttri, &TWebEngine::EsKeyAttri,
    &TWebEngine::EsStringAttri, &TWebEngine::EsCommentAttri, &TWebEngine::EsSymbolAttri,
    &TWebEngine::EsNumberAttri, &TWebEngine::EsErrorAttri,
    &TWebEngine::MLWhitespaceAttri, &TWebEngine::PhpCliInlineTextAttri, &TWebEngine::PhpIdentifierAttri,
    &TWebEngine::PhpKeyAttri, &TWebEngine::PhpFunctionAttri, &TWebEngine::PhpVariableAttri,
    &TWebEngine::PhpConstAttri, &TWebEngine::PhpStringAttri, &TWebEngine::PhpStringSpecialAttri,
    &TWebEngine::PhpCommentAttri, &TWebEngine::PhpMethodAttri, &TWebEngine::PhpDocCommentAttri,
    &TWebEngine::PhpDocCommentTagAttri, &TWebEngine::PhpSymbolAttri, &TWebEngine::PhpNumberAttri,
    &TWebEngine::PhpErrorAttri,
};
// kKindAttributes is indexed by token kind, so its length must equal tkNull, the first value past
// the real tokens; adding a kind without a look here stops the build. An attribute may sit at more
// than one kind (MLWhitespaceAttri appears twice), and some, such as InactiveAttri, are reached by
// no kind at all.
static_assert(std::size(kKindAttributes) == tkNull);

} // namespace

TWebEngine::TWebEngine()
{
    for (const TAttributeRecipe &r : kAttributes) {
        auto attribute = std::make_unique<THighlighterAttributes>(r.Name);
        attribute->SetForeground(r.Foreground);
        attribute->SetBackground(r.Background);
        attribute->SetStyle(r.Style);
        // The recipe values are set and recorded as defaults before the engine's handler is
        // attached, so building the list does not reach Changed.
        attribute->RememberDefaults();
        attribute->SetChangeHandler(TChangeHandler{&TWebEngine::ChangedThunk, this});
        // The raw pointer goes into the named field before ownership moves into fAttributes;
        // moving the unique_ptr leaves the object where it is, so the field stays valid for the
        // engine's life.
        this->*r.Member = attribute.get();
        // Sorted insertion by case-insensitive name puts AttributeAt in name order, not recipe
        // order. For example, "ML: Whitespace" is inserted first at index 0, then "ML: Comment"
        // lands before it at index 0 and pushes it to 1. lower_bound places a new name ahead of
        // any existing name that compares equal.
        const auto pos = std::lower_bound(fAttributes.begin(), fAttributes.end(), attribute->Name(),
                                          [](const std::unique_ptr<THighlighterAttributes> &a, const std::string &n) {
                                              return ascii::CompareNoCase(a->Name(), n) < 0;
                                          });
        fAttributes.insert(pos, std::move(attribute));
    }
    // This runs after the loop, because each kind reads a field the loop has just set; slots of
    // fKinds that no kind reaches keep the null from their value-initialisation.
    for (std::size_t kind = 0; kind < std::size(kKindAttributes); ++kind)
        fKinds[kind] = this->*kKindAttributes[kind];
    // Option changes take the same route as attribute changes.
    fOptions.SetChangeHandler(TChangeHandler{&TWebEngine::ChangedThunk, this});
    const TWebScriptData &script = ScriptData();
    // The heredoc labels are copied from the script tables into the engine's own list.
    fPhpHereDocList.assign(script.HeredocLabels, script.HeredocLabels + script.HeredocLabelCount);
}

TWebEngine::~TWebEngine()
{
    // Iterates over a copy, so the loop holds even if SetEngine(nullptr) calls RemoveHighlighter
    // and shrinks fHighlighters meanwhile.
    const std::vector<TWebBase *> attached = fHighlighters;
    for (TWebBase *h : attached)
        h->SetEngine(nullptr);
}

THighlighterAttributes *TWebEngine::AttributeAt(int index) const
{
    // Out-of-range indices, negative ones included, give null rather than failing.
    return index >= 0 && index < AttributeCount() ? fAttributes[std::size_t(index)].get() : nullptr;
}

int TWebEngine::AttributeIndex(const THighlighterAttributes *attribute) const
{
    // A linear scan by identity; an attribute the engine does not own, null included, gives -1.
    for (std::size_t i = 0; i < fAttributes.size(); ++i)
        if (fAttributes[i].get() == attribute)
            return int(i);
    return -1;
}

THighlighterAttributes *TWebEngine::KindAttribute(int kind) const
{
    // Kinds from tkNull upward, the line end included, have no look and give null.
    return kind >= 0 && kind < tkNull ? fKinds[std::size_t(kind)] : nullptr;
}

void TWebEngine::AddHighlighter(TWebBase *highlighter)
{
    // Adding the same highlighter twice keeps a single entry, so each one is notified once per
    // change.
    if (std::find(fHighlighters.begin(), fHighlighters.end(), highlighter) == fHighlighters.end())
        fHighlighters.push_back(highlighter);
}

void TWebEngine::RemoveHighlighter(TWebBase *highlighter)
{
    // Removing a highlighter that is not attached changes nothing.
    fHighlighters.erase(std::remove(fHighlighters.begin(), fHighlighters.end(), highlighter), fHighlighters.end());
}

void TWebEngine::ChangedThunk(void *context, TPersistent *)
{
    // context is the engine pointer registered in the constructor; the sender is ignored because
    // every change has the same effect.
    static_cast<TWebEngine *>(context)->Changed();
}

// Any change may alter how text is cut into tokens: every attached
// highlighter re-derives its options and has its documents rescanned.
void TWebEngine::Changed()
{
    // Works on a copy in case a refresh or notice attaches or detaches highlighters; one added
    // during the loop is not told this round. Options are re-derived before each notice goes out.
    const std::vector<TWebBase *> attached = fHighlighters;
    for (TWebBase *h : attached) {
        h->RefreshOptions();
        h->NotifyChange(h);
    }
}

} // namespace tarvel

/*
 * Keeps the control's brace highlight in step with the caret. Update runs on content or selection
 * changes and when the highlighter changes. It finds a bracket at or just before the caret that
 * has a partner, and calls Show only when the pair differs from the cached bracket_ and partner_.
 * Show copies the bracket's font style and the chosen colours into the control's brace style
 * before highlighting. SetSource swaps the editor options for callbacks and forces a redraw.
 */
#include "textops/ui/BracketHighlight.h"

#include "app/CodeEdit.h"
#include "app/EditorOptions.h"
#include "textops/BracketPairs.h"
#include "textops/ui/ControlText.h"

namespace {

using Sci = QsciScintillaBase;
using textcmd::SciArg;

} // namespace

TBracketHighlight::TBracketHighlight(TCodeEdit *edit) : QObject(edit), edit_(edit)
{
    connect(edit, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        // Updates that change neither content nor selection, such as scrolling, cannot move the
        // pair.
        if (updated & (Sci::SC_UPDATE_CONTENT | Sci::SC_UPDATE_SELECTION))
            Update();
    });
    connect(edit, &TCodeEdit::HighlighterChanged, this, &TBracketHighlight::Update);
}

void TBracketHighlight::SetSource(std::function<bool()> enabled, std::function<TElementColors()> colors)
{
    enabled_ = std::move(enabled);
    colors_ = std::move(colors);
    // Clearing the cache makes the comparison in Update fail, so Show reapplies the colours even
    // when the positions stay the same.
    bracket_ = partner_ = -1; // the colours may differ: show again
    Update();
}

long TBracketHighlight::MatchAt(long pos) const
{
    const char c = static_cast<char>(edit_->SendScintilla(Sci::SCI_GETCHARAT, SciArg(pos)));
    // The control's brace match returns -1 when there is no partner, so both paths give -1 for
    // "none".
    if (!tarvel::BracketPartner(c))
        return -1;
    // The control pairs only brackets of the same style, so one in a string
    // or a comment is no partner of one in code.
    return edit_->SendScintilla(Sci::SCI_BRACEMATCH, SciArg(pos), 0L);
}

void TBracketHighlight::Update()
{
    long bracket = -1, partner = -1;
    const bool enabled = enabled_ ? enabled_() : EditorOptions.HighlightMatchingBrackets;
    // With a selection or without a highlighter both positions stay -1, which clears any pair
    // shown before.
    if (enabled && edit_->Highlighter() && !edit_->HasSelection()) {
        const long caret = edit_->SendScintilla(Sci::SCI_GETCURRENTPOS);
        bracket = caret;
        partner = MatchAt(caret);
        const long line = edit_->SendScintilla(Sci::SCI_LINEFROMPOSITION, SciArg(caret));
        // The bracket at the caret wins. The character before it is tried only when that bracket
        // has no partner, and not at a line start. E.g. with the caret just after ")" in "f(x)",
        // the character at the caret is no bracket, so the ")" before it is matched.
        if (partner < 0 && caret > edit_->SendScintilla(Sci::SCI_POSITIONFROMLINE, SciArg(line))) {
            bracket = edit_->SendScintilla(Sci::SCI_POSITIONBEFORE, SciArg(caret));
            partner = MatchAt(bracket);
        }
        // A bracket without a partner gets no highlight at all.
        if (partner < 0)
            bracket = -1;
    }
    // Skipping an unchanged pair avoids resending the style messages on every caret move.
    if (bracket != bracket_ || partner != partner_)
        Show(bracket, partner);
}

void TBracketHighlight::Show(long bracket, long partner)
{
    bracket_ = bracket;
    partner_ = partner;
    if (bracket >= 0) {
        // The bracket keeps its token's font style.
        const long style = edit_->SendScintilla(Sci::SCI_GETSTYLEAT, SciArg(bracket));
        const TElementColors colors = colors_ ? colors_() : EditorOptions.Colors[ceMatchingBrackets];
        const QColor fore = ToQColor(colors.Foreground), back = ToQColor(colors.Background);
        // An invalid colour leaves that side of the brace style as it was last set.
        if (fore.isValid())
            edit_->SendScintilla(Sci::SCI_STYLESETFORE, Sci::STYLE_BRACELIGHT, fore);
        if (back.isValid())
            edit_->SendScintilla(Sci::SCI_STYLESETBACK, Sci::STYLE_BRACELIGHT, back);
        for (const auto &[get, set] : {std::pair{Sci::SCI_STYLEGETBOLD, Sci::SCI_STYLESETBOLD},
                                       std::pair{Sci::SCI_STYLEGETITALIC, Sci::SCI_STYLESETITALIC},
                                       std::pair{Sci::SCI_STYLEGETUNDERLINE, Sci::SCI_STYLESETUNDERLINE}})
            edit_->SendScintilla(set, Sci::STYLE_BRACELIGHT, edit_->SendScintilla(get, SciArg(style)));
    }
    // With bracket -1 the control removes the highlight.
    edit_->SendScintilla(Sci::SCI_BRACEHIGHLIGHT, SciArg(bracket), partner);
}

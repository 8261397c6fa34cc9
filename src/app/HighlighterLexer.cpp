/*
 * Styles a QScintilla editor from a custom highlighter through Scintilla's container lexer.
 * RefreshStyles maps the highlighter's attributes to Scintilla style numbers. StyleNeeded, and a
 * zero-interval job timer for long runs, call StyleThrough, which scans lines, writes their styles
 * in batches and stores each line's end state as its line state. It stops early where a state
 * comes out unchanged and the next line is clean. Edits are noted before they happen in
 * TextModified, applied later by FinishChange, and kept as sorted dirty line ranges in dirty_ that
 * styling then cleans.
 */
#include "app/HighlighterLexer.h"
#include "app/EditorOptions.h"
#include "base/AsciiText.h"
#include "base/LineBreaks.h"
#include "highlight/LineStyles.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPalette>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <string_view>

using tarvel::TColor;
using tarvel::TCustomHighlighter;
using tarvel::THighlighterAttributes;
using tarvel::TLineState;
using tarvel::TPersistent;

namespace {

using Sci = QsciScintillaBase;

// States outside this range get ids below it, so the two never meet.
constexpr int NarrowMin = -(1 << 30);
// Worked example: a state inside the range is stored as itself; the first wide state gets id
// INT_MIN, the second INT_MIN + 1.
constexpr int NarrowMax = (1 << 30) - 1;

} // namespace

THighlighterLexer::THighlighterLexer(QsciScintilla *editor)
    : QObject(editor), editor_(editor)
{
    // The container lexer makes the control ask for styles through SCN_STYLENEEDED instead of
    // styling on its own.
    Send(Sci::SCI_SETLEXER, Sci::SCLEX_CONTAINER);
    Send(Sci::SCI_INDICSETSTYLE, StrikeOutIndicator, Sci::INDIC_STRIKE);
    Send(Sci::SCI_INDICSETFLAGS, StrikeOutIndicator, Sci::SC_INDICFLAG_VALUEBEFORE);
    connect(editor_, &QsciScintillaBase::SCN_STYLENEEDED, this, &THighlighterLexer::StyleNeeded);
    connect(editor_, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char *, int length, int, int, int, int, int, int) {
                TextModified(position, type, length);
            });
    // The before-insert and before-delete notices are added so TextModified can read the old line
    // state while the old text is still there.
    Send(Sci::SCI_SETMODEVENTMASK, Send(Sci::SCI_GETMODEVENTMASK) | Sci::SC_MOD_BEFOREINSERT | Sci::SC_MOD_BEFOREDELETE);
    editor_->installEventFilter(this);
    jobTimer_.setSingleShot(true);
    jobTimer_.setInterval(0);
    connect(&jobTimer_, &QTimer::timeout, this, &THighlighterLexer::ContinueJob);
    // A range ending at INT_MAX reaches the document's end, so the whole text starts dirty.
    dirty_.assign(1, {0, INT_MAX});
    // The early return in SetHighlighter needs a current highlighter, so this call with null still
    // sets word characters and styles and restyles.
    SetHighlighter(nullptr);
}

THighlighterLexer::~THighlighterLexer()
{
    // Unregistered so the highlighter keeps no listener that points at this object.
    if (highlighter_)
        highlighter_->RemoveChangeListener(&THighlighterLexer::ChangeThunk, this);
}

long THighlighterLexer::Send(unsigned int msg, unsigned long wParam, long lParam) const
{
    return editor_->SendScintilla(msg, wParam, lParam);
}

bool THighlighterLexer::Active() const
{
    return highlighter_ && highlighter_->Enabled();
}

void THighlighterLexer::SetHighlighter(TCustomHighlighter *highlighter)
{
    // Setting the same highlighter again does nothing; null over null still goes through the
    // rebuild.
    if (highlighter_ && highlighter_ == highlighter)
        return;
    if (highlighter_)
        highlighter_->RemoveChangeListener(&THighlighterLexer::ChangeThunk, this);
    highlighter_ = highlighter;
    if (highlighter_)
        highlighter_->AddChangeListener(&THighlighterLexer::ChangeThunk, this);
    enabled_ = Active();

    // A word is what the language calls an identifier, less its word breaks;
    // every byte of a multi-byte character counts as a letter.
    std::string chars;
    // Byte 0 is left out, which also keeps chars usable as a C string.
    for (int c = 1; c < 256; ++c) {
        const auto ch = static_cast<unsigned char>(c);
        bool word;
        if (c >= 128)
            word = true;
        else if (highlighter_)
            word = highlighter_->IdentifierCharacters().Contains(ch) &&
                   !highlighter_->WordBreakCharacters().Contains(ch);
        else
            word = tarvel::ascii::IsDigit(ch) || tarvel::ascii::IsLetter(ch) || c == '_';
        if (word)
            chars += static_cast<char>(c);
    }
    editor_->SendScintilla(Sci::SCI_SETWORDCHARS, 0UL, chars.c_str());

    // RestyleAll drops every stored line state and dirties the whole text, so the new highlighter
    // scans from the top.
    RefreshStyles();
    RestyleAll();
}

// Static so it fits the highlighter's listener of function and context; context is the this
// registered in SetHighlighter.
void THighlighterLexer::ChangeThunk(void *context, TPersistent *sender)
{
    static_cast<THighlighterLexer *>(context)->HighlighterChanged(sender);
}

void THighlighterLexer::HighlighterChanged(TPersistent *sender)
{
    // Copies taken before RefreshStyles resets them, so the test below can tell whether strike-out
    // changed.
    const bool strikeBefore = anyStrikeOut_;
    const std::vector<bool> strikeStyles = strikeOut_;
    RefreshStyles();
    // The highlighter itself changed how it cuts text into tokens; switching
    // it on or off or moving a strike-out changes what the line styles hold.
    if (sender == highlighter_ || enabled_ != Active() || strikeBefore != anyStrikeOut_ ||
        (anyStrikeOut_ && strikeStyles != strikeOut_)) {
        enabled_ = Active();
        RestyleAll();
    }
    // Colours and fonts may differ even when no restyle is needed, so the view is repainted either
    // way.
    editor_->viewport()->update();
}

bool THighlighterLexer::eventFilter(QObject *watched, QEvent *event)
{
    // Escape is taken only while progress_ is not negative: ShowProgress sets it once a long job
    // reports and EndJob resets it to -1. Otherwise the key goes on to the editor.
    if (watched == editor_ && event->type() == QEvent::KeyPress && progress_ >= 0 &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        CancelStyling();
        return true;
    }
    // Skipped while RefreshStyles is running, so an event raised during it does not start it
    // again.
    if (watched == editor_ && !inRefresh_ &&
        (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange))
        RefreshStyles();
    return QObject::eventFilter(watched, event);
}

// Worked example with STYLE_DEFAULT 32 and STYLE_LASTPREDEFINED 39: index 30 gives style 31, index
// 31 gives 32 + 8 = 40, and index 247 would give 256, past STYLE_MAX, so it becomes PlainStyle.
int THighlighterLexer::StyleForAttributeIndex(int index)
{
    // Styles 32 to 39 are Scintilla's own (default, line numbers, braces...).
    const int style = index + 1;
    if (style < Sci::STYLE_DEFAULT)
        return style;
    const int shifted = style + (Sci::STYLE_LASTPREDEFINED - Sci::STYLE_DEFAULT + 1);
    return shifted <= Sci::STYLE_MAX ? shifted : PlainStyle;
}

int THighlighterLexer::StyleOf(const THighlighterAttributes *attribute) const
{
    if (!attribute)
        return PlainStyle;
    // Binary search over styleOf_, which RefreshStyles sorts by attribute pointer; an attribute
    // with no entry, like null, gets PlainStyle.
    const auto it = std::lower_bound(styleOf_.begin(), styleOf_.end(), attribute,
                                     [](const auto &entry, const THighlighterAttributes *a) { return entry.first < a; });
    return it != styleOf_.end() && it->first == attribute ? it->second : PlainStyle;
}

void THighlighterLexer::ApplyStyle(int style, const THighlighterAttributes *attribute)
{
    const QFont font = editor_->font();
    const QColor baseFore = editor_->color();
    QColor paper = editor_->paper();
    // The paper is the editor's own, or the whitespace attribute's background when the highlighter
    // is active and sets one; every style's background defaults to it.
    if (Active())
        if (const THighlighterAttributes *space = highlighter_->DefaultAttribute(tarvel::dakWhitespace))
            if (space->Background() != tarvel::clNone)
                paper = ResolveColor(space->Background());

    QColor fore = baseFore;
    QColor back = paper;
    int fontStyle = 0;
    if (attribute) {
        if (attribute->Foreground() != tarvel::clNone)
            fore = ResolveColor(attribute->Foreground());
        if (attribute->Background() != tarvel::clNone)
            back = ResolveColor(attribute->Background());
        fontStyle = attribute->Style();
    }
    const unsigned long s = static_cast<unsigned long>(style);
    editor_->SendScintilla(Sci::SCI_STYLESETFORE, s, fore);
    editor_->SendScintilla(Sci::SCI_STYLESETBACK, s, back);
    editor_->SendScintilla(Sci::SCI_STYLESETFONT, s, font.family().toLatin1().constData());
    qreal points = font.pointSizeF();
    // A font sized in pixels is converted at the editor's DPI, so 16 px at 96 dpi gives 12 pt;
    // with neither size known, 10 pt is used.
    if (points <= 0 && font.pixelSize() > 0)
        points = font.pixelSize() * 72.0 / std::max(1, editor_->logicalDpiY());
    if (points <= 0)
        points = 10.0;
    // The fractional size is points times SC_FONT_SIZE_MULTIPLIER (100), so 10.5 pt is sent as
    // 1050.
    Send(Sci::SCI_STYLESETSIZEFRACTIONAL, s, static_cast<long>(points * int(Sci::SC_FONT_SIZE_MULTIPLIER)));
    // The editor font's own bold, italic and underline are added to the attribute's for every
    // style.
    Send(Sci::SCI_STYLESETBOLD, s, (fontStyle & tarvel::fsBold) || font.bold());
    Send(Sci::SCI_STYLESETITALIC, s, (fontStyle & tarvel::fsItalic) || font.italic());
    Send(Sci::SCI_STYLESETUNDERLINE, s, (fontStyle & tarvel::fsUnderline) || font.underline());
    // With EOL fill off, the space past a line's last character is not painted in this style's
    // background.
    Send(Sci::SCI_STYLESETEOLFILLED, s, 0);

    // strikeOut_ grows to cover this style number; DrawStrikeOut reads it to decide which runs get
    // the strike indicator.
    if (static_cast<std::size_t>(style) >= strikeOut_.size())
        strikeOut_.resize(style + 1, false);
    strikeOut_[style] = (fontStyle & tarvel::fsStrikeOut) != 0;
    if (style == PlainStyle) {
        // Past the end of the text the control shows the default style.
        const unsigned long d = Sci::STYLE_DEFAULT;
        editor_->SendScintilla(Sci::SCI_STYLESETBACK, d, back);
        Send(Sci::SCI_STYLESETSIZEFRACTIONAL, d, static_cast<long>(points * int(Sci::SC_FONT_SIZE_MULTIPLIER)));
    }
}

QColor THighlighterLexer::ResolveColor(TColor color) const
{
    return systemPalette_ ? ToQColor(color, *systemPalette_) : ToQColor(color);
}

void THighlighterLexer::SetSystemPalette(const QPalette &palette)
{
    systemPalette_ = palette;
    RefreshStyles();
}

void THighlighterLexer::RefreshStyles()
{
    if (inRefresh_)
        return;
    inRefresh_ = true;
    // Everything derived from the highlighter is reset first, so with no active highlighter only
    // PlainStyle is set up and every lookup falls back to it.
    styleOf_.clear();
    styleByIndex_.clear();
    commentIndex_ = -1;
    std::fill(strikeOut_.begin(), strikeOut_.end(), false);
    commentAttribute_ = nullptr;
    commentStyle_ = whitespaceStyle_ = PlainStyle;
    ApplyStyle(PlainStyle, nullptr);
    if (Active()) {
        const int count = highlighter_->AttributeCount();
        for (int i = 0; i < count; ++i) {
            const THighlighterAttributes *attribute = highlighter_->AttributeAt(i);
            const int style = StyleForAttributeIndex(i);
            // styleByIndex_ gets one entry per attribute index, PlainStyle where there is no
            // attribute or no free style number; FillLineStyles reads it by index.
            styleByIndex_.push_back(static_cast<char>(attribute ? style : PlainStyle));
            if (!attribute || style == PlainStyle)
                continue;
            ApplyStyle(style, attribute);
            styleOf_.emplace_back(attribute, style);
        }
        // Sorted by pointer for the binary search in StyleOf.
        std::sort(styleOf_.begin(), styleOf_.end());
        commentAttribute_ = highlighter_->DefaultAttribute(tarvel::dakComment);
        // commentIndex_ lets ScanInto tell from a line's last attribute index alone whether the
        // line ends inside a comment.
        commentIndex_ = commentAttribute_ ? highlighter_->AttributeIndex(commentAttribute_) : -1;
        commentStyle_ = StyleOf(commentAttribute_);
        whitespaceStyle_ = StyleOf(highlighter_->DefaultAttribute(tarvel::dakWhitespace));
    }
    anyStrikeOut_ = std::find(strikeOut_.begin(), strikeOut_.end(), true) != strikeOut_.end();
    inRefresh_ = false;
}

void THighlighterLexer::RestyleAll()
{
    // The pending change is closed before the reset below, so it is not applied afterwards to the
    // fresh all-dirty range.
    FinishChange();
    ForgetLineStates();
    Send(Sci::SCI_SETINDICATORCURRENT, StrikeOutIndicator);
    Send(Sci::SCI_INDICATORCLEARRANGE, 0, Send(Sci::SCI_GETLENGTH));
    // With end-styled back at 0, the control asks again for styles of everything it shows.
    Send(Sci::SCI_STARTSTYLING, 0, 0);
    editor_->viewport()->update();
}

void THighlighterLexer::DocumentShown(bool plainStyles)
{
    // A change begun before belongs to the other document.
    change_ = TPendingChange();
    // When the highlighter is off and plainStyles is set, no restyle starts: only the job ends and
    // the line states are dropped.
    if (Active() || !plainStyles) {
        RestyleAll();
        return;
    }
    EndJob();
    ForgetLineStates();
    editor_->viewport()->update();
}

void THighlighterLexer::ForgetLineStates()
{
    dirty_.assign(1, {0, INT_MAX});
    wideStateIds_.clear();
    wideStates_.clear();
}

int THighlighterLexer::EncodeState(TLineState state)
{
    if (state >= NarrowMin && state <= NarrowMax)
        return static_cast<int>(state);
    auto [it, added] = wideStateIds_.try_emplace(state, static_cast<int>(wideStates_.size()));
    if (added)
        wideStates_.push_back(state);
    // Ids are clamped so the largest is NarrowMin - 1, keeping every id below the narrow range;
    // NarrowMin - INT_MIN - 1 equals 2^30 - 1.
    return INT_MIN + std::min(it->second, NarrowMin - INT_MIN - 1);
}

TLineState THighlighterLexer::DecodeState(int stored) const
{
    if (stored >= NarrowMin)
        return stored;
    // The difference is taken in long long so it cannot overflow; an id with no recorded state
    // decodes to 0.
    const auto index = static_cast<std::size_t>(static_cast<long long>(stored) - INT_MIN);
    return index < wideStates_.size() ? wideStates_[index] : 0;
}

void THighlighterLexer::StylePlain(long from, long to)
{
    if (to <= from)
        return;
    Send(Sci::SCI_STARTSTYLING, from, 0);
    Send(Sci::SCI_SETSTYLING, to - from, PlainStyle);
}

TLineState THighlighterLexer::StartStateOfLine(int line)
{
    FinishChange();
    if (line <= 0 || !Active())
        return 0;
    const long lineStart = Send(Sci::SCI_POSITIONFROMLINE, line);
    if (Send(Sci::SCI_GETENDSTYLED) < lineStart || IsDirty(line - 1))
        StyleThrough(line - 1, nullptr, 0);
    return DecodeState(static_cast<int>(Send(Sci::SCI_GETLINESTATE, line - 1)));
}

void THighlighterLexer::StyleNeeded(int position)
{
    FinishChange();
    const int lastLine = static_cast<int>(Send(Sci::SCI_LINEFROMPOSITION, std::max(position, 0)));
    if (!Active()) {
        const int lineCount = static_cast<int>(Send(Sci::SCI_GETLINECOUNT));
        // With no active highlighter, plain style is applied from the start of the line holding
        // end-styled through the end of the requested line.
        const long start = Send(Sci::SCI_POSITIONFROMLINE, Send(Sci::SCI_LINEFROMPOSITION, Send(Sci::SCI_GETENDSTYLED)));
        const long end = lastLine + 1 < lineCount ? Send(Sci::SCI_POSITIONFROMLINE, lastLine + 1) : Send(Sci::SCI_GETLENGTH);
        StylePlain(start, end);
        return;
    }
    // A hidden control (printing) and whoever asks through StyleNow() need
    // the styles at once; the window on screen must keep answering.
    if (urgent_ || !editor_->isVisible()) {
        StyleThrough(lastLine, nullptr, 0);
        return;
    }
    // After Escape, styling waits while the view still starts at the line it showed then; any
    // scroll ends the pause.
    if (cancelledTop_ >= 0) {
        if (Send(Sci::SCI_GETFIRSTVISIBLELINE) == cancelledTop_)
            return;
        cancelledTop_ = -1;
    }
    QElapsedTimer clock;
    clock.start();
    // Kept as the job's start, so progress counts the bytes done from here.
    const long from = Send(Sci::SCI_GETENDSTYLED);
    // A first slice runs at once; only when it runs out of time does the background job take over.
    if (StyleThrough(lastLine, &clock, pace_.SliceMs))
        return;
    // A job already running is stretched to the further line instead of started again.
    if (jobLine_ >= 0) {
        jobLine_ = std::max(jobLine_, lastLine);
        return;
    }
    jobLine_ = lastLine;
    jobStart_ = from;
    jobClock_.start();
    jobTimer_.start();
}

void THighlighterLexer::StyleNow(long position)
{
    const bool outer = urgent_;
    urgent_ = true;
    // SCI_COLOURISE over the unstyled part raises the styling request, which StyleNeeded then does
    // in one go because urgent_ is set; the old value is restored for nested calls.
    Send(Sci::SCI_COLOURISE, Send(Sci::SCI_GETENDSTYLED), position);
    urgent_ = outer;
}

void THighlighterLexer::ContinueJob()
{
    if (jobLine_ < 0)
        return;
    if (!Active()) {
        EndJob();
        return;
    }
    FinishChange();
    // Clamped because lines may have been deleted since the job began.
    jobLine_ = std::min(jobLine_, static_cast<int>(Send(Sci::SCI_GETLINECOUNT)) - 1);
    QElapsedTimer clock;
    clock.start();
    if (StyleThrough(jobLine_, &clock, pace_.SliceMs)) {
        EndJob();
        editor_->viewport()->update();
        return;
    }
    // Progress shows only after the job has run ProgressAfterMs. Example: a start at byte 1000, a
    // target of 11000 and end-styled at 6000 give 50. The value stays at 99 or below until EndJob
    // clears it.
    if (jobClock_.elapsed() >= pace_.ProgressAfterMs) {
        const long target = Send(Sci::SCI_POSITIONFROMLINE, jobLine_ + 1);
        const long done = Send(Sci::SCI_GETENDSTYLED) - jobStart_;
        // SCI_POSITIONFROMLINE returns -1 past the last line, in which case the text length is the
        // target.
        const long total = std::max(1L, (target < 0 ? Send(Sci::SCI_GETLENGTH) : target) - jobStart_);
        ShowProgress(static_cast<int>(std::clamp(done * 100 / total, 0L, 99L)));
    }
    jobTimer_.start();
}

void THighlighterLexer::EndJob()
{
    jobLine_ = -1;
    jobTimer_.stop();
    ShowProgress(-1);
}

void THighlighterLexer::CancelStyling()
{
    if (jobLine_ < 0)
        return;
    EndJob();
    cancelledTop_ = static_cast<int>(Send(Sci::SCI_GETFIRSTVISIBLELINE));
}

void THighlighterLexer::ShowProgress(int percent)
{
    // Only changes are emitted; -1 means no progress to show.
    if (percent == progress_)
        return;
    progress_ = percent;
    emit StylingProgressChanged(percent);
}

bool THighlighterLexer::StyleThrough(int lastLine, const QElapsedTimer *clock, qint64 deadlineMs)
{
    // Returns true once lastLine is styled or nothing below needs styling, and false when the
    // clock passed deadlineMs between batches; end-styled is left where styling stopped, so the
    // next call resumes there.
    const long length = Send(Sci::SCI_GETLENGTH);
    const int lineCount = static_cast<int>(Send(Sci::SCI_GETLINECOUNT));
    lastLine = std::min(lastLine, lineCount - 1);
    int line = static_cast<int>(Send(Sci::SCI_LINEFROMPOSITION, Send(Sci::SCI_GETENDSTYLED)));
    // A line can be dirty above the first unstyled byte: an edit just after
    // a lone CR, or a split CR LF, changes the line that ends there.
    if (!dirty_.empty())
        line = std::min(line, dirty_.front().first);
    // Raised to the start line so at least one line is styled.
    lastLine = std::max(lastLine, line);
    long lineStart = Send(Sci::SCI_POSITIONFROMLINE, line);
    // The start state is the stored end state of the line above.
    TLineState state = line == 0 ? 0 : DecodeState(static_cast<int>(Send(Sci::SCI_GETLINESTATE, line - 1)));
    Send(Sci::SCI_STARTSTYLING, lineStart, 0);

    // Each batch is read in place and styled with one message; it ends where
    // the styling stops or at a line start some bytes on.
    for (;;) {
        // A batch ends on the line holding the byte BatchBytes further on, clamped to lie between
        // line and lastLine.
        int batchLast = static_cast<int>(Send(Sci::SCI_LINEFROMPOSITION, std::min(length, lineStart + pace_.BatchBytes)));
        batchLast = std::clamp(batchLast, line, lastLine);
        const long batchEnd = batchLast + 1 < lineCount ? Send(Sci::SCI_POSITIONFROMLINE, batchLast + 1) : length;
        const long batchLength = batchEnd - lineStart;
        // The control's own buffer; it stays put while only styles change.
        const char *text =
            batchLength > 0 ? reinterpret_cast<const char *>(Send(Sci::SCI_GETRANGEPOINTER, lineStart, batchLength)) : "";
        if (styleBuffer_.size() < static_cast<std::size_t>(batchLength))
            styleBuffer_.resize(static_cast<std::size_t>(batchLength));
        char *styles = styleBuffer_.data();
        const char *const textEnd = text + batchLength;
        const char *p = text;

        for (int l = line;; ++l) {
            const char *lineEnd = tarvel::FindLineBreak(p, textEnd);
            // Every line except the batch's last ends after its line break; the last one runs to
            // batchEnd, so each byte of the batch gets exactly one style.
            const char *next = l == batchLast ? textEnd : tarvel::PastLineBreak(lineEnd, textEnd);
            state = ScanInto(std::string_view(p, static_cast<std::size_t>(lineEnd - p)), l, state, styles + (p - text),
                             static_cast<std::size_t>(next - p));
            p = next;
            const int newStored = EncodeState(state);
            const int oldStored = static_cast<int>(Send(Sci::SCI_GETLINESTATE, l));
            // Each change of a line state is a notice and a redraw in the control.
            if (newStored != oldStored)
                Send(Sci::SCI_SETLINESTATE, l, newStored);
            // The line is styled now, so it leaves the dirty ranges.
            CleanLine(l);
            // Last line of the document: everything is styled, so no dirty range remains.
            if (l + 1 >= lineCount) {
                FlushStyles(lineStart, styles, p - text);
                dirty_.clear();
                return true;
            }
            const bool nextDirty = IsDirty(l + 1);
            if (newStored == oldStored && !nextDirty) {
                // The lines below were styled from this very state: skip to
                // the next place an edit touched, or to the end.
                FlushStyles(lineStart, styles, p - text);
                const int skipTo = FirstDirtyAfter(l);
                if (skipTo >= lineCount) {
                    // End-styled moves to the end of the text, telling the control all of it is
                    // styled.
                    Send(Sci::SCI_STARTSTYLING, length, 0);
                    return true;
                }
                lineStart = Send(Sci::SCI_POSITIONFROMLINE, skipTo);
                Send(Sci::SCI_STARTSTYLING, lineStart, 0);
                // The next dirty line lies past what was asked; styling resumes from it at the
                // next request.
                if (skipTo > lastLine)
                    return true;
                line = skipTo;
                state = DecodeState(static_cast<int>(Send(Sci::SCI_GETLINESTATE, skipTo - 1)));
                break;
            }
            // The state changed or the next line is dirty: marking the next line dirty makes the
            // change travel down when styling goes on.
            if (l >= lastLine) {
                FlushStyles(lineStart, styles, p - text);
                if (!nextDirty)
                    MarkDirty(l + 1, l + 1);
                return true;
            }
            if (l == batchLast) {
                FlushStyles(lineStart, styles, p - text);
                line = l + 1;
                lineStart = batchEnd;
                break;
            }
        }
        // Time is checked only between batches, so a slice can overrun by up to one batch.
        if (clock && clock->elapsed() >= deadlineMs)
            return false;
    }
}

TLineState THighlighterLexer::ScanInto(std::string_view text, int line, TLineState startState, char *styles,
                                       std::size_t total)
{
    if (line == 0)
        highlighter_->ResetLineState();
    else
        highlighter_->SetLineState(startState);
    // One call per line; each token's style is a table entry by attribute
    // index, not a search.
    highlighter_->ScanLine(text, line, tokens_);
    // FillLineStyles writes each token's style and reports where the tokens stop and the last
    // attribute index.
    const tarvel::TLineStylesEnd filled = tarvel::FillLineStyles(
        tokens_, styleByIndex_.data(), styleByIndex_.size(), static_cast<char>(PlainStyle), text.size(), styles);
    const int lastIndex = filled.LastAttribute;
    // Past a NUL the rest of the line is not scanned: it keeps the look of an
    // open comment, or plain space.
    const int rest = lastIndex >= 0 && lastIndex == commentIndex_ ? commentStyle_ : whitespaceStyle_;
    // Fills from where the tokens stop through total, which also covers the line break bytes.
    std::fill(styles + filled.End, styles + total, static_cast<char>(rest));
    return highlighter_->LineState();
}

void THighlighterLexer::FlushStyles(long begin, const char *styles, long length)
{
    if (length <= 0)
        return;
    // SCI_SETSTYLINGEX styles from the current styling position and moves it on, so successive
    // flushes follow each other.
    editor_->SendScintilla(Sci::SCI_SETSTYLINGEX, static_cast<unsigned long>(length), styles);
    DrawStrikeOut(begin, styles, static_cast<std::size_t>(length));
}

void THighlighterLexer::DrawStrikeOut(long begin, const char *styles, std::size_t length)
{
    if (!anyStrikeOut_)
        return;
    Send(Sci::SCI_SETINDICATORCURRENT, StrikeOutIndicator);
    // Cleared first, so text moved out of a strike-out style loses its line.
    Send(Sci::SCI_INDICATORCLEARRANGE, begin, static_cast<long>(length));
    for (std::size_t i = 0; i < length;) {
        const auto style = static_cast<unsigned char>(styles[i]);
        std::size_t j = i + 1;
        // Runs of equal style become one indicator range each.
        while (j < length && styles[j] == styles[i])
            ++j;
        if (style < strikeOut_.size() && strikeOut_[style]) {
            const int fore = static_cast<int>(Send(Sci::SCI_STYLEGETFORE, style));
            // The constructor's VALUEBEFORE flag makes each range's value its strike colour, here
            // the style's foreground.
            Send(Sci::SCI_SETINDICATORVALUE, fore | Sci::SC_INDICVALUEBIT);
            Send(Sci::SCI_INDICATORFILLRANGE, begin + static_cast<long>(i), static_cast<long>(j - i));
        }
        i = j;
    }
}

void THighlighterLexer::TextModified(int position, int type, int length)
{
    // Only the before-notices with text in them count; the previous change is closed before a new
    // one is begun.
    if (!(type & (Sci::SC_MOD_BEFOREINSERT | Sci::SC_MOD_BEFOREDELETE)) || length <= 0)
        return;
    FinishChange();
    if (type & Sci::SC_MOD_BEFOREDELETE) {
        // The merged line will end where the last deleted line ended; keep
        // the state that the line after it was styled from.
        const int first = static_cast<int>(Send(Sci::SCI_LINEFROMPOSITION, position));
        const int last = static_cast<int>(Send(Sci::SCI_LINEFROMPOSITION, position + length));
        deletedEndState_ = static_cast<int>(Send(Sci::SCI_GETLINESTATE, last > first ? last : first));
    }
    // change_ records the edit now; FinishChange applies it to the dirty ranges and line states
    // once the text has changed.
    change_.Begin(*editor_, type, position, length);
    // Before the repaint the edit asks for, which comes after posted calls.
    if (!editStylePosted_) {
        // A single posted call serves every edit made before it runs.
        editStylePosted_ = true;
        QMetaObject::invokeMethod(this, &THighlighterLexer::StyleEditedView, Qt::QueuedConnection);
    }
}

// Styles in the paint make the control throw away what it drew and draw the
// whole view again; styled here first, a keystroke repaints just its line.
void THighlighterLexer::StyleEditedView()
{
    editStylePosted_ = false;
    if (!Active() || !editor_->isVisible())
        return;
    // SCI_DOCLINEFROMVISIBLE maps the last visible row to a document line, so folded lines are
    // counted; styling is requested through the end of that line.
    const long lastShown = Send(Sci::SCI_DOCLINEFROMVISIBLE,
                                Send(Sci::SCI_GETFIRSTVISIBLELINE) + Send(Sci::SCI_LINESONSCREEN));
    StyleNeeded(static_cast<int>(Send(Sci::SCI_GETLINEENDPOSITION, lastShown)));
}

void THighlighterLexer::FinishChange()
{
    // Does nothing unless change_.Finish reports a completed change to apply.
    if (!change_.Finish(*editor_))
        return;
    const int linesAdded = change_.LinesAdded;
    // A CR just before the change pairs with an LF at its edge into one line
    // end, so the change's start can now lie on another line than before.
    const int lineNow = static_cast<int>(Send(Sci::SCI_LINEFROMPOSITION, change_.Position));
    if (change_.Inserted) {
        const int line = change_.Line;
        if (linesAdded != 0)
            ShiftDirty(line, linesAdded);
        // New lines take a neighbour's stored state; the last of them must
        // hold what the old line ended with, as the line below relies on it.
        if (linesAdded > 0)
            Send(Sci::SCI_SETLINESTATE, line + linesAdded, Send(Sci::SCI_GETLINESTATE, line));
        // An LF put after a lone CR ends the CR's line, which is above.
        MarkDirty(std::min(line, lineNow), line + std::max(linesAdded, 0));
    } else {
        // A cut that brings an LF up to a lone CR joins the CR's line with
        // the lines below; a cut of the LF of a CR LF starts the next line
        // there. Either way what is left of the cut lines is where it starts now.
        const int line = lineNow;
        if (linesAdded != 0)
            ShiftDirty(line, linesAdded);
        // The joined line takes the state saved before the delete, the end state of the last
        // deleted line.
        if (linesAdded < 0)
            Send(Sci::SCI_SETLINESTATE, line, deletedEndState_);
        MarkDirty(line, line);
    }
}

// dirty_ is a sorted list of disjoint inclusive ranges with gaps between them. Example: with [2,3]
// and [6,8], marking 4 to 5 finds [2,3] (it touches 4), widens it to [2,5], then swallows [6,8],
// leaving [2,8].
void THighlighterLexer::MarkDirty(int first, int last)
{
    auto it = std::lower_bound(dirty_.begin(), dirty_.end(), first,
                               [](const std::pair<int, int> &r, int v) { return r.second < v - 1; });
    // it: the first range that ends at or after first - 1 (touching counts).
    if (it == dirty_.end() || (last != INT_MAX && it->first > last + 1)) {
        dirty_.insert(it, {first, last});
        return;
    }
    it->first = std::min(it->first, first);
    it->second = std::max(it->second, last);
    auto next = it + 1;
    // A range open to INT_MAX swallows every later one.
    while (next != dirty_.end() && (it->second == INT_MAX || next->first <= it->second + 1)) {
        it->second = std::max(it->second, next->second);
        ++next;
    }
    dirty_.erase(it + 1, next);
}

void THighlighterLexer::ShiftDirty(int line, int linesAdded)
{
    auto shift = [line, linesAdded](int x) {
        if (x <= line || x == INT_MAX)
            return x;
        if (linesAdded > 0)
            return x > INT_MAX - linesAdded ? INT_MAX - 1 : x + linesAdded;
        return std::max(line, x + linesAdded);
    };
    // Walks from the back and stops at the first range ending at or before line, as earlier ranges
    // are unchanged.
    for (auto it = dirty_.rbegin(); it != dirty_.rend(); ++it) {
        if (it->second <= line)
            break;
        it->first = shift(it->first);
        it->second = shift(it->second);
    }
    // Ranges inside deleted lines collapse onto the same line.
    std::vector<std::pair<int, int>> merged;
    merged.reserve(dirty_.size());
    for (const auto &r : dirty_) {
        if (!merged.empty() && (merged.back().second == INT_MAX || r.first <= merged.back().second + 1))
            merged.back().second = std::max(merged.back().second, r.second);
        else
            merged.push_back(r);
    }
    dirty_.swap(merged);
}

void THighlighterLexer::CleanLine(int line)
{
    // Takes one line out of its range: a one-line range goes, an end is trimmed, or a middle line
    // splits the range, so [2,8] cleaned at 5 becomes [2,4] and [6,8].
    auto it = std::lower_bound(dirty_.begin(), dirty_.end(), line,
                               [](const std::pair<int, int> &r, int v) { return r.second < v; });
    if (it == dirty_.end() || it->first > line)
        return;
    if (it->first == it->second) {
        dirty_.erase(it);
    } else if (it->first == line) {
        ++it->first;
    } else if (it->second == line) {
        --it->second;
    } else {
        const int end = it->second;
        it->second = line - 1;
        dirty_.insert(it + 1, {line + 1, end});
    }
}

bool THighlighterLexer::IsDirty(int line) const
{
    // The first range ending at or after line; the line is dirty if that range also starts at or
    // before it.
    auto it = std::lower_bound(dirty_.begin(), dirty_.end(), line,
                               [](const std::pair<int, int> &r, int v) { return r.second < v; });
    return it != dirty_.end() && it->first <= line;
}

int THighlighterLexer::FirstDirtyAfter(int line) const
{
    // The first dirty line after line, or INT_MAX when there is none; a range already covering
    // line + 1 gives line + 1.
    auto it = std::lower_bound(dirty_.begin(), dirty_.end(), line + 1,
                               [](const std::pair<int, int> &r, int v) { return r.second < v; });
    if (it == dirty_.end())
        return INT_MAX;
    return std::max(it->first, line + 1);
}

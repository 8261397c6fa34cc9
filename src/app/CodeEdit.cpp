/*
 * Wraps a QScintilla control as the text editor. It loads and hands back the text as raw bytes,
 * reports the caret's column and line, and runs the selection modes, gutter, colours and file
 * drops. Edits are followed only through before-insert and before-delete notices. TextModified
 * records each one, and FinishChange completes the one before it. Two tallies ride on these
 * notices: the count of bytes that are not line breaks, and a column anchor that lets CaretPos
 * count characters from a known point instead of from the line start.
 */
#include "app/CodeEdit.h"
#include "app/FileDrop.h"
#include "app/EditorFont.h"
#include "app/HighlighterLexer.h"

#include "app/ShellHost.h"
#include "base/LineBreaks.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStatusBar>
#include <QUrl>

#include <algorithm>
#include <cstring>

namespace {

// The control's own accessibility object counts every character before the
// caret at each caret move, so a keystroke near the end of a big file would
// cost the whole file. Qt asks for one whenever a widget shows, also with no
// assistive technology running; then the editor gets a plain one.
QAccessibleInterface *PlainAccessible(const QString &className, QObject *object)
{
    // The factory answers only for this class and only while no assistive technology is active;
    // returning null leaves the request to other factories.
    if (className != QLatin1String(TCodeEdit::staticMetaObject.className()) || QAccessible::isActive())
        return nullptr;
    auto *widget = qobject_cast<QWidget *>(object);
    return widget ? new QAccessibleWidget(widget, QAccessible::EditableText) : nullptr;
}

// These are caret moves, which grow a rectangle when pressed with Alt and Shift.
bool IsBlockGrowKey(int key)
{
    switch (key) {
    case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up: case Qt::Key_Down:
    case Qt::Key_Home: case Qt::Key_End: case Qt::Key_PageUp: case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

// The result is the length minus the bytes CountLineBreakBytes reports as line breaks in the
// stretch.
quint64 NonBreakBytes(const char *text, long length)
{
    return quint64(length) - tarvel::CountLineBreakBytes(text, std::size_t(length));
}

} // namespace

TCodeEdit::TCodeEdit(QWidget *parent) : QsciScintilla(parent)
{
    // After the control's own factory, so that it is asked first.
    static const bool accessibleInstalled = (QAccessible::installFactory(PlainAccessible), true);
    (void)accessibleInstalled;
    setUtf8(true);
    setEolMode(EolUnix);
    // Undo collection starts on; LoadBytes switches it off only while text is loaded.
    SendScintilla(SCI_SETUNDOCOLLECTION, 1);

    setFont(EditorFont(QStringLiteral("Courier New"), 10)); // 13 pixels at 96 dpi
    gutterFont_ = EditorFont(QStringLiteral("Courier New"), 8); // 11 pixels at 96 dpi
    setMarginsFont(gutterFont_);

    // Margin 0 is the line-number gutter; the others stay out of the way.
    setMarginLineNumbers(0, true);
    setMarginWidth(1, 0);
    setMarginWidth(2, 0);
    setCaretLineVisible(true);
    SendScintilla(SCI_SETCARETLINEVISIBLEALWAYS, 1);
    setEdgeMode(EdgeLine);
    setEdgeColumn(78);
    setTabWidth(8);
    setIndentationsUseTabs(false);
    setAutoIndent(true);
    // Virtual space lets the caret stand past a line's end; CaretPos and CaretPastEndOfLine both
    // take it into account.
    SetCursorBeyondEol(true);
    // The scroll width starts at one pixel and, with tracking on, widens to the longest line
    // drawn.
    SendScintilla(SCI_SETSCROLLWIDTH, 1);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1);

    // Keys the document handles itself or that do nothing here.
    SendScintilla(SCI_CLEARCMDKEY, SCK_BACK + (SCMOD_SHIFT << 16));
    // SCI_CLEARCMDKEY takes the key code in the low 16 bits and the modifiers above them.
    // keyPressEvent also swallows Shift+Backspace before the control sees it.
    SendScintilla(SCI_CLEARCMDKEY, SCK_RETURN + (SCMOD_SHIFT << 16));

    // Changes are followed through the notices sent before them only: the
    // after-change notice makes the control count every character before the
    // change for accessibility, so one keystroke would cost the whole file.
    // Styles and line states change line by line as text is styled, and no
    // one here follows them. A notice goes out when any of its bits is in the
    // mask, so only these are; marks in the undo history come only when undo
    // or redo passes them.
    SendScintilla(SCI_SETMODEVENTMASK, SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE | SC_MOD_CHANGEFOLD |
                                           SC_MOD_CHANGEMARKER | SC_MOD_CONTAINER);
    // A container notice carries an undo mark's token. The swap token goes to SwapMarkPerformed
    // and any other token to UndoMarkPerformed, each with a flag for undo rather than redo. Every
    // other notice goes first to KeptDocumentsBeforeEdit, then to TextModified, which ignores fold
    // and marker notices.
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char *, int length, int, int, int, int, int token, int) {
                if (type & SC_MOD_CONTAINER) {
                    if (token == SwapMarkToken)
                        SwapMarkPerformed((type & SC_PERFORMED_UNDO) != 0);
                    else
                        emit UndoMarkPerformed(token, (type & SC_PERFORMED_UNDO) != 0);
                } else {
                    KeptDocumentsBeforeEdit(type);
                    TextModified(position, type, length);
                }
            });
    UpdateGutterWidth();
    lexer_ = new THighlighterLexer(this);
    // Styling progress shows as a percentage in the status bar; a negative value clears the
    // message.
    connect(lexer_, &THighlighterLexer::StylingProgressChanged, this, &TCodeEdit::ShowStylingProgress);
}

void TCodeEdit::ShowStylingProgress(int percent)
{
    // The window's own status bar, never one made for the asking.
    auto *bar = window()->findChild<QStatusBar *>(QString(), Qt::FindDirectChildrenOnly);
    // In a window with no status bar of its own as a direct child, nothing is shown.
    if (!bar)
        return;
    if (percent < 0)
        bar->clearMessage();
    else
        bar->showMessage(QStringLiteral("Styling %1 %").arg(percent));
}

void TCodeEdit::setColor(const QColor &c)
{
    QsciScintilla::setColor(c);
    // Each change of the default text or paper colour rebuilds the lexer's styles; lexer_ is
    // checked because it may not exist yet.
    if (lexer_)
        lexer_->RefreshStyles();
}

void TCodeEdit::setPaper(const QColor &c)
{
    QsciScintilla::setPaper(c);
    if (lexer_)
        lexer_->RefreshStyles();
}

void TCodeEdit::LoadBytes(const QByteArray &bytes)
{
    // Kept documents are released before the text is replaced.
    ReleaseKeptDocuments();
    const bool wasReadOnly = isReadOnly();
    // Read-only is lifted for the load, since the control refuses edits then, and restored at the
    // end.
    if (wasReadOnly)
        SendScintilla(SCI_SETREADONLY, 0);
    // With collection off and the buffer emptied afterwards, the load cannot be undone.
    SendScintilla(SCI_SETUNDOCOLLECTION, 0);
    SendScintilla(SCI_CLEARALL);
    // Empty bytes skip SCI_ADDTEXT; SCI_CLEARALL has already emptied the document.
    if (!bytes.isEmpty())
        SendScintilla(SCI_ADDTEXT, static_cast<uintptr_t>(bytes.size()), bytes.constData());
    SendScintilla(SCI_SETUNDOCOLLECTION, 1);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    // A forced modified flag is dropped and the loaded text becomes the save point, so the
    // document starts unmodified.
    forcedModified_ = false;
    SendScintilla(SCI_SETSAVEPOINT);
    SendScintilla(SCI_GOTOPOS, 0);
    // New lines typed into the file take the file's first line break.
    const int lf = bytes.indexOf('\n');
    const int cr = bytes.indexOf('\r');
    // A CR before any LF picks the break: CR then LF means Windows, and a lone CR means Mac. No CR
    // before the first LF, or no break at all, means Unix. For example, "a\r\nb" has cr 1 and lf
    // 2, so Windows is chosen.
    if (cr >= 0 && (lf < 0 || cr < lf))
        setEolMode(lf == cr + 1 ? EolWindows : EolMac);
    else
        setEolMode(EolUnix);
    if (wasReadOnly)
        SendScintilla(SCI_SETREADONLY, 1);
}

QByteArray TCodeEdit::Bytes() const
{
    const long length = SendScintilla(SCI_GETLENGTH);
    // The character pointer gives the control's text as one block, which the QByteArray copies.
    // Empty text gives an empty array.
    const char *data = static_cast<const char *>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    if (!data || length <= 0)
        return {};
    return QByteArray(data, length);
}

int TCodeEdit::LineCount() const
{
    const int lines = static_cast<int>(SendScintilla(SCI_GETLINECOUNT));
    const long lastStart = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(lines - 1));
    const long length = SendScintilla(SCI_GETLENGTH);
    // Scintilla counts the empty line after a final line break, and it is left out here. For
    // example, "a\n" gives 2 lines with the last starting at 2, which equals the length, so the
    // result is 1. Empty text gives 0.
    return lastStart == length ? lines - 1 : lines;
}

QByteArray TCodeEdit::LineBytes(int line) const
{
    // A line out of range gives an empty array.
    if (line < 0 || line >= SendScintilla(SCI_GETLINECOUNT))
        return {};
    const long start = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    // One extra byte holds the terminator that SCI_GETTEXTRANGE writes, and it is cut off
    // afterwards. The range stops at the line end, so the line break is not included.
    QByteArray result(static_cast<int>(end - start) + 1, '\0');
    SendScintilla(SCI_GETTEXTRANGE, start, end, result.data());
    result.truncate(static_cast<int>(end - start));
    return result;
}

const char *TCodeEdit::RangePointer(long position, long length) const
{
    // The pointer is into the control's own buffer and holds only until the document next changes.
    return reinterpret_cast<const char *>(
        SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(position), length));
}

void TCodeEdit::TextModified(long position, int type, long length)
{
    // Only insertions and deletions of at least one byte count; fold and marker notices come
    // through here too.
    if (length <= 0 || !(type & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE)))
        return;
    // The previous change is completed before this one starts, so the tallies take the changes one
    // at a time in order.
    FinishChange();
    ++changeCount_;
    // A deletion is counted now, while its bytes are still in the buffer.
    if (type & SC_MOD_BEFOREDELETE)
        TextAboutToBeDeleted(position, length);
    // An insertion's bytes are not there yet, so the change is recorded and FinishChange counts it
    // later.
    change_.Begin(*this, type, position, length);
    // The control's own signal went with its after-change notice; it comes
    // once the change is done, one for a burst.
    if (!afterChangePosted_) {
        // The flag stays set until the queued call runs, so a burst of notices in one event loop
        // pass queues only one call. That call finishes the last change before the gutter width is
        // updated and textChanged goes out.
        afterChangePosted_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                afterChangePosted_ = false;
                FinishChange();
                UpdateGutterWidth();
                emit textChanged();
            },
            Qt::QueuedConnection);
    }
}

void TCodeEdit::FinishChange() const
{
    // TextInserted runs only when change_.Finish reports a pending change completed and that
    // change was an insertion.
    if (change_.Finish(*this) && change_.Inserted)
        TextInserted(change_.Position, change_.Length);
}

void TCodeEdit::TextInserted(long position, long length) const
{
    const char *text = RangePointer(position, length);
    // Without a pointer, every inserted byte counts as a non-break byte.
    nonBreakBytes_ += text ? NonBreakBytes(text, length) : quint64(length);
    TColumnAnchor &a = column_;
    // The anchor holds the character count from its line start to pos, so an insertion at or after
    // pos leaves it right.
    if (!a.valid || position >= a.pos)
        return;
    // An insertion before the anchor's line shifts the whole anchor. For example, 3 bytes above an
    // anchor at lineStart 100 and pos 110 move them to 103 and 113.
    if (position < a.lineStart) {
        a.lineStart += length;
        a.pos += length;
        return;
    }
    // Inside the counted stretch: it stays one stretch unless a line break came in.
    if (!text || std::memchr(text, '\n', std::size_t(length)) || std::memchr(text, '\r', std::size_t(length))) {
        // A line break inside the stretch moves the line start, so the anchor is dropped and
        // CaretPos recounts from the caret's line start.
        a.valid = false;
        return;
    }
    // Characters are counted rather than bytes, since a multi-byte UTF-8 character is one column.
    a.chars += SendScintilla(SCI_COUNTCHARACTERS, static_cast<unsigned long>(position), position + length);
    columnBytesCounted_ += quint64(length);
    a.pos += length;
}

void TCodeEdit::TextAboutToBeDeleted(long position, long length)
{
    const char *text = RangePointer(position, length);
    // Without a pointer, the whole tally is taken as removed; the subtraction is clamped so the
    // unsigned count stops at zero.
    const quint64 removed = text ? NonBreakBytes(text, length) : nonBreakBytes_;
    nonBreakBytes_ -= std::min(removed, nonBreakBytes_);
    TColumnAnchor &a = column_;
    if (!a.valid || position >= a.pos)
        return;
    const long end = position + length;
    // A deletion ending exactly at lineStart takes the break before the line, so it falls to the
    // last case and drops the anchor.
    if (end < a.lineStart) {
        // The line break before the line start stays.
        a.lineStart -= length;
        a.pos -= length;
    } else if (position >= a.lineStart && end <= a.pos) {
        // A deletion between lineStart and pos takes its characters off the count while they are
        // still there to count.
        a.chars -= SendScintilla(SCI_COUNTCHARACTERS, static_cast<unsigned long>(position), end);
        columnBytesCounted_ += quint64(length);
        a.pos -= length;
    } else {
        // A deletion that straddles lineStart or pos invalidates the anchor.
        a.valid = false;
    }
}

void TCodeEdit::CaretPos(int &column, int &line) const
{
    // Any pending insertion is counted first, so the anchor matches the text.
    FinishChange();
    const long pos = SendScintilla(SCI_GETCURRENTPOS);
    const long lineIndex = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos));
    const long lineStart = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(lineIndex));
    TColumnAnchor &a = column_;
    // Still the caret's line when it starts where the anchor's line started:
    // edits before it moved the anchor along.
    if (!a.valid || a.lineStart != lineStart) {
        // Counting starts again from the caret's line start.
        a.lineStart = lineStart;
        a.pos = lineStart;
        a.chars = 0;
        a.valid = true;
    }
    // Only the characters between the anchor and the caret are counted, in either direction, so
    // moving along a line costs the distance moved, not the whole line.
    if (pos >= a.pos)
        a.chars += SendScintilla(SCI_COUNTCHARACTERS, static_cast<unsigned long>(a.pos), pos);
    else
        a.chars -= SendScintilla(SCI_COUNTCHARACTERS, static_cast<unsigned long>(pos), a.pos);
    columnBytesCounted_ += quint64(pos >= a.pos ? pos - a.pos : a.pos - pos);
    a.pos = pos;
    // Virtual space past the line end adds columns, and both results are 1-based. For example, a
    // caret 3 characters into its line with 2 virtual spaces gives column 6.
    const long virt = SendScintilla(SCI_GETSELECTIONNCARETVIRTUALSPACE,
                                    static_cast<unsigned long>(SendScintilla(SCI_GETMAINSELECTION)));
    column = static_cast<int>(a.chars + virt) + 1;
    line = static_cast<int>(lineIndex) + 1;
}

bool TCodeEdit::CaretPastEndOfLine() const
{
    const long pos = SendScintilla(SCI_GETCURRENTPOS);
    const long lineIndex = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos));
    const long virt = SendScintilla(SCI_GETSELECTIONNCARETVIRTUALSPACE,
                                    static_cast<unsigned long>(SendScintilla(SCI_GETMAINSELECTION)));
    // The line end position lies before the line break, so a caret just before the break counts as
    // past the end.
    return virt > 0 || pos >= SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(lineIndex));
}

int TCodeEdit::CharCodeAtCaret() const
{
    // The result is -1 past the line end or when no byte follows; otherwise it is the code point
    // of the character at the caret.
    if (CaretPastEndOfLine())
        return -1;
    const long pos = SendScintilla(SCI_GETCURRENTPOS);
    // SCI_POSITIONAFTER steps over one whole character, so a multi-byte sequence is read together.
    const long next = SendScintilla(SCI_POSITIONAFTER, static_cast<unsigned long>(pos));
    QByteArray bytes(static_cast<int>(next - pos) + 1, '\0');
    SendScintilla(SCI_GETTEXTRANGE, pos, next, bytes.data());
    bytes.truncate(static_cast<int>(next - pos));
    if (bytes.isEmpty())
        return -1;
    const QString text = QString::fromUtf8(bytes);
    // A replacement character counts only if the bytes are its own UTF-8 form. When decoding gives
    // something else or more than one code point, the first byte's value is used; for example, a
    // lone 0xE9 gives 233.
    const QList<uint> codes = text.toUcs4();
    // A byte that is not UTF-8 shows its own value.
    if (codes.size() != 1 || (codes.first() == 0xFFFD && bytes != "\xEF\xBF\xBD"))
        return static_cast<unsigned char>(bytes.at(0));
    return static_cast<int>(codes.first());
}

bool TCodeEdit::IsModified() const
{
    // The text is modified when SetModified(true) forced it or when it differs from the save
    // point.
    return forcedModified_ || SendScintilla(SCI_GETMODIFY) != 0;
}

void TCodeEdit::SetModified(bool value)
{
    // False marks the current text as saved. True forces the modified state without an edit, and
    // emits modificationChanged only when the text was not modified already.
    if (!value) {
        forcedModified_ = false;
        SendScintilla(SCI_SETSAVEPOINT);
        // The file holds this text now, no longer what the others were saved as.
        for (auto *kept : {&formerDocuments_, &laterDocuments_})
            for (TKeptDocument &document : *kept)
                document.writtenMeanwhile = true;
    } else if (!IsModified()) {
        // The control knows no modified text without an edit, so it is kept here.
        forcedModified_ = true;
        emit modificationChanged(true);
    }
}

bool TCodeEdit::OverwriteMode() const
{
    return SendScintilla(SCI_GETOVERTYPE) != 0;
}

bool TCodeEdit::HasSelection() const
{
    return SendScintilla(SCI_GETSELECTIONEMPTY) == 0;
}

bool TCodeEdit::CanPaste() const
{
    // Pasting needs both the control's own answer and text on the clipboard; other clipboard data
    // does not count.
    if (SendScintilla(SCI_CANPASTE) == 0)
        return false;
    const QClipboard *clipboard = QApplication::clipboard();
    const QMimeData *mime = clipboard ? clipboard->mimeData() : nullptr;
    return mime && mime->hasText();
}

void TCodeEdit::SetSelectionMode(int mode)
{
    // Modes outside smNormal to smColumn fall back to normal.
    if (mode < smNormal || mode > smColumn)
        mode = smNormal;
    selectionMode_ = mode;
    // Changing the mode ends any layout keeping from a growing block.
    KeepLineLayouts(false);
    // Scintilla's own modes would make every caret move extend the selection;
    // the keys and the mouse pick the selection kind instead (see below).
    SendScintilla(SCI_SETSELECTIONMODE, SC_SEL_STREAM);
    // SCI_CANCEL leaves any selection state the control itself was in.
    SendScintilla(SCI_CANCEL);
}

void TCodeEdit::SetGutter(bool visible, bool showLineNumbers, int digitCount)
{
    gutterVisible_ = visible;
    gutterLineNumbers_ = showLineNumbers;
    // Digits are clamped to 1 through 12. The value -1 makes UpdateGutterWidth set the margin even
    // when the digit count has not changed.
    gutterDigits_ = qBound(1, digitCount, 12);
    gutterShownDigits_ = -1;
    setMarginLineNumbers(0, showLineNumbers);
    UpdateGutterWidth();
}

void TCodeEdit::UpdateGutterWidth()
{
    // With numbers shown, the width is the larger of the set minimum and the digits in the line
    // count; without numbers it is one digit, and hidden it is none. For example, a minimum of 3
    // with 12345 lines gives 5. The margin is sized as that many zeros plus one, and set only when
    // the count changes.
    int digits = 0;
    if (gutterVisible_ && gutterLineNumbers_) {
        digits = gutterDigits_;
        for (int n = lines(), d = 1; n >= 10; n /= 10)
            digits = qMax(digits, ++d);
    } else if (gutterVisible_) {
        digits = 1;
    }
    if (digits == gutterShownDigits_)
        return;
    gutterShownDigits_ = digits;
    if (digits == 0)
        setMarginWidth(0, 0);
    else
        setMarginWidth(0, QString(digits + 1, QLatin1Char('0')));
}

void TCodeEdit::SetRightEdge(int column)
{
    // Zero or less hides the edge line.
    if (column > 0) {
        setEdgeMode(EdgeLine);
        setEdgeColumn(column);
    } else {
        setEdgeMode(EdgeNone);
    }
}

void TCodeEdit::SetActiveLineColor(const QColor &color)
{
    if (color.isValid())
        setCaretLineBackgroundColor(color);
}

void TCodeEdit::SetColorScheme(const TElementColors *c)
{
    // Each entry applies only when its colour converts to a valid QColor, so an unset part of the
    // scheme leaves the current colour in place. c is read as an array indexed by the ce
    // constants.
    auto set = [](tarvel::TColor value, auto apply) {
        const QColor color = ToQColor(value);
        if (color.isValid())
            apply(color);
    };
    set(c[ceText].Background, [this](const QColor &q) { setPaper(q); });
    set(c[ceText].Foreground, [this](const QColor &q) { setColor(q); });
    set(c[ceSelectedText].Background, [this](const QColor &q) { setSelectionBackgroundColor(q); });
    set(c[ceSelectedText].Foreground, [this](const QColor &q) { setSelectionForegroundColor(q); });
    set(c[ceActiveLine].Background, [this](const QColor &q) { SetActiveLineColor(q); });
    set(c[ceGutter].Background, [this](const QColor &q) { setMarginsBackgroundColor(q); });
    set(c[ceGutter].Foreground, [this](const QColor &q) { setMarginsForegroundColor(q); });
}

void TCodeEdit::SetSystemColors()
{
    setPaper(ToQColor(syscolor::Window));
    setColor(ToQColor(syscolor::WindowText));
    setSelectionBackgroundColor(ToQColor(syscolor::Highlight));
    setSelectionForegroundColor(ToQColor(syscolor::HighlightText));
    SetActiveLineColor(ToQColor(syscolor::InfoBk));
}

void TCodeEdit::SetTabsToSpaces(bool value)
{
    setIndentationsUseTabs(!value);
}

void TCodeEdit::SetCursorBeyondEol(bool value)
{
    // Rectangular selections always reach into virtual space; free caret movement past line ends
    // is added only when value is true.
    SendScintilla(SCI_SETVIRTUALSPACEOPTIONS,
                  value ? SCVS_RECTANGULARSELECTION | SCVS_USERACCESSIBLE : SCVS_RECTANGULARSELECTION);
}

void TCodeEdit::SetShowSpecialChars(bool value)
{
    specialChars_ = value;
    // Spaces and line ends are shown or hidden together.
    setWhitespaceVisibility(value ? WsVisible : WsInvisible);
    setEolVisibility(value);
}

void TCodeEdit::SetWordWrapOn(bool value)
{
    setWrapMode(value ? WrapWord : WrapNone);
}

bool TCodeEdit::WordWrapOn() const
{
    return wrapMode() != WrapNone;
}

void TCodeEdit::SetHideSelection(bool value)
{
    hideSelection_ = value;
    // Without focus the setting applies at once; with focus, focusOutEvent hides the selection and
    // focusInEvent shows it again.
    if (!hasFocus())
        SendScintilla(SCI_HIDESELECTION, value ? 1 : 0);
}

void TCodeEdit::SetEditorFont(const QFont &font)
{
    setFont(font);
    setMarginsFont(gutterFont_);
    // Resetting to -1 makes the gutter width get set again under the new font.
    gutterShownDigits_ = -1;
    UpdateGutterWidth();
}

int TCodeEdit::HeightForLines(int lines) const
{
    const int lineHeight = int(SendScintilla(SCI_TEXTHEIGHT, 0UL));
    const int scrollBar = SendScintilla(SCI_GETHSCROLLBAR) ? horizontalScrollBar()->sizeHint().height() : 0;
    return lines * lineHeight + scrollBar + 2 * frameWidth();
}

void TCodeEdit::BlockIndent(bool increase)
{
    if (isReadOnly())
        return;
    int lineFrom, indexFrom, lineTo, indexTo;
    getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
    // With no selection (line -1), only the caret's line is indented.
    if (lineFrom < 0) {
        int line, index;
        getCursorPosition(&line, &index);
        lineFrom = lineTo = line;
    } else if (lineTo > lineFrom && indexTo == 0) {
        --lineTo; // a selection ending at a line start leaves that line alone
    }
    // All lines are indented as one undo step.
    beginUndoAction();
    for (int line = lineFrom; line <= lineTo; ++line) {
        if (increase)
            indent(line);
        else
            unindent(line);
    }
    endUndoAction();
}

void TCodeEdit::DuplicateLine()
{
    if (isReadOnly())
        return;
    beginUndoAction();
    // The copy goes below the line, and the caret follows it down; both count as one undo step.
    SendScintilla(SCI_LINEDUPLICATE);
    SendScintilla(SCI_LINEDOWN);
    endUndoAction();
}

void TCodeEdit::GoToLine(int line)
{
    const int count = qMax(1, LineCount());
    // The line is 1-based and clamped to the lines there are.
    line = qBound(1, line, count) - 1;
    const long first = SendScintilla(SCI_GETFIRSTVISIBLELINE);
    const long onScreen = SendScintilla(SCI_LINESONSCREEN);
    const long visible = SendScintilla(SCI_VISIBLEFROMDOCLINE, static_cast<unsigned long>(line));
    const bool offScreen = visible < first || visible >= first + onScreen;
    SendScintilla(SCI_GOTOLINE, static_cast<unsigned long>(line));
    if (offScreen)
        SendScintilla(SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(qMax(0L, visible - onScreen / 2)));
}

void TCodeEdit::ReplaceSelection(const QString &text)
{
    if (isReadOnly())
        return;
    // The text is converted to UTF-8, the encoding the control is set to.
    const QByteArray bytes = text.toUtf8();
    beginUndoAction();
    SendScintilla(SCI_REPLACESEL, bytes.constData());
    endUndoAction();
}

void TCodeEdit::SetHighlighter(tarvel::TCustomHighlighter *highlighter)
{
    // Setting the same highlighter again does nothing and sends no signal.
    if (highlighter_ == highlighter)
        return;
    highlighter_ = highlighter;
    lexer_->SetHighlighter(highlighter);
    emit HighlighterChanged();
}

void TCodeEdit::focusInEvent(QFocusEvent *event)
{
    QsciScintilla::focusInEvent(event);
    if (hideSelection_)
        SendScintilla(SCI_HIDESELECTION, 0);
    emit FocusGained();
}

void TCodeEdit::focusOutEvent(QFocusEvent *event)
{
    QsciScintilla::focusOutEvent(event);
    // A menu (also one opened from the keyboard through the menu bar) or another
    // window taking the keyboard leaves the document active, so that the command
    // it runs still reaches it.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason
        || reason == Qt::ActiveWindowFocusReason)
        return;
    if (hideSelection_)
        SendScintilla(SCI_HIDESELECTION, 1);
    emit FocusLost();
}

void TCodeEdit::keyPressEvent(QKeyEvent *event)
{
    // The keypad modifier is masked off so keypad keys act like the main ones.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    // Shift+Backspace is swallowed, in line with its command key having been cleared in the
    // constructor.
    if (event->key() == Qt::Key_Backspace && mods == Qt::ShiftModifier) {
        event->accept();
        return;
    }
    // In column mode, Shift with a caret key grows a rectangle instead of a stream selection.
    if (mods == Qt::ShiftModifier && selectionMode_ == smColumn) {
        int command = 0;
        switch (event->key()) {
        case Qt::Key_Left: command = SCI_CHARLEFTRECTEXTEND; break;
        case Qt::Key_Right: command = SCI_CHARRIGHTRECTEXTEND; break;
        case Qt::Key_Up: command = SCI_LINEUPRECTEXTEND; break;
        case Qt::Key_Down: command = SCI_LINEDOWNRECTEXTEND; break;
        case Qt::Key_Home: command = SCI_VCHOMERECTEXTEND; break;
        case Qt::Key_End: command = SCI_LINEENDRECTEXTEND; break;
        case Qt::Key_PageUp: command = SCI_PAGEUPRECTEXTEND; break;
        case Qt::Key_PageDown: command = SCI_PAGEDOWNRECTEXTEND; break;
        default: break;
        }
        if (command) {
            // Layouts are kept before the command runs, because each step of the growing rectangle
            // lays out all its lines.
            KeepLineLayouts(true);
            SendScintilla(command);
            event->accept();
            return;
        }
    }
    // The control's own rectangle keys (Alt+Shift+arrows) grow a block the
    // same way in every mode.
    if (mods == (Qt::AltModifier | Qt::ShiftModifier) && IsBlockGrowKey(event->key()))
        KeepLineLayouts(true);
    QsciScintilla::keyPressEvent(event);
    PerformPendingSwap();
    // Once no rectangle is selected, the layout cache shrinks back to the caret line.
    if (SendScintilla(SCI_SELECTIONISRECTANGLE) == 0)
        KeepLineLayouts(false);
    // In line mode, a Shift selection is widened to whole lines after the key's move.
    if (selectionMode_ == smLine && (mods & Qt::ShiftModifier))
        SnapLineSelection();
}

void TCodeEdit::SnapLineSelection()
{
    if (!HasSelection())
        return;
    // The selection is stretched to whole lines in its own direction. Forward, it runs from the
    // anchor line's start to the caret line's end; backward, from the anchor line's end to the
    // caret line's start.
    const long anchor = SendScintilla(SCI_GETANCHOR);
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const long anchorLine = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(anchor));
    const long caretLine = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret));
    long newAnchor, newCaret;
    if (caret >= anchor) {
        newAnchor = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(anchorLine));
        newCaret = SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(caretLine));
    } else {
        newAnchor = SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(anchorLine));
        newCaret = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(caretLine));
    }
    if (newAnchor != anchor || newCaret != caret)
        SendScintilla(SCI_SETSEL, static_cast<unsigned long>(newAnchor), newCaret);
}

// The control lays out every line of a rectangle each time it grows, one
// line layout kept at a time: a block grown key by key or by a drag costs the
// square of its height. While one grows, every layout is kept.
void TCodeEdit::KeepLineLayouts(bool keep)
{
    if (keep == keepingLayouts_)
        return;
    keepingLayouts_ = keep;
    // SC_CACHE_DOCUMENT keeps the layout of every line, while SC_CACHE_CARET keeps only the caret
    // line's.
    SendScintilla(SCI_SETLAYOUTCACHE, keep ? SC_CACHE_DOCUMENT : SC_CACHE_CARET);
}

void TCodeEdit::mousePressEvent(QMouseEvent *event)
{
    QsciScintilla::mousePressEvent(event);
    // A plain left press in column mode starts a block drag from the position the press set; Shift
    // with the press extends as the control does.
    columnDrag_ = selectionMode_ == smColumn && event->button() == Qt::LeftButton
                  && !(event->modifiers() & Qt::ShiftModifier);
    if (columnDrag_)
        columnAnchor_ = SendScintilla(SCI_GETCURRENTPOS);
    // Alt and a drag make a rectangle in any mode.
    KeepLineLayouts(columnDrag_ || (event->button() == Qt::LeftButton && (event->modifiers() & Qt::AltModifier)));
    if (selectionMode_ == smLine && (event->modifiers() & Qt::ShiftModifier))
        SnapLineSelection();
}

void TCodeEdit::mouseMoveEvent(QMouseEvent *event)
{
    if (columnDrag_ && (event->buttons() & Qt::LeftButton)) {
        // A block from the press point to the mouse, however the text runs.
        const QPoint at = event->position().toPoint();
        // Coordinates above or left of the view are clamped to zero.
        const long pos = SendScintilla(SCI_POSITIONFROMPOINT, static_cast<unsigned long>(qMax(0, at.x())),
                                       static_cast<long>(qMax(0, at.y())));
        SendScintilla(SCI_SETRECTANGULARSELECTIONANCHOR, static_cast<unsigned long>(columnAnchor_));
        SendScintilla(SCI_SETRECTANGULARSELECTIONCARET, static_cast<unsigned long>(pos));
        event->accept();
        return;
    }
    QsciScintilla::mouseMoveEvent(event);
    if (selectionMode_ == smLine && (event->buttons() & Qt::LeftButton))
        SnapLineSelection();
}

void TCodeEdit::mouseReleaseEvent(QMouseEvent *event)
{
    if (!columnDrag_) {
        QsciScintilla::mouseReleaseEvent(event);
        if (SendScintilla(SCI_SELECTIONISRECTANGLE) == 0)
            KeepLineLayouts(false);
        return;
    }
    columnDrag_ = false;
    // The rectangle is read before the control's release handling, which can turn it into a stream
    // selection; if that happens, the rectangle is put back.
    const long anchor = SendScintilla(SCI_GETRECTANGULARSELECTIONANCHOR);
    const long caret = SendScintilla(SCI_GETRECTANGULARSELECTIONCARET);
    const bool rectangle = SendScintilla(SCI_SELECTIONISRECTANGLE) != 0;
    QsciScintilla::mouseReleaseEvent(event);
    if (rectangle && SendScintilla(SCI_SELECTIONISRECTANGLE) == 0) {
        SendScintilla(SCI_SETRECTANGULARSELECTIONANCHOR, static_cast<unsigned long>(anchor));
        SendScintilla(SCI_SETRECTANGULARSELECTIONCARET, static_cast<unsigned long>(caret));
    }
    // Layouts stay kept while the rectangle remains.
    KeepLineLayouts(rectangle);
}

void TCodeEdit::dragEnterEvent(QDragEnterEvent *event)
{
    // A drag holding local files is accepted so the files can be opened; any other drag goes to
    // the control.
    if (!DroppedLocalFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
        return;
    }
    QsciScintilla::dragEnterEvent(event);
}

void TCodeEdit::dragMoveEvent(QDragMoveEvent *event)
{
    if (!DroppedLocalFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
        return;
    }
    QsciScintilla::dragMoveEvent(event);
}

void TCodeEdit::dropEvent(QDropEvent *event)
{
    const QStringList files = DroppedLocalFiles(event->mimeData());
    if (!files.isEmpty()) {
        event->acceptProposedAction();
        emit FilesDropped(files);
        return;
    }
    QsciScintilla::dropEvent(event);
}

void TCodeEdit::contextMenuEvent(QContextMenuEvent *event)
{
    // The shell's editor menu, when there is one, replaces the control's own.
    if (QMenu *menu = ShellHost().EditorPopupMenu()) {
        menu->exec(event->globalPos());
        event->accept();
        return;
    }
    QsciScintilla::contextMenuEvent(event);
}

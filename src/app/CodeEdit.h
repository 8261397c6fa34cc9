#pragma once
// The editing control: a QsciScintilla in UTF-8 mode with the few things the
// documents rely on put into one place.

#include "app/EditAppIntfs.h"
#include "app/EditorOptions.h"
#include "app/PendingChange.h"

#include <Qsci/qsciscintilla.h>

#include <QByteArray>
#include <QStringList>
#include <limits>
#include <vector>

namespace tarvel { class TCustomHighlighter; }
class THighlighterLexer;

class TCodeEdit : public QsciScintilla {
    Q_OBJECT
public:
    explicit TCodeEdit(QWidget *parent = nullptr);
    ~TCodeEdit() override;

    // Text as exact bytes; loading empties the undo history and the modified flag.
    void LoadBytes(const QByteArray &bytes);
    // Puts a document filled elsewhere (a loader's, on a worker thread) in
    // place of the control's own, with the settings the control keeps per
    // document; takes over the caller's reference. nonBreakBytes: its bytes
    // that are not line breaks, counted where it was filled. The undo history
    // and the modified flag start afresh.
    void AdoptDocument(void *document, quint64 nonBreakBytes);
    // The same for a converted text, but the shown document is kept: one undo
    // step (holding the mark undoToken unless it is 0) shows it again with
    // its own history, and redo the converted one. modified: whether the
    // converted text counts as modified.
    void AdoptConversion(void *document, quint64 nonBreakBytes, bool modified, int undoToken);
    // Documents kept for undo and redo across conversions.
    std::size_t KeptDocumentCount() const { return formerDocuments_.size() + laterDocuments_.size(); }
    QByteArray Bytes() const;

    // Lines as a text list counts them: a final line break ends the last line
    // rather than starting an empty one, and an empty text has no lines.
    int LineCount() const;
    QByteArray LineBytes(int line) const; // 0-based, without the line break
    // Kept up to date by each edit, so asking costs nothing.
    bool AllLinesEmpty() const
    {
        FinishChange();
        return nonBreakBytes_ == 0;
    }

    // 1-based caret column (in characters, virtual space included) and line.
    // Counts only from where it last counted, so asking again on a long line
    // costs what the caret moved.
    void CaretPos(int &column, int &line) const;
    // Bytes the caret column was counted over so far.
    quint64 ColumnBytesCounted() const
    {
        FinishChange();
        return columnBytesCounted_;
    }
    bool CaretPastEndOfLine() const;
    // Code of the character right of the caret, -1 at the end of the line.
    int CharCodeAtCaret() const;

    bool IsModified() const;
    // Grows with every change of the text.
    quint64 ChangeCount() const { return changeCount_; }
    void SetModified(bool value);
    bool OverwriteMode() const;
    bool HasSelection() const;
    bool CanPaste() const;

    int SelectionMode() const { return selectionMode_; }
    void SetSelectionMode(int mode);

    void SetGutter(bool visible, bool showLineNumbers, int digitCount);
    void SetRightEdge(int column);
    void SetActiveLineColor(const QColor &color);
    // The user's scheme (text, selection, active line, gutter; a colour of
    // none keeps what is there), or the desktop's colours.
    void SetColorScheme(const TElementColors *colors);
    void SetSystemColors();
    void SetTabsToSpaces(bool value);
    void SetCursorBeyondEol(bool value);
    void SetShowSpecialChars(bool value);
    bool ShowsSpecialChars() const { return specialChars_; }
    void SetWordWrapOn(bool value);
    bool WordWrapOn() const;
    void SetHideSelection(bool value);
    // The text font; the gutter keeps its own.
    void SetEditorFont(const QFont &font);
    // The height that shows this many lines of the text font, frame and
    // (unless switched off) horizontal scroll bar included.
    int HeightForLines(int lines) const;

    void BlockIndent(bool increase);
    // Copy of the caret line below it, one undo step; the caret moves down.
    void DuplicateLine();
    // Moves the caret to column 1 of the line (clamped), scrolling it into view.
    void GoToLine(int line);
    // Replaces the selection (or inserts at the caret) as one undo step.
    void ReplaceSelection(const QString &text);

    tarvel::TCustomHighlighter *Highlighter() const { return highlighter_; }
    void SetHighlighter(tarvel::TCustomHighlighter *highlighter);
    THighlighterLexer *Lexer() const { return lexer_; }
    // The control's own colours; the highlighter's styles follow them.
    void setColor(const QColor &c) override;
    void setPaper(const QColor &c) override;
    // Undo and redo may pass a conversion, which shows another document.
    void undo() override;
    void redo() override;

signals:
    void FocusGained();
    void FocusLost();
    void FilesDropped(const QStringList &fileNames);
    void HighlighterChanged();
    // A mark put in the undo history (SCI_ADDUNDOACTION) was undone or redone
    // with the step that holds it.
    void UndoMarkPerformed(int token, bool undone);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void ShowStylingProgress(int percent);
    const char *RangePointer(long position, long length) const;
    void TextModified(long position, int type, long length);
    void FinishChange() const;
    void TextInserted(long position, long length) const;
    void TextAboutToBeDeleted(long position, long length);
    void UpdateGutterWidth();
    void SnapLineSelection();
    void KeepLineLayouts(bool keep);

    // A document out of sight, one reference to it held, with where its view
    // was.
    struct TKeptDocument {
        void *document = nullptr;
        long anchor = 0;
        long caret = 0;
        long topLine = 0;
        quint64 nonBreakBytes = 0;
        bool writtenMeanwhile = false; // its save point no longer holds
        bool plainStyles = false;      // styled as plain text, as far as it is styled
    };
    enum class TSwap { None, Back, Forward };
    // The undo mark that links a converted text's document with the former
    // one; encoding marks count up from 1 and never reach it.
    static constexpr int SwapMarkToken = std::numeric_limits<int>::max();
    void ShowDocument(void *document, quint64 nonBreakBytes, bool plainStyles);
    void ShowFilledDocument(void *document, quint64 nonBreakBytes);
    TKeptDocument KeepShownDocument();
    void ReleaseDocuments(std::vector<TKeptDocument> &documents);
    void ReleaseKeptDocuments();
    void SwapMarkPerformed(bool undone);
    void PerformPendingSwap();
    void KeptDocumentsBeforeEdit(int type);

    int selectionMode_ = smNormal;
    bool gutterVisible_ = true;
    bool gutterLineNumbers_ = true;
    int gutterDigits_ = 4;
    int gutterShownDigits_ = 0;
    bool specialChars_ = false;
    bool hideSelection_ = false;
    quint64 changeCount_ = 0;
    bool afterChangePosted_ = false;
    mutable TPendingChange change_;
    bool forcedModified_ = false; // set modified without an edit (its file is gone)
    mutable quint64 nonBreakBytes_ = 0; // bytes of the text that are not line breaks
    // A line start and a position on that line, with the characters between
    // them and no line break in between.
    struct TColumnAnchor {
        bool valid = false;
        long lineStart = 0;
        long pos = 0;
        long chars = 0;
    };
    mutable TColumnAnchor column_;
    mutable quint64 columnBytesCounted_ = 0;
    bool columnDrag_ = false;
    long columnAnchor_ = 0;
    bool keepingLayouts_ = false;
    QFont gutterFont_;
    tarvel::TCustomHighlighter *highlighter_ = nullptr;
    THighlighterLexer *lexer_ = nullptr;
    // Undo reaches the former documents, the last first; redo the later ones.
    std::vector<TKeptDocument> formerDocuments_;
    std::vector<TKeptDocument> laterDocuments_;
    TSwap pendingSwap_ = TSwap::None;
    bool swapping_ = false;
};

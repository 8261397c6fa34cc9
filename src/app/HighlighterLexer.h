#pragma once
// Feeds one of our highlighters to a QsciScintilla through container lexing:
// every attribute is a style of the control, line states live in the control,
// and an edit restyles from the changed line only until a line state repeats
// (or until the end of what Scintilla asks for, since it styles on demand).
// What the window on screen asks for beyond a slice of time is styled over
// later turns of the event loop, with the progress in the status bar once it
// takes long.

#include "app/PendingChange.h"
#include "highlight/HighlighterBase.h"

#include <QColor>
#include <QElapsedTimer>
#include <QObject>
#include <QPalette>
#include <QTimer>

#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

class QsciScintilla;

class THighlighterLexer : public QObject {
    Q_OBJECT
public:
    // Style of text that no attribute colours (also the whole text without a
    // highlighter).
    static constexpr int PlainStyle = 0;
    // Scintilla has no strike-out style, so an indicator draws it.
    static constexpr int StrikeOutIndicator = 20;

    explicit THighlighterLexer(QsciScintilla *editor);
    ~THighlighterLexer() override;

    tarvel::TCustomHighlighter *Highlighter() const { return highlighter_; }
    void SetHighlighter(tarvel::TCustomHighlighter *highlighter);

    // Rebuilds the styles from the attributes and the control's own colours
    // and font (QsciScintilla::color(), paper(), font()); call after those change.
    void RefreshStyles();
    // Forgets every line state and styles the text again from the first line.
    void RestyleAll();
    // The control shows another document. Without a highlighter, styles that
    // are plain already stay: a huge text shown far down needs no pass from
    // its first line. Otherwise as RestyleAll.
    void DocumentShown(bool plainStyles);
    // A highlighter colours the text (not plain text).
    bool Active() const;
    // System colours of attributes come from this palette instead of the
    // desktop's (a printout resolves them as on a light desktop).
    void SetSystemPalette(const QPalette &palette);
    // Draws the strike-out of the struck-out styles among these, which the
    // text from begin holds.
    void DrawStrikeOut(long begin, const char *styles, std::size_t length);
    bool IsStruckOut(int style) const
    {
        return style >= 0 && static_cast<std::size_t>(style) < strikeOut_.size() && strikeOut_[style];
    }

    // Style number that the attribute at this index of AttributeAt() gets.
    static int StyleForAttributeIndex(int index);
    // Style of an attribute of the current highlighter; PlainStyle when unknown.
    int StyleOf(const tarvel::THighlighterAttributes *attribute) const;

    // The state the line starts in as the control colours it: the lines
    // above are styled first when they are not yet.
    tarvel::TLineState StartStateOfLine(int line);

    // The value kept in the control for a line state, and back.
    int EncodeState(tarvel::TLineState state);
    tarvel::TLineState DecodeState(int stored) const;

    // How styling shares the time with the rest of the window.
    struct TPace {
        int SliceMs = 25;            // styled per request or per turn of the event loop
        int ProgressAfterMs = 500;   // a job running longer shows its progress
        long BatchBytes = 1L << 20;  // text styled per message to the control
    };
    void SetPace(const TPace &pace) { pace_ = pace; }
    // Styles the text up to position before returning, however long it takes
    // (-1: all of it).
    void StyleNow(long position);
    // A paint asked for more than one slice, and the rest is still styling.
    bool StylingPending() const { return jobLine_ >= 0; }
    // Percent styled of the pending job while its progress shows, else -1.
    int StylingProgress() const { return progress_; }
    // Stops the pending job; what it did not reach stays unstyled until the
    // view moves.
    void CancelStyling();

signals:
    void StylingProgressChanged(int percent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static void ChangeThunk(void *context, tarvel::TPersistent *sender);
    void HighlighterChanged(tarvel::TPersistent *sender);
    void StyleNeeded(int position);
    void StyleEditedView();
    void TextModified(int position, int type, int length);
    void FinishChange();
    // Every line counts as unstyled, and no line state is known.
    void ForgetLineStates();
    long Send(unsigned int msg, unsigned long wParam = 0, long lParam = 0) const;
    // Styles from the first unstyled line through lastLine; with a deadline,
    // stops at the first batch boundary past it. True when lastLine is done.
    bool StyleThrough(int lastLine, const QElapsedTimer *clock, qint64 deadlineMs);
    // Scans one line into styles; returns its end state.
    tarvel::TLineState ScanInto(std::string_view text, int line, tarvel::TLineState startState, char *styles,
                                std::size_t total);
    void FlushStyles(long begin, const char *styles, long length);
    void ContinueJob();
    void EndJob();
    void ShowProgress(int percent);
    void ApplyStyle(int style, const tarvel::THighlighterAttributes *attribute);
    QColor ResolveColor(tarvel::TColor color) const;
    void StylePlain(long from, long to);

    // Lines whose styles or stored end states cannot be trusted: sorted,
    // disjoint, inclusive ranges; the last one usually runs to the end.
    void MarkDirty(int first, int last);
    void ShiftDirty(int line, int linesAdded);
    void CleanLine(int line);
    bool IsDirty(int line) const;
    int FirstDirtyAfter(int line) const;

    QsciScintilla *editor_;
    tarvel::TCustomHighlighter *highlighter_ = nullptr;
    bool enabled_ = false;
    std::vector<std::pair<const tarvel::THighlighterAttributes *, int>> styleOf_; // sorted by pointer
    std::vector<char> styleByIndex_; // by attribute index
    int commentIndex_ = -1;          // attribute index of the comment look
    tarvel::TLineTokens tokens_;     // kept, so styling a line allocates nothing
    std::vector<bool> strikeOut_;                                                 // by style
    bool anyStrikeOut_ = false;
    int commentStyle_ = PlainStyle;
    int whitespaceStyle_ = PlainStyle;
    const tarvel::THighlighterAttributes *commentAttribute_ = nullptr;
    std::vector<std::pair<int, int>> dirty_;
    TPendingChange change_;
    int deletedEndState_ = 0;
    std::vector<char> styleBuffer_;
    // Line states too wide for Scintilla's int, numbered apart from the rest.
    std::unordered_map<tarvel::TLineState, int> wideStateIds_;
    std::vector<tarvel::TLineState> wideStates_;
    bool inRefresh_ = false;
    std::optional<QPalette> systemPalette_;

    TPace pace_;
    bool urgent_ = false;
    bool editStylePosted_ = false;
    int jobLine_ = -1;          // the last line the pending job styles, -1 without one
    long jobStart_ = 0;         // where it began styling
    QElapsedTimer jobClock_;
    QTimer jobTimer_;
    int progress_ = -1;
    int cancelledTop_ = -1;     // first visible line when a job was cancelled
};

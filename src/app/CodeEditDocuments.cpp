// The control's documents: one filled elsewhere taking the shown one's place,
// and a converted text's document kept beside the former one, so that undo
// and redo go from one to the other as one step each, each with its own
// history. Neither the control nor the window's thread ever copies or clears
// the huge text on the way.
#include "app/CodeEdit.h"
#include "app/HighlighterLexer.h"

#include <QMetaObject>
#include <QScopedValueRollback>

#include <string>
#include <utility>

TCodeEdit::~TCodeEdit()
{
    ReleaseKeptDocuments();
}

void TCodeEdit::ShowDocument(void *document, quint64 nonBreakBytes, bool plainStyles)
{
    // The control keeps these with the document, not the view.
    static constexpr std::pair<unsigned, unsigned> kept[] = {
        {SCI_GETCODEPAGE, SCI_SETCODEPAGE},
        {SCI_GETLINEENDTYPESALLOWED, SCI_SETLINEENDTYPESALLOWED},
        {SCI_GETLEXER, SCI_SETLEXER},
        {SCI_GETTABWIDTH, SCI_SETTABWIDTH},
        {SCI_GETINDENT, SCI_SETINDENT},
        {SCI_GETUSETABS, SCI_SETUSETABS},
        {SCI_GETTABINDENTS, SCI_SETTABINDENTS},
        {SCI_GETBACKSPACEUNINDENTS, SCI_SETBACKSPACEUNINDENTS},
        {SCI_GETEOLMODE, SCI_SETEOLMODE},
        {SCI_GETREADONLY, SCI_SETREADONLY},
    };
    long values[std::size(kept)];
    for (std::size_t i = 0; i < std::size(kept); ++i)
        values[i] = SendScintilla(kept[i].first);
    static constexpr std::pair<unsigned, unsigned> classes[] = {
        {SCI_GETWORDCHARS, SCI_SETWORDCHARS},
        {SCI_GETWHITESPACECHARS, SCI_SETWHITESPACECHARS},
        {SCI_GETPUNCTUATIONCHARS, SCI_SETPUNCTUATIONCHARS},
    };
    std::string chars[std::size(classes)];
    for (std::size_t i = 0; i < std::size(classes); ++i) {
        chars[i].resize(std::size_t(SendScintilla(classes[i].first, 0UL, static_cast<char *>(nullptr))));
        SendScintilla(classes[i].first, 0UL, chars[i].data());
    }
    FinishChange();
    SendScintilla(SCI_SETDOCPOINTER, 0UL, document);
    SendScintilla(SCI_RELEASEDOCUMENT, 0UL, document);
    for (std::size_t i = 0; i < std::size(kept); ++i)
        SendScintilla(kept[i].second, static_cast<unsigned long>(values[i]));
    for (std::size_t i = 0; i < std::size(classes); ++i)
        SendScintilla(classes[i].second, 0UL, chars[i].c_str());
    nonBreakBytes_ = nonBreakBytes;
    column_.valid = false;
    ++changeCount_;
    lexer_->DocumentShown(plainStyles);
    UpdateGutterWidth();
    emit textChanged();
}

// A filled document's styles are all zero, which is plain text's style: it
// counts as styled through its end.
void TCodeEdit::ShowFilledDocument(void *document, quint64 nonBreakBytes)
{
    static_assert(THighlighterLexer::PlainStyle == 0);
    ShowDocument(document, nonBreakBytes, true);
    if (!lexer_->Active())
        SendScintilla(SCI_STARTSTYLING, static_cast<unsigned long>(SendScintilla(SCI_GETLENGTH)), 0L);
}

void TCodeEdit::AdoptDocument(void *document, quint64 nonBreakBytes)
{
    ReleaseKeptDocuments();
    ShowFilledDocument(document, nonBreakBytes);
    SendScintilla(SCI_SETUNDOCOLLECTION, 1);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    forcedModified_ = false;
    SendScintilla(SCI_SETSAVEPOINT);
}

void TCodeEdit::AdoptConversion(void *document, quint64 nonBreakBytes, bool modified, int undoToken)
{
    FinishChange();
    // The mark takes the place of the shown document's redo, which is gone;
    // redone, it shows the converted text again.
    ReleaseDocuments(laterDocuments_);
    SendScintilla(SCI_ADDUNDOACTION, static_cast<unsigned long>(SwapMarkToken), 0L);
    formerDocuments_.push_back(KeepShownDocument());
    ShowFilledDocument(document, nonBreakBytes);
    SendScintilla(SCI_SETUNDOCOLLECTION, 1);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETSAVEPOINT);
    // The converted text's first undo step: undone, it puts the former
    // encoding back and shows the former document.
    SendScintilla(SCI_BEGINUNDOACTION);
    if (undoToken != 0)
        SendScintilla(SCI_ADDUNDOACTION, static_cast<unsigned long>(undoToken), 0L);
    SendScintilla(SCI_ADDUNDOACTION, static_cast<unsigned long>(SwapMarkToken), 0L);
    SendScintilla(SCI_ENDUNDOACTION);
    if (!modified)
        SendScintilla(SCI_SETSAVEPOINT);
}

TCodeEdit::TKeptDocument TCodeEdit::KeepShownDocument()
{
    TKeptDocument kept;
    kept.document = reinterpret_cast<void *>(SendScintilla(SCI_GETDOCPOINTER));
    SendScintilla(SCI_ADDREFDOCUMENT, 0UL, kept.document);
    kept.anchor = SendScintilla(SCI_GETANCHOR);
    kept.caret = SendScintilla(SCI_GETCURRENTPOS);
    kept.topLine = SendScintilla(SCI_GETFIRSTVISIBLELINE);
    FinishChange();
    kept.nonBreakBytes = nonBreakBytes_;
    kept.plainStyles = !lexer_->Active();
    return kept;
}

void TCodeEdit::ReleaseDocuments(std::vector<TKeptDocument> &documents)
{
    for (const TKeptDocument &kept : documents)
        SendScintilla(SCI_RELEASEDOCUMENT, 0UL, kept.document);
    documents.clear();
}

void TCodeEdit::ReleaseKeptDocuments()
{
    ReleaseDocuments(formerDocuments_);
    ReleaseDocuments(laterDocuments_);
    pendingSwap_ = TSwap::None;
}

// The control is inside its undo or redo here: the other document is shown
// once that is done.
void TCodeEdit::SwapMarkPerformed(bool undone)
{
    if (swapping_)
        return;
    pendingSwap_ = undone ? TSwap::Back : TSwap::Forward;
    // Undo and redo from this class show it at once; this is for any other way.
    QMetaObject::invokeMethod(this, &TCodeEdit::PerformPendingSwap, Qt::QueuedConnection);
}

void TCodeEdit::PerformPendingSwap()
{
    const TSwap swap = std::exchange(pendingSwap_, TSwap::None);
    std::vector<TKeptDocument> &from = swap == TSwap::Back ? formerDocuments_ : laterDocuments_;
    std::vector<TKeptDocument> &to = swap == TSwap::Back ? laterDocuments_ : formerDocuments_;
    if (swap == TSwap::None || from.empty())
        return;
    const bool wasModified = IsModified();
    const TKeptDocument shown = from.back();
    from.pop_back();
    to.push_back(KeepShownDocument());
    ShowDocument(shown.document, shown.nonBreakBytes, shown.plainStyles);
    const QScopedValueRollback<bool> guard(swapping_, true);
    // Saved while out of sight: what it holds is not the file any more, so
    // its save point moves to a place the user never sees it at.
    if (shown.writtenMeanwhile)
        SendScintilla(SCI_SETSAVEPOINT);
    // Its own half of the step: back past the mark that shows the converted
    // text, or forward over the converted text's first step.
    SendScintilla(swap == TSwap::Back ? SCI_UNDO : SCI_REDO);
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(shown.anchor), shown.caret);
    SendScintilla(SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(shown.topLine));
    if (IsModified() != wasModified)
        emit modificationChanged(IsModified());
}

// An edit drops what redo would bring, the documents ahead with it; an edit
// the history does not hold (a text replaced whole) leaves nothing to go
// back to either.
void TCodeEdit::KeptDocumentsBeforeEdit(int type)
{
    if (formerDocuments_.empty() && laterDocuments_.empty())
        return;
    if (!(type & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE)))
        return;
    if (SendScintilla(SCI_GETUNDOCOLLECTION) == 0)
        ReleaseKeptDocuments();
    else if (type & SC_PERFORMED_USER)
        ReleaseDocuments(laterDocuments_);
}

void TCodeEdit::undo()
{
    QsciScintilla::undo();
    PerformPendingSwap();
}

void TCodeEdit::redo()
{
    QsciScintilla::redo();
    PerformPendingSwap();
}

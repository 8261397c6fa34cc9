/*
 * Runs searches and replacements directly on a QScintilla control's document. ExecuteSearchDialog
 * fills a search or replace dialog from the shared state, saves what was accepted and calls
 * RunSearch. RunSearch turns the state into TSearchOptions for SearchReplace. SearchReplace
 * compiles the text in the plain or regular-expression engine and finds occurrences in the
 * document's bytes. It asks about each through a handler that ConfirmReplaceText answers, and
 * changes the document by Scintilla target replacement inside one undo action.
 */
#include "search/ui/EditorSearch.h"

#include "app/Services.h"
#include "search/EditRegexSearch.h"
#include "search/EditSearch.h"
#include "search/SearchState.h"
#include "search/ui/ConfirmReplaceDialog.h"
#include "search/ui/TextReplaceDialog.h"

#include <Qsci/qsciscintilla.h>

#include <QPointer>
#include <QProgressDialog>

#include <memory>

using namespace tarvel;

namespace {

// Replace-all shows its progress only when it runs longer than this.
constexpr int ProgressDelayMs = 500;
constexpr int ProgressSteps = 1000;

long send(QsciScintilla *edit, unsigned int msg, unsigned long w = 0, long l = 0)
{
    return edit->SendScintilla(msg, w, l);
}

// The document's bytes in place: the control closes its gap, nothing is copied.
std::string_view documentText(QsciScintilla *edit)
{
    const auto *text =
        static_cast<const char *>(edit->SendScintillaPtrResult(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    const auto length = static_cast<std::size_t>(send(edit, QsciScintillaBase::SCI_GETLENGTH));
    // A null pointer gives an empty view. Any edit may move the buffer, so the view must be
    // fetched again after the document changes.
    return {text ? text : "", text ? length : 0};
}

void replaceRange(QsciScintilla *edit, std::size_t start, std::size_t end, std::string_view with)
{
    // The target is the range replaced next. REPLACETARGET is given the byte count, so the view
    // needs no terminating zero.
    send(edit, QsciScintillaBase::SCI_SETTARGETRANGE, start, long(end));
    edit->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, uintptr_t(with.size()), with.data());
}

void selectMatch(QsciScintilla *edit, const TSearchMatch &m, bool backwards)
{
    // Backward, the caret goes to the match start, where the next backward search begins; forward,
    // it goes to the end. The caret's line is made visible first, then the whole range is scrolled
    // into view.
    const long anchor = long(backwards ? m.End : m.Start), caret = long(backwards ? m.Start : m.End);
    send(edit, QsciScintillaBase::SCI_SETSEL, anchor, caret);
    const long line = send(edit, QsciScintillaBase::SCI_LINEFROMPOSITION, caret);
    send(edit, QsciScintillaBase::SCI_ENSUREVISIBLEENFORCEPOLICY, line);
    send(edit, QsciScintillaBase::SCI_SCROLLRANGE, anchor, caret);
}

void linePosition(QsciScintilla *edit, std::size_t pos, int &line, int &column)
{
    const long l = send(edit, QsciScintillaBase::SCI_LINEFROMPOSITION, pos);
    const long lineStart = send(edit, QsciScintillaBase::SCI_POSITIONFROMLINE, l);
    line = int(l) + 1;
    // The column counts characters, not bytes, from the line start, so a multi-byte character
    // before the match adds only 1. Both results are 1-based.
    column = int(send(edit, QsciScintillaBase::SCI_COUNTCHARACTERS, lineStart, long(pos))) + 1;
}

std::unique_ptr<TSearchEngine> makeEngine(bool regex)
{
    if (regex)
        return std::make_unique<TEditRegexSearch>();
    return std::make_unique<TEditSearch>();
}

// The rest of the scope in one pass, then one replacement in the control.
bool replaceRest(QsciScintilla *edit, TSearchEngine &engine, std::size_t from, std::size_t to, int &count,
                 QString &error)
{
    const std::string_view text = documentText(edit);
    QProgressDialog progress(QStringLiteral("Replacing..."), QStringLiteral("Cancel"), 0, ProgressSteps, edit);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(ProgressDelayMs);
    // span keeps the division defined for an empty range. For example, from 0, to 2000000 and pos
    // 1000000 give a bar value of 500 out of ProgressSteps.
    const double span = to > from ? double(to - from) : 1.0;
    std::string out;
    std::size_t replaced = 0;
    const TReplaceAllStatus status =
        ReplaceAllInRange(engine, text, from, to, out, replaced, [&](std::size_t pos) {
            progress.setValue(int(double(pos - from) / span * ProgressSteps));
            return !progress.wasCanceled();
        });
    // On failure or cancel the document is not touched here, so replacements made before this call
    // stay and none of the rest are made.
    if (status == TReplaceAllStatus::Failed) {
        error = QString::fromStdString(engine.LastError());
        return false;
    }
    if (status == TReplaceAllStatus::Cancelled)
        return false;
    count += int(replaced);
    if (replaced)
        replaceRange(edit, from, to, out);
    return true;
}

} // namespace

int SearchReplace(QsciScintilla *edit, const QString &search, const QString &replace,
                  const TSearchOptions &options, bool regex, const TReplaceTextHandler &onReplaceText,
                  QString &error)
{
    error.clear();
    auto engine = makeEngine(regex);
    std::string message;
    // A compile or replacement error returns -1 before the document or the selection is touched.
    if (!engine->Compile(search.toStdString(), options.MatchCase, message) ||
        (options.Replace && !engine->SetReplacement(replace.toStdString(), message))) {
        error = QString::fromStdString(message);
        return -1;
    }
    engine->SetWholeWord(options.WholeWord);
    const auto selStart = std::size_t(send(edit, QsciScintillaBase::SCI_GETSELECTIONSTART));
    const auto selEnd = std::size_t(send(edit, QsciScintillaBase::SCI_GETSELECTIONEND));
    TSearchScope scope = SearchScope(documentText(edit).size(), selStart, selEnd, options);
    TSearchMatch m;

    // A plain find selects at most one occurrence and returns 1; a failed search sets error and
    // returns 0.
    if (!options.Replace) {
        const TMatchResult r = FindInScope(*engine, documentText(edit), scope, options, m);
        if (r == TMatchResult::Failed)
            error = QString::fromStdString(engine->LastError());
        if (r != TMatchResult::Found)
            return 0;
        selectMatch(edit, m, options.Backwards);
        return 1;
    }

    int count = 0;
    // Every path from here reaches SCI_ENDUNDOACTION, so all replacements of the run undo as one
    // step.
    send(edit, QsciScintillaBase::SCI_BEGINUNDOACTION);
    // Forward the scope's end follows each replacement; backward the text
    // before the occurrence never moves.
    TMatchResult r = FindInScope(*engine, documentText(edit), scope, options, m);
    while (r == TMatchResult::Found) {
        // Every occurrence found counts, including one that is skipped or where the user cancels.
        ++count;
        std::string_view text = documentText(edit);
        selectMatch(edit, m, options.Backwards);
        TReplaceAction action = raSkip;
        // When the engine says the replacement keeps the match, the action stays raSkip and no
        // question is asked. Without a prompting handler the answer is raReplaceAll, so the rest
        // is done in one pass.
        if (!engine->ReplacementKeepsMatch(text, m)) {
            int line = 0, column = 0;
            linePosition(edit, m.Start, line, column);
            action = options.Prompt && onReplaceText ? onReplaceText(search, replace, line, column) : raReplaceAll;
        }
        if (action == raCancel)
            break;
        std::size_t next = PosAfterMatch(text, m);
        if (action != raSkip) {
            std::string replacement;
            engine->AppendReplacement(text, m, replacement);
            replaceRange(edit, m.Start, m.End, replacement);
            text = documentText(edit);
            // The scope's end shifts by the change in length: end 100 with a 3-byte match replaced
            // by 5 bytes gives 102.
            scope.End = scope.End - (m.End - m.Start) + replacement.size();
            next = PosAfterReplacement(text, m, replacement.size());
        }
        if (action == raReplaceAll) {
            // Backward, the rest runs from scope.Begin to the current occurrence, which this
            // replacement did not move; forward, it runs from next to the shifted end. Errors
            // reach the caller through error.
            if (options.Backwards)
                replaceRest(edit, *engine, scope.Begin, m.Start, count, error);
            else if (next <= scope.End)
                replaceRest(edit, *engine, next, scope.End, count, error);
            break;
        }
        if (options.Backwards) {
            if (m.Start <= scope.Begin)
                break;
            // The backward run goes on within [scope.Begin, m.Start), before the occurrence just
            // handled.
            r = engine->FindBackward(text, scope.Begin, m.Start, m, m.Start - 1);
        } else {
            if (next > scope.End)
                break;
            r = engine->FindForward(text, next, scope.End, m);
        }
    }
    // A cancelled run leaves r at Found, so only an engine failure sets error here.
    if (r == TMatchResult::Failed)
        error = QString::fromStdString(engine->LastError());
    send(edit, QsciScintillaBase::SCI_ENDUNDOACTION);
    return count;
}

TReplaceAction ConfirmReplaceText(QsciScintilla *edit, QWidget *form, const QString &search, int line, int column)
{
    // Turns the 1-based line and character column back into a byte position, then into the
    // occurrence's top-left pixel, first in the viewport and then on screen.
    const long lineStart = send(edit, QsciScintillaBase::SCI_POSITIONFROMLINE, line - 1);
    const long pos = send(edit, QsciScintillaBase::SCI_POSITIONRELATIVE, lineStart, column - 1);
    const QPoint corner(int(send(edit, QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, pos)),
                        int(send(edit, QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, pos)));
    const QPoint screen = edit->viewport()->mapToGlobal(corner);
    const int bottom = screen.y() + int(send(edit, QsciScintillaBase::SCI_TEXTHEIGHT, line - 1));
    const QRect editor(form->mapToGlobal(QPoint(0, 0)), form->size());

    // Created once without a parent and reused for each occurrence of a run; RunSearch deletes it
    // afterwards.
    if (!ConfirmReplaceDialog)
        ConfirmReplaceDialog = new TConfirmReplaceDialog(nullptr);
    ConfirmReplaceDialog->Prepare(search, editor, screen.x(), screen.y(), bottom);
    switch (ConfirmReplaceDialog->exec()) {
    case crYes:
        return raReplace;
    case crNo:
        return raSkip;
    case crYesToAll:
        return raReplaceAll;
    // Any other result, including Rejected from Escape, cancels the run.
    default:
        return raCancel;
    }
}

int RunSearch(QsciScintilla *edit, QWidget *form, bool latch, bool replace, bool backwards)
{
    const TSearchState &state = SearchState();
    TSearchOptions options;
    // One flag drives all three, so a replace always prompts and may go on to replace all.
    options.Replace = options.ReplaceAll = options.Prompt = replace;
    options.Backwards = backwards;
    options.MatchCase = state.CaseSensitive;
    options.EntireScope = !latch;
    options.SelectedOnly = state.SelectedOnly;
    options.WholeWord = state.WholeWords;
    const QString search = QString::fromStdString(state.SearchText);
    // The form may be destroyed while the confirmation dialog runs its event loop. The guard turns
    // any later question into raCancel instead of using the form.
    QPointer<QWidget> guardForm(form);
    QString error;
    const int found = SearchReplace(
        edit, search, QString::fromStdString(state.ReplaceText), options, state.RegularExpression,
        [&](const QString &s, const QString &, int line, int column) {
            return guardForm ? ConfirmReplaceText(edit, form, s, line, column) : raCancel;
        },
        error);
    if (!error.isEmpty()) {
        ShowError(error);
    } else if (found == 0) {
        ShowWarning(QStringLiteral("Text not found\r\n\"%1\"").arg(search));
        // When nothing is found, the selection collapses to its start for a backward search and to
        // its end for a forward one.
        const long selStart = send(edit, QsciScintillaBase::SCI_GETSELECTIONSTART);
        const long selEnd = send(edit, QsciScintillaBase::SCI_GETSELECTIONEND);
        send(edit, QsciScintillaBase::SCI_SETEMPTYSELECTION, backwards ? selStart : selEnd);
    }
    // Deleting through the QPointer makes ConfirmReplaceDialog null, so the next run builds a new
    // dialog; deleting null does nothing.
    delete ConfirmReplaceDialog.data();
    // Returns -1 only when error is set and nothing was found; a failure after some occurrences
    // still returns their count.
    return error.isEmpty() || found > 0 ? found : -1;
}

void ExecuteSearchDialog(QsciScintilla *edit, QWidget *form, bool &latch, bool replace, bool searchTextAtCaret)
{
    TSearchState &state = SearchState();
    std::unique_ptr<TTextSearchDialog> dialog(replace ? new TTextReplaceDialog(form) : new TTextSearchDialog(form));
    auto *replaceDialog = replace ? static_cast<TTextReplaceDialog *>(dialog.get()) : nullptr;
    dialog->SetSearchBackwards(state.Backwards);
    dialog->SetSearchCaseSensitive(state.CaseSensitive);
    dialog->SetSearchFromCursor(state.FromCaret);
    dialog->SetSearchInSelectionOnly(state.SelectedOnly);
    dialog->SetSearchRegularExpression(state.RegularExpression);
    dialog->SetSearchText(QString::fromStdString(state.SearchText));
    // A selection within one line becomes the search text; otherwise the word around the caret is
    // used, taking word characters only.
    if (searchTextAtCaret) {
        int lineFrom = 0, indexFrom = 0, lineTo = 0, indexTo = 0;
        edit->getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
        if (edit->hasSelectedText() && lineFrom == lineTo) {
            dialog->SetSearchText(edit->selectedText());
        } else {
            const long caret = send(edit, QsciScintillaBase::SCI_GETCURRENTPOS);
            const long start = send(edit, QsciScintillaBase::SCI_WORDSTARTPOSITION, caret, 1);
            const long end = send(edit, QsciScintillaBase::SCI_WORDENDPOSITION, caret, 1);
            dialog->SetSearchText(edit->text(int(start), int(end)));
        }
    }
    // FillHistory keeps the edit text it finds, so the text set above survives filling the
    // history.
    dialog->SetSearchTextHistory(QString::fromStdString(state.SearchHistory));
    if (replaceDialog) {
        replaceDialog->SetReplaceText(QString::fromStdString(state.ReplaceText));
        replaceDialog->SetReplaceTextHistory(QString::fromStdString(state.ReplaceHistory));
    }
    dialog->SetSearchWholeWords(state.WholeWords);
    // Cancel leaves the shared state as it was.
    if (dialog->exec() != QDialog::Accepted)
        return;

    state.Backwards = dialog->SearchBackwards();
    state.CaseSensitive = dialog->SearchCaseSensitive();
    state.FromCaret = dialog->SearchFromCursor();
    state.SelectedOnly = dialog->SearchInSelectionOnly();
    state.WholeWords = dialog->SearchWholeWords();
    state.RegularExpression = dialog->SearchRegularExpression();
    state.SearchText = dialog->SearchText().toStdString();
    state.SearchHistory = dialog->SearchTextHistory().toStdString();
    if (replaceDialog) {
        state.ReplaceText = replaceDialog->ReplaceText().toStdString();
        state.ReplaceHistory = replaceDialog->ReplaceTextHistory().toStdString();
    }
    latch = state.FromCaret;
    // The dialog is destroyed before the search, so it is gone when the confirmation dialog
    // appears.
    dialog.reset();
    if (!state.SearchText.empty()) {
        RunSearch(edit, form, latch, replace, state.Backwards);
        // After a search the latch is set, so the next search goes on from the caret.
        latch = true;
    }
}

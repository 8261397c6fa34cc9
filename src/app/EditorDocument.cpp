/*
 * Stands behind every command interface for one tab: TEditor answers IDocument, IEditTarget,
 * IFileTarget, ISearchTarget and IMacroTarget by passing calls to its form's editing control, its
 * macro recorder or the shell host. The form is reached through view_, which DetachView sets to
 * null; from then on most calls do nothing or give a neutral answer. UpdateStatus and
 * UpdateModified copy the control's selection, read-only and modified state into fields that
 * several Can answers read. While a load or save runs, read-only changes are refused, saving is
 * not offered and a position restore waits.
 */
#include "app/EditorDocument.h"

#include "app/ActiveReferences.h"
#include "app/CodeEdit.h"
#include "app/DocumentExport.h"
#include "app/EditorFont.h"
#include "app/EditorForm.h"
#include "app/EditorOptions.h"
#include "app/MacroRecorder.h"
#include "app/Services.h"
#include "app/ShellHost.h"
#include "app/UntitledNumbers.h"
#include "print/DocumentPrint.h"
#include "print/EditPrint.h"
#include "search/SearchState.h"
#include "search/ui/EditorSearch.h"
#include "textops/ui/TextCommands.h"

#include <QFileInfo>
#include <QTabWidget>

namespace {

// What a negative tab size and a missing font size give.
constexpr int DefaultTabWidth = 8;
constexpr int DefaultFontPointSize = 10;

} // namespace

// Only the form is set; no untitled number is taken until ShortTitle asks for one.
TEditor::TEditor(TEditorForm *form) : view_(form)
{
}

TEditor::~TEditor()
{
    // Hands back an untitled number still held, so another document can take it.
    ReleaseUntitled();
}

TCodeEdit *TEditor::CodeEditor() const
{
    // Null once the view is gone; callers take null as nothing to do.
    return view_ ? view_->CodeEditor : nullptr;
}

void TEditor::DetachView()
{
    view_ = nullptr;
}

void TEditor::ReleaseUntitled() const
{
    // -1 means no number is held; setting it back to -1 keeps a second call from releasing the
    // same number twice.
    if (untitledNumber_ != -1) {
        ReleaseUntitledNumber(untitledNumber_);
        untitledNumber_ = -1;
    }
}

void TEditor::RefreshTabText() const
{
    if (!view_)
        return;
    TEditorTabSheet *sheet = view_->TabSheet();
    QTabWidget *pages = sheet ? sheet->PageControl() : nullptr;
    if (!pages)
        return;
    // A sheet that is no longer among the pages gets no text.
    const int index = pages->indexOf(sheet);
    if (index < 0)
        return;
    QString text = ShortTitle();
    if (view_->CodeEditor->IsModified())
        text += QLatin1Char('*');
    // A tab reads "&" as a mnemonic marker.
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    // For example, a modified "a&b.txt" shows as "a&&b.txt*", which the tab draws as a&b.txt*.
    pages->setTabText(index, text);
}

void TEditor::UpdateStatus()
{
    if (TCodeEdit *edit = CodeEditor()) {
        // CanCopy, CanCut, CanReplace and CanPrint read these copies, so they stay as they were
        // until the next call here.
        hasSelection_ = edit->HasSelection();
        isReadOnly_ = edit->isReadOnly();
    }
}

void TEditor::UpdateModified()
{
    if (TCodeEdit *edit = CodeEditor()) {
        // CanSave reads this copy; the tab text is redrawn with it.
        isModified_ = edit->IsModified();
        RefreshTabText();
    }
}

bool TEditor::IsEmpty() const
{
    TCodeEdit *edit = CodeEditor();
    // No editor counts as empty, so CanFind answers false.
    return !edit || edit->AllLinesEmpty();
}

// IDocument

void TEditor::Activate()
{
    if (!view_)
        return;
    TEditorTabSheet *sheet = view_->TabSheet();
    if (sheet && sheet->PageControl())
        sheet->PageControl()->setCurrentWidget(sheet);
}

void TEditor::FocusEditor()
{
    if (!view_)
        return;
    TCodeEdit *edit = view_->CodeEditor;
    // setFocus is asked for even when the window is inactive, so the control is the one that takes
    // focus later.
    edit->setFocus(Qt::OtherFocusReason);
    // A window that is not active yet gets no focus event; the document is
    // still the one its keyboard focus will go to.
    if (!edit->window()->isActiveWindow() && edit->window()->focusWidget() == edit)
        SetActiveDocument(shared_from_this());
}

bool TEditor::AskSaveChanges()
{
    // A conversion under way is given up: what is asked about and saved is
    // the text it started from, and a save would wait for it in vain.
    if (IsLoading() && loadKind_ == TLoadKind::Convert)
        CancelBackgroundWork();
    if (!view_ || !view_->CodeEditor->IsModified())
        return true;
    // The tab is brought forward, so the question concerns the text in view.
    Activate();
    const auto answer = AskQuestion(
        QStringLiteral("File '%1' has been modified.\r\nDo you wish to save it?").arg(ShortTitle()),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // Yes gives the save's result, No lets the close go on, and Cancel stops it.
    if (answer == QMessageBox::Yes)
        return DoSave();
    return answer == QMessageBox::No;
}

bool TEditor::HasView() const
{
    return !view_.isNull();
}

void TEditor::Close()
{
    // Without a view, or with its tab on the way out, it was closed already.
    if (!view_ || view_->Closing() || !view_->CloseForm())
        return;
    // Only a named file goes into the recent list or has its position stored; the untitled number
    // is released either way.
    if (!fileName_.isEmpty()) {
        ShellHost().AddRecentFile(fileName_);
        if (EditorOptions.StorePosition)
            StoreLastPosition();
    }
    ReleaseUntitled();
}

CaretPos TEditor::CaretPosition() const
{
    CaretPos pos;
    // Without an editor both fields stay -1.
    if (TCodeEdit *edit = CodeEditor())
        edit->CaretPos(pos.column, pos.line);
    return pos;
}

QString TEditor::CharCodeAtCaret() const
{
    TCodeEdit *edit = CodeEditor();
    if (!edit)
        return {};
    const int code = edit->CharCodeAtCaret();
    // A negative code from the control gives an empty text.
    return code < 0 ? QString() : QString::number(code);
}

QString TEditor::ModeText() const
{
    TCodeEdit *edit = CodeEditor();
    if (!edit)
        return {};
    if (edit->isReadOnly())
        return QStringLiteral("Read Only");
    return edit->OverwriteMode() ? QStringLiteral("Overwrite") : QStringLiteral("Insert");
}

QString TEditor::FileName() const
{
    return fileName_;
}

QString TEditor::FileTitle() const
{
    return fileName_.isEmpty() ? ShortTitle() : fileName_;
}

QString TEditor::ShortTitle() const
{
    // The number is taken on the first ask and kept until released, so an untitled tab keeps a
    // name such as "Untitled3".
    if (!fileName_.isEmpty())
        return QFileInfo(fileName_).fileName();
    if (untitledNumber_ == -1)
        untitledNumber_ = AcquireUntitledNumber();
    return QStringLiteral("Untitled") + QString::number(untitledNumber_);
}

bool TEditor::IsModified() const
{
    TCodeEdit *edit = CodeEditor();
    return edit && edit->IsModified();
}

void TEditor::ApplyOptions(const TEditorOptions &options)
{
    TCodeEdit *edit = CodeEditor();
    if (!edit)
        return;
    edit->SetGutter(options.GutterVisible, options.GutterShowLineNums, options.GutterDigitCount);
    edit->SetTabsToSpaces(options.ExpandTabs);
    edit->SetHideSelection(!options.PersistentBlocks);
    edit->setAutoIndent(options.AutoIndent);
    edit->SetCursorBeyondEol(options.CursorBeyondEOL);
    edit->SetSelectionMode(options.VerticalBlocks ? smColumn : smNormal);
    // A TabSize of -1 gives 8, 0 gives 1 and 4 stays 4.
    edit->setTabWidth(options.TabSize < 0 ? DefaultTabWidth : qMax(1, options.TabSize));
    edit->SetRightEdge(options.VisibleRightMargin ? options.RightMargin : 0);
    // A font size of 0 or less gives 10 points.
    edit->SetEditorFont(EditorFont(options.FontName, options.FontSize > 0 ? options.FontSize : DefaultFontPointSize));
    // Charset is reapplied along with the other options.
    SetCharset(options.FontCharset);
    tarvel::TCustomHighlighter *highlighter = edit->Highlighter();
    // A highlighter that is not the general one keeps its own colours; only none or the general
    // one takes the user's colours.
    if (!highlighter || ShellHost().IsGeneralHighlighter(highlighter))
        ApplyUserColors(options);
    edit->SetShowSpecialChars(options.SpecialChars);
    // The interval is set even when auto-save is off, so turning it on later starts at the right
    // pace.
    view_->tmSave->setInterval(AutoSaveIntervalMs(options.AutoSaveInterval));
    if (options.AutoSave)
        view_->tmSave->start();
    else
        view_->tmSave->stop();
    edit->SetWordWrapOn(options.WordWrap);
    edit->viewport()->update();
}

void TEditor::ApplyUserColors(const TEditorOptions &options)
{
    if (TCodeEdit *edit = CodeEditor())
        edit->SetColorScheme(options.Colors);
}

void TEditor::ApplySystemColors()
{
    if (TCodeEdit *edit = CodeEditor())
        edit->SetSystemColors();
}

void TEditor::HighlighterChanged()
{
    TCodeEdit *edit = CodeEditor();
    if (!edit)
        return;
    tarvel::TCustomHighlighter *highlighter = edit->Highlighter();
    if (highlighter) {
        // The tag mode follows the highlighter; with none it is TTagMode::None.
        view_->TagMode = ShellHost().TagModeFor(highlighter);
        if (ShellHost().IsGeneralHighlighter(highlighter))
            ApplyUserColors(EditorOptions);
        else
            ApplySystemColors();
    } else {
        ApplyUserColors(EditorOptions);
        view_->TagMode = TTagMode::None;
    }
}

void TEditor::SetReadOnly(bool value)
{
    // A worker reads the text where it lies, or text is still coming in: it
    // stays read-only until that is done.
    if (IsLoading() || IsSaving())
        return;
    if (TCodeEdit *edit = CodeEditor()) {
        edit->setReadOnly(value);
        UpdateStatus();
    }
}

tarvel::TCustomHighlighter *TEditor::Highlighter() const
{
    TCodeEdit *edit = CodeEditor();
    return edit ? edit->Highlighter() : nullptr;
}

void TEditor::SetHighlighter(tarvel::TCustomHighlighter *highlighter)
{
    if (TCodeEdit *edit = CodeEditor())
        edit->SetHighlighter(highlighter);
}

void TEditor::RestoreLastPosition()
{
    TCodeEdit *edit = CodeEditor();
    if (!edit || fileName_.isEmpty())
        return;
    // The line may not be in yet: the place is taken once the text is whole.
    if (IsLoading()) {
        // The position is only marked here; nothing is moved while the text is coming in.
        restorePositionPending_ = true;
        return;
    }
    int column = 0, line = 0;
    // A file with no stored position keeps the caret where it is.
    if (!ShellHost().LastPosition(fileName_, column, line))
        return;
    edit->GoToLine(line);
    int caretColumn = 0, caretLine = 0;
    edit->CaretPos(caretColumn, caretLine);
    // Starts at the stored line's current position and steps one character at a time, since a byte
    // offset would split multi-byte characters.
    const long start = edit->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    // CaretPos gives a 1-based line; Scintilla counts lines from 0.
    const long end = edit->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION,
                                         static_cast<unsigned long>(caretLine - 1));
    long pos = start;
    // Column 5 takes four steps; on a line of two characters the walk stops at the line end.
    for (int i = 1; i < column && pos < end; ++i)
        pos = edit->SendScintilla(QsciScintillaBase::SCI_POSITIONAFTER, static_cast<unsigned long>(pos));
    edit->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(pos));
}

void TEditor::StoreLastPosition()
{
    if (fileName_.isEmpty())
        return;
    const CaretPos pos = CaretPosition();
    // Without a view the line is -1, and nothing is stored.
    if (pos.line > 0)
        ShellHost().StoreLastPosition(fileName_, pos.column, pos.line);
}

void TEditor::PickHighlighterByName()
{
    // An untitled document gets no highlighter.
    if (fileName_.isEmpty())
        SetHighlighter(nullptr);
    else
        SetHighlighter(ShellHost().HighlighterForFile(fileName_));
}

bool TEditor::ShowsSpecialChars() const
{
    TCodeEdit *edit = CodeEditor();
    return edit && edit->ShowsSpecialChars();
}

void TEditor::SetShowSpecialChars(bool value)
{
    if (TCodeEdit *edit = CodeEditor())
        edit->SetShowSpecialChars(value);
}

void TEditor::ShowKeywordHelp()
{
    TCodeEdit *edit = CodeEditor();
    if (!edit)
        return;
    // A selection is looked up as a whole; otherwise the word around the caret is.
    if (edit->hasSelectedText()) {
        ShellHost().ShowKeywordHelp(edit->Highlighter(), edit->selectedText());
        return;
    }
    int line = 0, index = 0;
    edit->getCursorPosition(&line, &index);
    ShellHost().ShowKeywordHelp(edit->Highlighter(), edit->wordAtLineIndex(line, index));
}

bool TEditor::WordWrap() const
{
    TCodeEdit *edit = CodeEditor();
    return edit && edit->WordWrapOn();
}

void TEditor::SetWordWrap(bool value)
{
    if (TCodeEdit *edit = CodeEditor())
        edit->SetWordWrapOn(value);
}

// IEditTarget

bool TEditor::CanCopy() const { return view_ && hasSelection_; }
bool TEditor::CanCut() const { return view_ && hasSelection_ && !isReadOnly_; }
// Deleting needs the same as cutting: a selection and a writable text.
bool TEditor::CanDelete() const { return CanCut(); }

bool TEditor::CanPaste() const
{
    TCodeEdit *edit = CodeEditor();
    return edit && edit->CanPaste();
}

bool TEditor::CanRedo() const
{
    TCodeEdit *edit = CodeEditor();
    return edit && edit->isRedoAvailable();
}

bool TEditor::CanSelectAll() const { return HasView(); }

bool TEditor::CanUndo() const
{
    TCodeEdit *edit = CodeEditor();
    return edit && edit->isUndoAvailable();
}

int TEditor::SelectionMode() const
{
    TCodeEdit *edit = CodeEditor();
    // Without an editor the mode reads as normal.
    return edit ? edit->SelectionMode() : smNormal;
}

void TEditor::Copy()
{
    if (TCodeEdit *edit = CodeEditor())
        edit->copy();
}

void TEditor::Cut()
{
    if (TCodeEdit *edit = CodeEditor())
        edit->cut();
}

void TEditor::Delete()
{
    TCodeEdit *edit = CodeEditor();
    // The control's own state is checked here, not the cached copies.
    if (edit && !edit->isReadOnly() && edit->HasSelection())
        edit->removeSelectedText();
}

void TEditor::Paste()
{
    if (TCodeEdit *edit = CodeEditor())
        edit->paste();
}

void TEditor::Redo()
{
    if (TCodeEdit *edit = CodeEditor())
        edit->redo();
}

void TEditor::SelectAll()
{
    if (TCodeEdit *edit = CodeEditor())
        edit->selectAll(true);
}

void TEditor::Undo()
{
    if (TCodeEdit *edit = CodeEditor())
        edit->undo();
}

void TEditor::InsertText(int kind, const QString &text)
{
    TCodeEdit *edit = CodeEditor();
    if (!edit)
        return;
    // Kinds outside 0..3 insert nothing.
    switch (kind) {
    case ikDate: edit->ReplaceSelection(textcmd::DateText()); break;
    case ikTime: edit->ReplaceSelection(textcmd::LongTimeText()); break;
    case ikDateTime: edit->ReplaceSelection(textcmd::DateTimeText()); break;
    case ikText: edit->ReplaceSelection(text); break;
    default: break;
    }
}

void TEditor::ChangeCase(int kind)
{
    if (TCodeEdit *edit = CodeEditor())
        textcmd::ChangeCase(edit, kind);
}

void TEditor::SortLines()
{
    if (TCodeEdit *edit = CodeEditor())
        textcmd::SortLines(edit);
}

void TEditor::CalculateSum()
{
    if (TCodeEdit *edit = CodeEditor())
        textcmd::CalculateSum(edit);
}

void TEditor::FormatParagraph(int kind)
{
    if (TCodeEdit *edit = CodeEditor())
        textcmd::FormatParagraph(edit, kind, EditorOptions);
}

void TEditor::SetSelectionMode(int mode)
{
    if (TCodeEdit *edit = CodeEditor())
        edit->SetSelectionMode(mode);
}

void TEditor::Indent(bool increase)
{
    if (TCodeEdit *edit = CodeEditor())
        edit->BlockIndent(increase);
}

// IFileTarget

bool TEditor::CanClose() const { return HasView(); }

bool TEditor::CanPrint(bool selectionOnly) const
{
    TCodeEdit *edit = CodeEditor();
    if (!edit)
        return false;
    // Selection printing trusts the cached flag; a whole print needs at least one line.
    return selectionOnly ? hasSelection_ : edit->LineCount() > 0;
}

// An untitled document can always be saved, even unmodified; a load under way blocks saving.
bool TEditor::CanSave() const { return view_ && (isModified_ || fileName_.isEmpty()) && !IsLoading(); }
bool TEditor::CanSaveAs() const { return HasView(); }

void TEditor::Print(bool selectionOnly)
{
    if (!view_)
        return;
    // The print settings are made on first use and kept for the document's life, so choices carry
    // over between prints.
    if (!editPrint_)
        editPrint_ = std::make_unique<TEditPrint>();
    PrintDocument(*editPrint_, CodeEditor(), fileName_, selectionOnly);
}

void TEditor::PrintPreview()
{
    if (!view_)
        return;
    if (!editPrint_)
        editPrint_ = std::make_unique<TEditPrint>();
    PreviewDocument(*editPrint_, CodeEditor(), fileName_);
}

void TEditor::ExportHtml(bool toFile) { Export(toFile, TExportFormat::Html); }

void TEditor::ExportRtf(bool toFile) { Export(toFile, TExportFormat::Rtf); }

void TEditor::Export(bool toFile, TExportFormat format)
{
    if (!view_)
        return;
    if (!exporters_)
        exporters_ = std::make_unique<TDocumentExporters>();
    // An untitled document gives an empty folder.
    const QString folder = fileName_.isEmpty() ? QString() : QFileInfo(fileName_).absolutePath();
    exporters_->Export(CodeEditor(), format, toFile, ShortTitle(), folder);
}

// ISearchTarget

bool TEditor::CanFind() const { return view_ && !IsEmpty(); }
// Find next and previous need a text from an earlier search, shared by all documents.
bool TEditor::CanFindNext() const { return CanFind() && !tarvel::SearchState().SearchText.empty(); }
bool TEditor::CanFindPrevious() const { return CanFindNext(); }
// Reads the cached read-only flag, not the control.
bool TEditor::CanReplace() const { return view_ && !isReadOnly_ && !IsEmpty(); }

int TEditor::LineCount() const
{
    TCodeEdit *edit = CodeEditor();
    return edit ? edit->LineCount() : 0;
}

void TEditor::Find()
{
    if (view_)
        ExecuteSearchDialog(CodeEditor(), view_, view_->SearchFromCaret, false, EditorOptions.SearchTextAtCaret);
}

void TEditor::FindNext()
{
    if (view_)
        RunSearch(CodeEditor(), view_, view_->SearchFromCaret, false, false);
}

void TEditor::FindPrevious()
{
    if (view_)
        RunSearch(CodeEditor(), view_, view_->SearchFromCaret, false, true);
}

void TEditor::Replace()
{
    if (view_)
        ExecuteSearchDialog(CodeEditor(), view_, view_->SearchFromCaret, true, EditorOptions.SearchTextAtCaret);
}

void TEditor::GoToLine(int line)
{
    if (TCodeEdit *edit = CodeEditor())
        edit->GoToLine(line);
}

// IMacroTarget

TMacroState TEditor::MacroState() const
{
    // Without a view the recorder reads as stopped.
    return view_ ? view_->MacroRecorder->State() : TMacroState::Stopped;
}

bool TEditor::MacroIsEmpty() const
{
    // Without a view the macro reads as empty, so nothing can be played.
    return !view_ || view_->MacroRecorder->IsEmpty();
}

void TEditor::RecordMacro()
{
    if (view_)
        view_->MacroRecorder->Record();
}

void TEditor::PauseMacro()
{
    if (view_)
        view_->MacroRecorder->Pause();
}

void TEditor::ResumeMacro()
{
    if (view_)
        view_->MacroRecorder->Resume();
}

void TEditor::StopMacro()
{
    if (!view_)
        return;
    // Asked before Stop, which ends the repeated play; only then do the actions need refreshing.
    const bool wasRepeating = view_->MacroRecorder->PlayingRepeatedly();
    view_->MacroRecorder->Stop();
    if (wasRepeating)
        ShellHost().RefreshActions();
}

void TEditor::PlayMacro(bool repeatedly)
{
    if (!view_)
        return;
    if (!repeatedly) {
        view_->MacroRecorder->Play();
        return;
    }
    TMacroRecorder *recorder = view_->MacroRecorder;
    // A repeated play starts only from a stopped recorder holding a macro.
    if (recorder->State() != TMacroState::Stopped || recorder->IsEmpty())
        return;
    // Only Stop stays usable while it runs.
    recorder->PlayRepeatedly();
    // The refresh disables every action but Stop while the play repeats.
    ShellHost().RefreshActions();
}

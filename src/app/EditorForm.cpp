#include "app/EditorForm.h"

#include "app/CodeEdit.h"
#include "app/DocumentEncoding.h"
#include "app/DocumentFile.h"
#include "app/EditorOptions.h"
#include "app/Services.h"
#include "app/ShellHost.h"
#include "app/UntitledNumbers.h"
#include "encoding/Encodings.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

bool mainWindowClosing = false;

template <class T>
void ClearIfNames(std::shared_ptr<T> &reference, const T *target)
{
    if (reference && reference.get() == target)
        reference.reset();
}

} // namespace

void SetActiveDocument(const std::shared_ptr<TEditor> &document)
{
    ActiveDocument = document;
    ActiveEditTarget = document;
    ActiveFileTarget = document;
    ActiveSearchTarget = document;
    ActiveMacroTarget = document;
}

void ClearActiveDocument(const TEditor *document)
{
    if (!document)
        return;
    ClearIfNames<IDocument>(ActiveDocument, document);
    ClearIfNames<IEditTarget>(ActiveEditTarget, document);
    ClearIfNames<IFileTarget>(ActiveFileTarget, document);
    ClearIfNames<ISearchTarget>(ActiveSearchTarget, document);
    ClearIfNames<IMacroTarget>(ActiveMacroTarget, document);
}

// ---------------------------------------------------------------- TEditor

TEditor::TEditor(TEditorForm *form) : view_(form)
{
}

TEditor::~TEditor()
{
    ReleaseUntitled();
}

TCodeEdit *TEditor::CodeEditor() const
{
    return view_ ? view_->CodeEditor : nullptr;
}

void TEditor::DetachView()
{
    view_ = nullptr;
    playingRepeatedly_ = false;
}

void TEditor::ReleaseUntitled() const
{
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
    const int index = pages->indexOf(sheet);
    if (index < 0)
        return;
    QString text = ShortTitle();
    if (view_->CodeEditor->IsModified())
        text += QLatin1Char('*');
    // A tab reads "&" as a mnemonic marker.
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    pages->setTabText(index, text);
}

void TEditor::UpdateStatus()
{
    if (TCodeEdit *edit = CodeEditor()) {
        hasSelection_ = edit->HasSelection();
        isReadOnly_ = edit->isReadOnly();
    }
}

void TEditor::UpdateModified()
{
    if (TCodeEdit *edit = CodeEditor()) {
        isModified_ = edit->IsModified();
        RefreshTabText();
    }
}

void TEditor::UpdateEmpty()
{
    if (TCodeEdit *edit = CodeEditor())
        isEmpty_ = edit->AllLinesEmpty();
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
    edit->setFocus(Qt::OtherFocusReason);
    // A window that is not active yet gets no focus event; the document is
    // still the one its keyboard focus will go to.
    if (!edit->window()->isActiveWindow() && edit->window()->focusWidget() == edit)
        SetActiveDocument(shared_from_this());
}

bool TEditor::AskSaveChanges()
{
    if (!view_ || !view_->CodeEditor->IsModified())
        return true;
    Activate();
    const auto answer = AskQuestion(
        QStringLiteral("File '%1' has been modified.\r\nDo you wish to save it?").arg(ShortTitle()),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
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

void TEditor::SetFileName(const QString &fileName)
{
    if (fileName == fileName_)
        return;
    ReleaseUntitled();
    fileName_ = fileName;
}

bool TEditor::OpenFile(const QString &fileName)
{
    SetFileName(fileName);
    TCodeEdit *edit = CodeEditor();
    if (!edit)
        return true;
    bool ok = true;
    if (!fileName.isEmpty() && QFileInfo::exists(fileName)) {
        TFileEncoding found;
        QString error;
        const QFileInfo info(fileName);
        if (!info.isFile() && !info.isDir()) {
            // A pipe or a device would block or never end.
            ok = false;
            edit->LoadBytes({});
            error = QStringLiteral("Cannot open file \"%1\". It is not a regular file.").arg(fileName);
        } else {
            ok = LoadFileIntoEditor(edit, fileName, DetectFileEncoding, DocumentAnsiCodePage(charsetCodePage_),
                                    found, error);
        }
        if (ok) {
            codePage_ = found.codePage;
            hasUtf8Bom_ = found.hasUtf8Bom;
        } else {
            ShowError(error);
        }
    } else {
        edit->LoadBytes({});
    }
    UpdateEmpty();
    UpdateStatus();
    UpdateModified();
    RefreshTabText();
    if (ok)
        PickHighlighterByName();
    return ok;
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
    edit->SetSelectionMode(options.VerticalBlocks ? TCodeEdit::smColumn : TCodeEdit::smNormal);
    edit->setTabWidth(options.TabSize < 0 ? 8 : qMax(1, options.TabSize));
    edit->SetRightEdge(options.VisibleRightMargin ? options.RightMargin : 0);
    QFont font(options.FontName);
    font.setStyleHint(QFont::Monospace);
    font.setPointSize(options.FontSize > 0 ? options.FontSize : 10);
    edit->SetEditorFont(font);
    SetCharset(options.FontCharset);
    tarvel::TCustomHighlighter *highlighter = edit->Highlighter();
    if (!highlighter || ShellHost().IsGeneralHighlighter(highlighter))
        ApplyUserColors(options);
    edit->SetShowSpecialChars(options.SpecialChars);
    view_->tmSave->setInterval(qMax(1, options.AutoSaveInterval) * 60000);
    if (options.AutoSave)
        view_->tmSave->start();
    else
        view_->tmSave->stop();
    edit->SetWordWrapOn(options.WordWrap);
    edit->viewport()->update();
}

void TEditor::ApplyUserColors(const TEditorOptions &options)
{
    TCodeEdit *edit = CodeEditor();
    if (!edit)
        return;
    const TElementColors *c = options.Colors;
    auto set = [](tarvel::TColor value, auto apply) {
        const QColor color = ToQColor(value);
        if (color.isValid())
            apply(color);
    };
    set(c[ceText].Background, [edit](const QColor &q) { edit->setPaper(q); });
    set(c[ceText].Foreground, [edit](const QColor &q) { edit->setColor(q); });
    set(c[ceSelectedText].Background, [edit](const QColor &q) { edit->setSelectionBackgroundColor(q); });
    set(c[ceSelectedText].Foreground, [edit](const QColor &q) { edit->setSelectionForegroundColor(q); });
    set(c[ceActiveLine].Background, [edit](const QColor &q) { edit->SetActiveLineColor(q); });
    set(c[ceGutter].Background, [edit](const QColor &q) { edit->setMarginsBackgroundColor(q); });
    set(c[ceGutter].Foreground, [edit](const QColor &q) { edit->setMarginsForegroundColor(q); });
}

void TEditor::ApplySystemColors()
{
    TCodeEdit *edit = CodeEditor();
    if (!edit)
        return;
    edit->setPaper(ToQColor(syscolor::Window));
    edit->setColor(ToQColor(syscolor::WindowText));
    edit->setSelectionBackgroundColor(ToQColor(syscolor::Highlight));
    edit->setSelectionForegroundColor(ToQColor(syscolor::HighlightText));
    edit->SetActiveLineColor(ToQColor(syscolor::InfoBk));
}

void TEditor::HighlighterChanged()
{
    TCodeEdit *edit = CodeEditor();
    if (!edit)
        return;
    tarvel::TCustomHighlighter *highlighter = edit->Highlighter();
    if (highlighter) {
        view_->TagMode = ShellHost().TagModeFor(highlighter);
        if (ShellHost().IsGeneralHighlighter(highlighter))
            ApplyUserColors(EditorOptions);
        else
            ApplySystemColors();
    } else {
        ApplyUserColors(EditorOptions);
        view_->TagMode = 0;
    }
}

void TEditor::SetReadOnly(bool value)
{
    if (TCodeEdit *edit = CodeEditor()) {
        edit->setReadOnly(value);
        UpdateStatus();
    }
}

int TEditor::Encoding() const
{
    return codePage_;
}

void TEditor::SetEncoding(int codePage)
{
    TCodeEdit *edit = CodeEditor();
    if (!edit || codePage == codePage_ || !tarvel::IsSupportedEncoding(codePage))
        return;
    const int ansi = DocumentAnsiCodePage(charsetCodePage_);
    QByteArray bytes;
    bool readFailed = false;
    if (!DocumentBytes(ansi, bytes, codePage == tarvel::cpUtf16, &readFailed)) {
        if (codePage == tarvel::cpUtf16 && readFailed)
            codePage_ = codePage;
        return;
    }
    if (codePage != tarvel::cpUtf16 || !bytes.isEmpty())
        ReinterpretEditorText(edit, bytes, codePage, ansi);
    if (codePage == tarvel::cpUtf8)
        hasUtf8Bom_ = true;
    codePage_ = codePage;
    UpdateEmpty();
    UpdateStatus();
    UpdateModified();
}

bool TEditor::DocumentBytes(int ansiCodePage, QByteArray &bytes, bool quiet, bool *readFailed)
{
    TCodeEdit *edit = CodeEditor();
    if (!edit)
        return false;
    // The file's own bytes while the text is what was read from it; the text
    // written out in its encoding otherwise (or when there is no file yet).
    if (edit->IsModified() || fileName_.isEmpty() || !QFileInfo::exists(fileName_))
        return EncodeEditorText(edit, codePage_, hasUtf8Bom_, ansiCodePage, TUnencodableUse::Reinterpret,
                                ShortTitle(), bytes);
    QString error;
    if (ReadFileBytes(fileName_, bytes, error))
        return true;
    if (readFailed)
        *readFailed = true;
    if (!quiet)
        ShowError(error);
    return false;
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
    int column = 0, line = 0;
    if (!ShellHost().LastPosition(fileName_, column, line))
        return;
    edit->GoToLine(line);
    int caretColumn = 0, caretLine = 0;
    edit->CaretPos(caretColumn, caretLine);
    const long start = edit->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    const long end = edit->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION,
                                         static_cast<unsigned long>(caretLine - 1));
    long pos = start;
    for (int i = 1; i < column && pos < end; ++i)
        pos = edit->SendScintilla(QsciScintillaBase::SCI_POSITIONAFTER, static_cast<unsigned long>(pos));
    edit->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(pos));
}

void TEditor::StoreLastPosition()
{
    if (fileName_.isEmpty())
        return;
    const CaretPos pos = CaretPosition();
    if (pos.line > 0)
        ShellHost().StoreLastPosition(fileName_, pos.column, pos.line);
}

void TEditor::PickHighlighterByName()
{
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

void TEditor::Save()
{
    DoSave();
}

bool TEditor::DoSave()
{
    // A timer tick inside an open Save As dialog must not start another save.
    if (!view_ || saving_)
        return false;
    const QScopedValueRollback<bool> guard(saving_, true);
    return fileName_.isEmpty() ? DoSaveAs() : WriteFile();
}

bool TEditor::WriteFile()
{
    TCodeEdit *edit = CodeEditor();
    if (!edit || fileName_.isEmpty())
        return false;
    const quint64 changes = edit->ChangeCount();
    QByteArray bytes;
    if (!EncodeEditorText(edit, codePage_, hasUtf8Bom_, DocumentAnsiCodePage(charsetCodePage_),
                          TUnencodableUse::Save, ShortTitle(), bytes))
        return false;
    bool reduced = false;
    unsigned formerMode = 0;
    if (IsReadOnlyFile(fileName_)) {
        const auto answer = UiServices().MessageBox(
            QStringLiteral("%1\r\nis a read-only file.\r\nDo you wish to overwrite it?").arg(fileName_),
            QMessageBox::Warning, QMessageBox::Ok | QMessageBox::Cancel);
        if (answer != QMessageBox::Ok)
            return false;
        if (!GrantWritePermission(fileName_, formerMode)) {
            ShowError(QStringLiteral("Cannot make \"%1\" writable.").arg(fileName_));
            return false;
        }
        reduced = true;
    }
    QString error;
    const bool written = WriteFileBytes(fileName_, bytes, error);
    if (reduced)
        RestoreFileMode(fileName_, formerMode);
    if (!written) {
        ShowError(error);
        return false;
    }
    // Text changed while a question was open (a repeated macro, say) is not
    // in the file, so the document stays modified.
    if (TCodeEdit *still = CodeEditor()) {
        if (still->ChangeCount() == changes)
            still->SetModified(false);
        UpdateModified();
    }
    return true;
}

bool TEditor::DoSaveAs()
{
    if (!view_ || savingAs_)
        return false;
    const QScopedValueRollback<bool> guard(savingAs_, true);
    return RunSaveAs();
}

bool TEditor::RunSaveAs()
{
    QString initialDir, proposed;
    if (!fileName_.isEmpty()) {
        const QFileInfo info(fileName_);
        initialDir = info.absolutePath();
        proposed = info.fileName();
    }
    const QString chosen = UiServices().SaveFileName(ShellHost().SaveFilter(Highlighter()), initialDir, proposed);
    if (chosen.isEmpty() || !view_)
        return false;
    SetFileName(QFileInfo(chosen).absoluteFilePath());
    RefreshTabText();
    PickHighlighterByName();
    if (!WriteFile())
        return false;
    ShellHost().SetCaptionFileName(fileName_);
    return true;
}

void TEditor::ShowKeywordHelp()
{
    TCodeEdit *edit = CodeEditor();
    if (!edit)
        return;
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

int TEditor::Charset() const
{
    return view_ ? charsetCodePage_ : EditorOptions.FontCharset;
}

void TEditor::SetCharset(int codePage)
{
    TCodeEdit *edit = CodeEditor();
    if (!edit)
        return;
    // Qt fonts cover every script, so the code page only decides how the
    // bytes of Windows and DOS text are read.
    const int oldAnsi = DocumentAnsiCodePage(charsetCodePage_);
    const int newAnsi = DocumentAnsiCodePage(codePage);
    const bool reread = (codePage_ == tarvel::cpWindows || codePage_ == tarvel::cpDos) &&
                        tarvel::ResolveCodePage(codePage_, oldAnsi) != tarvel::ResolveCodePage(codePage_, newAnsi) &&
                        edit->SendScintilla(QsciScintillaBase::SCI_GETLENGTH) > 0;
    if (reread) {
        QByteArray bytes;
        if (!DocumentBytes(oldAnsi, bytes, false))
            return;
        ReinterpretEditorText(edit, bytes, codePage_, newAnsi);
        UpdateEmpty();
        UpdateStatus();
        UpdateModified();
    }
    charsetCodePage_ = codePage;
}

// IEditTarget

bool TEditor::CanCopy() const { return view_ && hasSelection_; }
bool TEditor::CanCut() const { return view_ && hasSelection_ && !isReadOnly_; }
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
    return edit ? edit->SelectionMode() : 0;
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
    // Date and time formats belong to the editing aids.
    if (kind == 3)
        edit->ReplaceSelection(text);
}

void TEditor::ChangeCase(int kind)
{
    if (!view_)
        return;
}

void TEditor::SortLines()
{
    if (!view_)
        return;
}

void TEditor::CalculateSum()
{
    if (!view_)
        return;
}

void TEditor::FormatParagraph(int kind)
{
    if (!view_)
        return;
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
    return selectionOnly ? hasSelection_ : edit->LineCount() > 0;
}

bool TEditor::CanSave() const { return view_ && (isModified_ || fileName_.isEmpty()); }
bool TEditor::CanSaveAs() const { return HasView(); }

void TEditor::Print(bool selectionOnly)
{
    if (!view_)
        return;
}

void TEditor::SaveAs()
{
    DoSaveAs();
}

void TEditor::PrintPreview()
{
    if (!view_)
        return;
}

void TEditor::ExportHtml(bool toFile)
{
    if (!view_)
        return;
}

void TEditor::ExportRtf(bool toFile)
{
    if (!view_)
        return;
}

// ISearchTarget

bool TEditor::CanFind() const { return view_ && !isEmpty_; }
bool TEditor::CanFindNext() const { return CanFind() && ShellHost().HasSearchText(); }
bool TEditor::CanFindPrevious() const { return CanFindNext(); }
bool TEditor::CanReplace() const { return view_ && !isReadOnly_ && !isEmpty_; }

int TEditor::LineCount() const
{
    TCodeEdit *edit = CodeEditor();
    return edit ? edit->LineCount() : 0;
}

void TEditor::Find()
{
    if (!view_)
        return;
}

void TEditor::FindNext()
{
    if (!view_)
        return;
}

void TEditor::FindPrevious()
{
    if (!view_)
        return;
}

void TEditor::Replace()
{
    if (!view_)
        return;
}

void TEditor::GoToLine(int line)
{
    if (TCodeEdit *edit = CodeEditor())
        edit->GoToLine(line);
}

// IMacroTarget

int TEditor::MacroState() const
{
    if (!view_)
        return 0;
    if (playingRepeatedly_)
        return 2;
    return view_->MacroRecorderState;
}

bool TEditor::MacroIsEmpty() const
{
    TCodeEdit *edit = CodeEditor();
    return !edit || edit->MacroIsEmpty();
}

void TEditor::RecordMacro()
{
    if (!view_ || MacroState() != 0)
        return;
    view_->CodeEditor->StartMacroRecording(false);
    view_->MacroRecorderState = 1;
}

void TEditor::PauseMacro()
{
    if (!view_ || MacroState() != 1)
        return;
    view_->CodeEditor->StopMacroRecording();
    view_->MacroRecorderState = 3;
}

void TEditor::ResumeMacro()
{
    if (!view_ || MacroState() != 3)
        return;
    view_->CodeEditor->StartMacroRecording(true);
    view_->MacroRecorderState = 1;
}

void TEditor::StopMacro()
{
    if (!view_)
        return;
    if (playingRepeatedly_) {
        playingRepeatedly_ = false;
        view_->tmMacroRepeat->stop();
        ShellHost().RefreshActions();
        return;
    }
    view_->CodeEditor->StopMacroRecording();
    view_->MacroRecorderState = 0;
}

void TEditor::PlayMacro(bool repeatedly)
{
    if (!view_ || MacroState() != 0 || view_->CodeEditor->MacroIsEmpty())
        return;
    if (!repeatedly) {
        view_->MacroRecorderState = 2;
        view_->CodeEditor->PlayMacro();
        if (view_)
            view_->MacroRecorderState = 0;
        return;
    }
    playingRepeatedly_ = true;
    ShellHost().RefreshActions();
    // One pass now, then one every 250 ms; the event loop runs in between, so
    // Stop and closing the tab are handled between passes.
    view_->CodeEditor->PlayMacro();
    if (view_ && playingRepeatedly_)
        view_->tmMacroRepeat->start();
}

// ---------------------------------------------------------------- TEditorForm

void TEditorForm::SetMainWindowClosing(bool value)
{
    mainWindowClosing = value;
}

bool TEditorForm::MainWindowClosing()
{
    return mainWindowClosing;
}

TEditorForm::TEditorForm(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    CodeEditor = new TCodeEdit(this);
    layout->addWidget(CodeEditor);
    setFocusProxy(CodeEditor);
    CodeEditor->SetActiveLineColor(ToQColor(syscolor::InfoBk));

    tmSave = new QTimer(this);
    tmMacroRepeat = new QTimer(this);
    tmMacroRepeat->setInterval(250);

    document_ = std::make_shared<TEditor>(this);
    document_->UpdateEmpty();

    CodeEditor->installEventFilter(this);
    connect(CodeEditor, &TCodeEdit::FocusGained, this, &TEditorForm::Activated);
    connect(CodeEditor, &TCodeEdit::FocusLost, this, &TEditorForm::Deactivated);
    connect(CodeEditor, &QsciScintilla::textChanged, this, [this] { document_->UpdateEmpty(); });
    connect(CodeEditor, &QsciScintilla::selectionChanged, this, [this] { document_->UpdateStatus(); });
    connect(CodeEditor, &QsciScintilla::modificationChanged, this, [this] { document_->UpdateModified(); });
    connect(CodeEditor, &TCodeEdit::HighlighterChanged, this, [this] { document_->HighlighterChanged(); });
    connect(CodeEditor, &TCodeEdit::FilesDropped, this, [](const QStringList &files) {
        if (!files.isEmpty())
            ShellHost().OpenDroppedFile(files.constFirst());
    });
    connect(tmSave, &QTimer::timeout, this, &TEditorForm::SaveTimerTick);
    connect(tmMacroRepeat, &QTimer::timeout, this, &TEditorForm::MacroRepeatTick);
}

TEditorForm::~TEditorForm()
{
    tmSave->stop();
    tmMacroRepeat->stop();
    std::shared_ptr<TEditor> document = document_;
    document->DetachView();
    ClearActiveDocument(document.get());
    if (DocumentFactory)
        DocumentFactory->RemoveDocument(document.get());
    // The control goes first, while this form can still take its signals.
    CodeEditor->disconnect(this);
    delete CodeEditor;
    CodeEditor = nullptr;
}

TEditorTabSheet *TEditorForm::TabSheet() const
{
    return qobject_cast<TEditorTabSheet *>(parentWidget());
}

void TEditorForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    document_->RefreshTabText();
}

void TEditorForm::Activated()
{
    SetActiveDocument(document_);
}

void TEditorForm::Deactivated()
{
    ClearActiveDocument(document_.get());
}

bool TEditorForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == CodeEditor && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers mods = key->modifiers();
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && (mods & Qt::ShiftModifier)) {
            const QString name = document_->FileName();
            CodeEditor->ReplaceSelection(name.isEmpty() ? QString() : QFileInfo(name).fileName());
            return true;
        }
        if (key->key() == Qt::Key_D && (mods & Qt::ControlModifier)) {
            CodeEditor->DuplicateLine();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool TEditorForm::CloseForm()
{
    if (closing_)
        return true;
    if (!mainWindowClosing && !document_->AskSaveChanges())
        return false;
    closing_ = true;
    ClearActiveDocument(document_.get());
    tmSave->stop();
    tmMacroRepeat->stop();
    document_->playingRepeatedly_ = false;
    if (TEditorTabSheet *sheet = TabSheet())
        sheet->PostReleaseTab();
    else
        deleteLater();
    const QString name = document_->FileName();
    if (!name.isEmpty())
        QTimer::singleShot(0, qApp, [name] { ShellHost().AddRecentMenuItem(name); });
    return true;
}

void TEditorForm::SaveTimerTick()
{
    if (!CodeEditor->IsModified())
        return;
    tmSave->stop();
    // The document may lose its view while a dialog is open.
    QPointer<TEditorForm> self(this);
    std::shared_ptr<TEditor> document = document_;
    document->DoSave();
    if (self && !self->closing_)
        self->tmSave->start();
}

void TEditorForm::MacroRepeatTick()
{
    if (!document_->playingRepeatedly_) {
        tmMacroRepeat->stop();
        return;
    }
    CodeEditor->PlayMacro();
}

// ---------------------------------------------------------------- TEditorTabSheet

TEditorTabSheet::TEditorTabSheet(QTabWidget *pageControl) : QWidget(pageControl), pageControl_(pageControl)
{
}

TEditorForm *TEditorTabSheet::Form() const
{
    return findChild<TEditorForm *>(QString(), Qt::FindDirectChildrenOnly);
}

void TEditorTabSheet::PostReleaseTab()
{
    QPointer<TEditorTabSheet> self(this);
    QTimer::singleShot(0, qApp, [self] { ReleaseTab(self); });
}

void TEditorTabSheet::ReleaseTab(QPointer<TEditorTabSheet> sheet)
{
    if (!sheet)
        return;
    QPointer<QTabWidget> pages = sheet->pageControl_;
    const int index = pages ? pages->currentIndex() : -1;
    delete sheet.data(); // takes the form with it: the document loses its view
    if (!pages)
        return;
    if (DocumentFactory && DocumentFactory->DocumentCount() > 0) {
        const int next = qBound(0, index - 1, DocumentFactory->DocumentCount() - 1);
        if (next < pages->count())
            pages->setCurrentIndex(next);
        if (std::shared_ptr<IDocument> document = DocumentFactory->DocumentAt(next))
            document->FocusEditor();
    }
    ShellHost().PageControlChanged(pages);
}

// ---------------------------------------------------------------- TEditorFactory

bool TEditorFactory::CanCloseAll()
{
    const auto documents = documents_;
    for (auto it = documents.rbegin(); it != documents.rend(); ++it)
        if (!(*it)->AskSaveChanges())
            return false;
    return true;
}

void TEditorFactory::CloseAll()
{
    const auto documents = documents_;
    for (auto it = documents.rbegin(); it != documents.rend(); ++it)
        (*it)->Close();
}

std::shared_ptr<IDocument> TEditorFactory::CreateTabDocument(QTabWidget *pageControl)
{
    if (!pageControl)
        return {};
    auto *sheet = new TEditorTabSheet(pageControl);
    auto *layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    const int index = pageControl->addTab(sheet, QString());
    auto *form = new TEditorForm(sheet);
    layout->addWidget(form);
    std::shared_ptr<TEditor> document = form->Document();
    documents_.push_back(document);
    pageControl->setCurrentIndex(index);
    form->show();
    document->RefreshTabText();
    document->FocusEditor();
    return document;
}

int TEditorFactory::DocumentCount() const
{
    return static_cast<int>(documents_.size());
}

std::shared_ptr<IDocument> TEditorFactory::DocumentAt(int index) const
{
    if (index < 0 || index >= DocumentCount())
        return {};
    return documents_[static_cast<std::size_t>(index)];
}

void TEditorFactory::RemoveDocument(const IDocument *document)
{
    for (auto it = documents_.begin(); it != documents_.end(); ++it) {
        if (it->get() == document) {
            documents_.erase(it);
            return;
        }
    }
}

void TEditorFactory::SaveAll()
{
    const auto documents = documents_;
    for (const auto &document : documents)
        document->Save();
}

bool TEditorFactory::WarnOnCloseAll() const
{
    return EditorOptions.WarnWhenClosingMultiTabs;
}

void TEditorFactory::SetWarnOnCloseAll(bool value)
{
    EditorOptions.WarnWhenClosingMultiTabs = value;
}

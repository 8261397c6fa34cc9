/*
 * Gives each document its view: a form that owns the editing control, its macro recorder, the
 * auto-save timer and the file watch, and a document that the form creates and shares. The
 * constructor routes the control's focus, selection, modification and undo-mark signals, and the
 * watch's change and removal signals, to the document. Closing takes two steps. CloseForm asks
 * about unsaved changes unless the static flag says the main window is closing, then posts the
 * release of the tab sheet. ReleaseTab deletes the sheet, and the form's destructor detaches the
 * document and drops it from the factory before a neighbouring tab is selected.
 */
#include "app/EditorForm.h"

#include "app/ActiveReferences.h"
#include "app/CodeEdit.h"
#include "app/EditorOptions.h"
#include "app/FileWatch.h"
#include "app/MacroRecorder.h"
#include "app/ShellHost.h"
#include "textops/ui/BracketHighlight.h"
#include "textops/ui/TagCloser.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

bool mainWindowClosing = false;

} // namespace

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
    // Focus given to the form, as the tab widget does, goes on to the control.
    setFocusProxy(CodeEditor);
    CodeEditor->SetActiveLineColor(ToQColor(syscolor::InfoBk));

    MacroRecorder = new TMacroRecorder(CodeEditor, this);
    new TBracketHighlight(CodeEditor);
    tmSave = new QTimer(this);
    FileWatch = new TFileWatch(this);

    document_ = std::make_shared<TEditor>(this);

    CodeEditor->installEventFilter(this);
    connect(CodeEditor, &TCodeEdit::FocusGained, this, &TEditorForm::Activated);
    connect(CodeEditor, &TCodeEdit::FocusLost, this, &TEditorForm::Deactivated);
    connect(CodeEditor, &QsciScintilla::selectionChanged, this, [this] { document_->UpdateStatus(); });
    connect(CodeEditor, &QsciScintilla::modificationChanged, this, [this] { document_->UpdateModified(); });
    connect(CodeEditor, &TCodeEdit::HighlighterChanged, this, [this] { document_->HighlighterChanged(); });
    connect(CodeEditor, &TCodeEdit::UndoMarkPerformed, this,
            [this](int token, bool undone) { document_->EncodingMarkPerformed(token, undone); });
    connect(CodeEditor, &TCodeEdit::FilesDropped, this, [](const QStringList &files) {
        if (!files.isEmpty())
            ShellHost().OpenDroppedFile(files.constFirst());
    });
    connect(tmSave, &QTimer::timeout, this, &TEditorForm::SaveTimerTick);
    connect(FileWatch, &TFileWatch::Changed, this, [this] { document_->FileChangedOnDisk(); });
    connect(FileWatch, &TFileWatch::Removed, this, [this] { document_->FileRemovedFromDisk(); });
}

TEditorForm::~TEditorForm()
{
    tmSave->stop();
    MacroRecorder->Stop();
    std::shared_ptr<TEditor> document = document_;
    document->StopBackgroundWork();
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
        // Escape is taken only while CancelBackgroundWork reports that it stopped something;
        // otherwise the control gets the key as usual.
        if (key->key() == Qt::Key_Escape && mods == Qt::NoModifier && document_->CancelBackgroundWork())
            return true;
        // Any modifier set that includes Shift counts. The selection is replaced by the file's
        // name without its folder, e.g. "notes.txt" for "/tmp/notes.txt", and in an untitled
        // document the selection is simply removed.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && (mods & Qt::ShiftModifier)) {
            const QString name = document_->FileName();
            CodeEditor->ReplaceSelection(name.isEmpty() ? QString() : QFileInfo(name).fileName());
            return true;
        }
        if (key->key() == Qt::Key_D && (mods & Qt::ControlModifier)) {
            CodeEditor->DuplicateLine();
            return true;
        }
        if (CloseTagOnKey(CodeEditor, TagMode, key))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool TEditorForm::CloseForm()
{
    // A second call made while closing succeeds without asking again.
    if (closing_)
        return true;
    if (!mainWindowClosing && !document_->AskSaveChanges())
        return false;
    closing_ = true;
    ClearActiveDocument(document_.get());
    tmSave->stop();
    MacroRecorder->Stop();
    // The form is not deleted here. Inside a tab, it goes with its sheet when the posted release
    // runs; outside a tab, deleteLater removes it.
    if (TEditorTabSheet *sheet = TabSheet())
        sheet->PostReleaseTab();
    else
        deleteLater();
    const QString name = document_->FileName();
    // The name is copied into the posted call, which runs after the form may already be gone.
    if (!name.isEmpty())
        QTimer::singleShot(0, qApp, [name] { ShellHost().AddRecentMenuItem(name); });
    return true;
}

void TEditorForm::SaveTimerTick()
{
    if (!CodeEditor->IsModified())
        return;
    // The timer is stopped so that no tick arrives while the save runs, and it is restarted below
    // only if the form survived and is not closing.
    tmSave->stop();
    // The document may lose its view while a dialog is open.
    QPointer<TEditorForm> self(this);
    // This reference of its own keeps the document alive if the form is deleted during DoSave.
    std::shared_ptr<TEditor> document = document_;
    document->DoSave();
    if (self && !self->closing_)
        self->tmSave->start();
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
    // The current index is read before the delete, while the closed tab is still counted.
    const int index = pages ? pages->currentIndex() : -1;
    delete sheet.data(); // takes the form with it: the document loses its view
    if (!pages)
        return;
    if (DocumentFactory && DocumentFactory->DocumentCount() > 0) {
        // The tab before the old current one is chosen, clamped to the remaining documents: index
        // 2 with two documents left gives 1, and index 0 gives 0. The count is already lower,
        // because the form's destructor took its document out of the factory.
        const int next = qBound(0, index - 1, DocumentFactory->DocumentCount() - 1);
        if (next < pages->count())
            pages->setCurrentIndex(next);
        // This relies on the factory's order matching the tab order, which CreateTabDocument keeps
        // by appending to both.
        if (std::shared_ptr<IDocument> document = DocumentFactory->DocumentAt(next))
            document->FocusEditor();
    }
    ShellHost().PageControlChanged(pages);
}

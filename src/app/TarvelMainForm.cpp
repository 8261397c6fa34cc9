/*
 * Builds the main window around a tab widget, its tab menu, file drops and an application-wide key
 * filter, then registers itself as the shell host and loads the stored settings. Every way of
 * opening a file ends in OpenDocument, which normalises the name, may ask about read-only files,
 * activates a tab already showing the file and otherwise has DocumentFactory create a new tab.
 * Documents call back through the IShellHost methods, which forward to dm_ or the settings store.
 * The destructor closes documents while this window and its tabs still exist, then saves the
 * settings.
 */
#include "app/TarvelMainForm.h"
#include "highlighters/HighlighterCatalogue.h"

#include "app/CloseTabsQuestionDialog.h"
#include "app/CommandsDataModule.h"
#include "app/DocumentFile.h"
#include "app/EditAppIntfs.h"
#include "app/EditorForm.h"
#include "app/EditorOptions.h"
#include "app/FileDrop.h"
#include "app/KeywordHelpCommand.h"
#include "highlight/HighlighterBase.h"
#include "app/Services.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

// Exact equality matches at once; otherwise only a case-only difference can match, and then only
// when both files exist and resolve to one canonical path. On a case-sensitive file system,
// "/x/A.txt" and "/x/a.txt" are two existing files with different canonical paths, so the result
// is false.
bool SameFileName(const QString &a, const QString &b)
{
    if (a == b)
        return true;
    // Names differing in case only are one file on a case-blind file system;
    // elsewhere they are two files and both may be open.
    if (a.compare(b, Qt::CaseInsensitive) != 0)
        return false;
    // A name not on disk, such as one never saved, never matches by case alone.
    const QFileInfo fa(a), fb(b);
    return fa.exists() && fb.exists() && fa.canonicalFilePath() == fb.canonicalFilePath();
}

TTarvelMainForm::TTarvelMainForm(QWidget *parent) : TMainForm(parent)
{
    setObjectName(QStringLiteral("TTarvelMainForm"));
    resize(900, 650);

    pctrlMain = new QTabWidget(this);
    pctrlMain->setObjectName(QStringLiteral("pctrlMain"));
    // Neither the tabs nor their row take the focus, so the keyboard stays with the editors;
    // pctrlMainChange moves it into the new tab's editor.
    pctrlMain->setFocusPolicy(Qt::NoFocus);
    pctrlMain->tabBar()->setFocusPolicy(Qt::NoFocus);
    pctrlMain->setDocumentMode(true);
    pctrlMain->setUsesScrollButtons(true);
    setCentralWidget(pctrlMain);
    connect(pctrlMain, &QTabWidget::currentChanged, this, [this] { pctrlMainChange(); });

    pmPage = new QMenu(this);
    miClosePage = pmPage->addAction(QStringLiteral("&Close Page"));
    miClosePage->setObjectName(QStringLiteral("miClosePage"));
    miNewFile = pmPage->addAction(QStringLiteral("&New File"));
    miNewFile->setObjectName(QStringLiteral("miNewFile"));
    connect(miClosePage, &QAction::triggered, this, [] {
        // The active document, whichever tab was right-clicked.
        if (std::shared_ptr<IFileTarget> target = ActiveFileTarget)
            target->Close();
    });
    connect(miNewFile, &QAction::triggered, actFileNew, &QAction::trigger);
    // Enabled from the state at the moment the menu opens, since the active document can change
    // between popups.
    connect(pmPage, &QMenu::aboutToShow, this,
            [this] { miClosePage->setEnabled(ActiveDocument != nullptr); });
    pctrlMain->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(pctrlMain->tabBar(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { pmPage->popup(pctrlMain->tabBar()->mapToGlobal(pos)); });

    // Drops on the window itself and on its tab row are caught by one filter and go to
    // OpenDroppedFiles.
    auto *drops = new TFileDropFilter(this, [this](const QStringList &names) { OpenDroppedFiles(names); });
    for (QWidget *target : {static_cast<QWidget *>(this), static_cast<QWidget *>(pctrlMain->tabBar())}) {
        target->setAcceptDrops(true);
        target->installEventFilter(drops);
    }
    // Installed on the application, so key events for every widget pass eventFilter first;
    // ownsKeyEvent narrows them to this window, and the destructor removes the filter before
    // anything else.
    qApp->installEventFilter(this);
    SetShellHost(this);

    // The defaults are in EditorOptions already; the store replaces what it holds.
    settings_.Load(*this, EditorOptions);
    RebuildRecentMenu();
}

TTarvelMainForm::~TTarvelMainForm()
{
    qApp->removeEventFilter(this);
    // Documents close without further questions, last tab first, so the first
    // tab ends at the top of the recent files.
    TEditorForm::SetMainWindowClosing(true);
    // The positions the documents store now are written once, with the rest.
    settings_.SetDeferWrites(true);
    if (DocumentFactory)
        DocumentFactory->CloseAll();
    // The tabs go while the documents can still reach this window.
    delete pctrlMain;
    pctrlMain = nullptr;
    TEditorForm::SetMainWindowClosing(false);
    // Saved after every document has closed, so the positions they stored while closing are part
    // of this one write.
    settings_.Save(*this, EditorOptions);
    SetShellHost(nullptr);
    delete dm_;
    dm_ = nullptr;
}

tarvel::TCustomHighlighter *TTarvelMainForm::HighlighterForFile(const QString &fileName)
{
    return dm_ ? dm_->HighlighterForFile(fileName) : nullptr;
}

// Matches by instance: only the catalogue's own "HlHTML" and "HlXML" objects select a tag mode;
// any other highlighter, a null one or a missing dm_ gives None.
TTagMode TTarvelMainForm::TagModeFor(tarvel::TCustomHighlighter *highlighter)
{
    if (!dm_ || !highlighter)
        return TTagMode::None;
    if (highlighter == dm_->Highlighters->FindInstance("HlHTML"))
        return TTagMode::Html;
    if (highlighter == dm_->Highlighters->FindInstance("HlXML"))
        return TTagMode::Xml;
    return TTagMode::None;
}

void TTarvelMainForm::ShowKeywordHelp(tarvel::TCustomHighlighter *highlighter, const QString &word)
{
    if (highlighter)
        RunKeywordHelp(highlighter->HelpFile(), word);
}

// An empty name opens an untitled document. Otherwise the name is made absolute and cleaned, so
// "docs/../a.txt" from folder /w becomes /w/a.txt, before the read-only question and the search
// for an open tab.
void TTarvelMainForm::OpenDocument(const QString &name, bool fromCommandLine)
{
    const QString fileName = name.isEmpty() ? QString()
                                            : QDir::cleanPath(QFileInfo(name).absoluteFilePath());
    const bool readOnlyFile = !fileName.isEmpty() && IsReadOnlyFile(fileName);
    if (readOnlyFile && EditorOptions.WarnEditROFiles) {
        const QString text = QStringLiteral("%1\r\nis a read-only file.\r\nDo you wish to edit it?")
                                 .arg(QFileInfo(fileName).fileName());
        if (UiServices().MessageBox(text, QMessageBox::Warning,
                                    QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok) {
            // Refusing during a command-line start asks the application to end through the queued
            // quit in main; a dropped or handed-off file just stays closed.
            if (fromCommandLine)
                emit applicationTerminateRequested();
            return;
        }
        // The question took the activation, so the window is brought back to the front.
        raise();
        activateWindow();
    }

    if (!fileName.isEmpty()) {
        // The name leaves the recent list even when the file is only activated below.
        if (dm_)
            dm_->RemoveRecentFile(fileName);
        if (DocumentFactory) {
            // A matching open document is activated instead of opening the file a second time.
            for (int i = DocumentFactory->DocumentCount() - 1; i >= 0; --i) {
                std::shared_ptr<IDocument> doc = DocumentFactory->DocumentAt(i);
                if (doc && SameFileName(doc->FileName(), fileName)) {
                    doc->Activate();
                    return;
                }
            }
        }
    }

    std::shared_ptr<IDocumentFactory> factory = DocumentFactory;
    if (!factory)
        return;
    std::shared_ptr<IDocument> doc = factory->CreateTabDocument(pctrlMain);
    if (!doc)
        return;
    doc->ApplyOptions(EditorOptions);
    if (readOnlyFile && EditorOptions.LockEditROFiles)
        doc->SetReadOnly(true);
    if (!doc->OpenFile(fileName))
        return;
    setWindowTitle(AppTitle + QStringLiteral(" - ") + doc->FileTitle());
    if (EditorOptions.StorePosition) {
        // Queued, so it runs after pending events such as the tab change are handled; it restores
        // whichever document is active by then.
        QMetaObject::invokeMethod(
            this,
            [] {
                if (std::shared_ptr<IDocument> active = ActiveDocument)
                    active->RestoreLastPosition();
            },
            Qt::QueuedConnection);
    }
}

// Any argument makes the result true, even when every file was refused or failed; only an empty
// list gives false, which main answers with an untitled document.
bool TTarvelMainForm::OpenCommandLineFiles(const QStringList &arguments)
{
    for (const QString &argument : arguments)
        OpenDocument(argument, true);
    return !arguments.isEmpty();
}

// Not a command-line start, so refusing a read-only file here leaves the program running. The
// minimised state is cleared so the window shows its files.
void TTarvelMainForm::ReceiveFiles(const QStringList &names)
{
    for (const QString &name : names)
        OpenDocument(name, false);
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

// Wraps in both directions: with 3 tabs and tab 0 current, backward gives (0 - 1 + 3) % 3 = 2.
// With one tab, next equals current; with none there is nothing to select; in both cases the
// caption rule runs directly.
void TTarvelMainForm::SelectNextTab(bool forward)
{
    const int count = pctrlMain->count();
    if (count > 0) {
        const int current = pctrlMain->currentIndex();
        const int next = forward ? (current + 1) % count : (current - 1 + count) % count;
        if (next != current) {
            pctrlMain->setCurrentIndex(next);
            return; // the change handler applies the caption rule
        }
    }
    pctrlMainChange();
}

// Tab index and document index are taken to be the same; an index past the listed documents gives
// the bare title.
void TTarvelMainForm::pctrlMainChange()
{
    if (!pctrlMain)
        return;
    const int index = pctrlMain->currentIndex();
    std::shared_ptr<IDocument> doc;
    // While a tab is being created its document is not listed yet.
    if (DocumentFactory && index >= 0 && index < DocumentFactory->DocumentCount())
        doc = DocumentFactory->DocumentAt(index);
    if (doc) {
        doc->FocusEditor();
        setWindowTitle(AppTitle + QStringLiteral(" - ") + doc->FileTitle());
    } else {
        setWindowTitle(AppTitle);
    }
}

// CanCloseAll runs first and may refuse on its own. The tab question comes only for more than one
// document while the warning is on, and its tick turns the warning off for later closes.
void TTarvelMainForm::closeEvent(QCloseEvent *event)
{
    if (DocumentFactory && !DocumentFactory->CanCloseAll()) {
        event->ignore();
        return;
    }
    if (DocumentFactory && DocumentFactory->DocumentCount() > 1 && DocumentFactory->WarnOnCloseAll()) {
        bool doNotShowAgain = false;
        if (!UiServices().CloseTabsQuestion(this, doNotShowAgain)) {
            event->ignore();
            return;
        }
        DocumentFactory->SetWarnOnCloseAll(!doNotShowAgain);
    }
    event->accept();
}

// Only widgets inside this window count, so dialogs and other windows keep their keys.
bool TTarvelMainForm::ownsKeyEvent(QObject *watched) const
{
    auto *widget = qobject_cast<QWidget *>(watched);
    return widget && widget->window() == this;
}

bool TTarvelMainForm::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
        return false;
    if (!ownsKeyEvent(watched))
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    const bool ctrlTab = (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
                         && (mods & Qt::ControlModifier);
    if (type == QEvent::ShortcutOverride) {
        // Keys of the command lists are theirs before the focused control
        // sees them; left unaccepted, the shortcut machinery runs the action.
        if (ctrlTab)
            return true;
        UpdateActions();
        return ActionForShortcut(QKeySequence(QKeyCombination(mods, Qt::Key(key->key())))) != nullptr;
    }
    if (ctrlTab) {
        // Shift+Tab arrives as Backtab, so only Tab without Shift moves forward; Ctrl+Shift+Tab
        // goes backward.
        SelectNextTab(!(mods & Qt::ShiftModifier) && key->key() == Qt::Key_Tab);
        return true;
    }
    if (key->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
        // A load or save going on stops first; the next Escape closes.
        if (const auto editor = std::dynamic_pointer_cast<TEditor>(ActiveDocument);
            editor && editor->CancelBackgroundWork())
            return true;
        // Deferred: the window may be destroyed by its close.
        QMetaObject::invokeMethod(actFileExit, &QAction::trigger, Qt::QueuedConnection);
        return true;
    }
    return false;
}

// Takes each name in turn: folders get an error message, and anything else opens as a
// non-command-line start.
void TTarvelMainForm::OpenDroppedFiles(const QStringList &names)
{
    for (const QString &name : names) {
        if (QFileInfo(name).isDir())
            ShowError(QStringLiteral("Cannot open \"%1\". It is a folder.").arg(QDir::toNativeSeparators(name)));
        else
            OpenDocument(name, false);
    }
}

void TTarvelMainForm::OpenDroppedFile(const QString &fileName)
{
    OpenDroppedFiles({fileName});
}

void TTarvelMainForm::AddRecentFile(const QString &fileName)
{
    if (dm_)
        dm_->AddRecentFile(fileName);
}

void TTarvelMainForm::AddRecentMenuItem(const QString &fileName)
{
    // The menu mirrors the list, which already holds the name.
    if (dm_)
        ScheduleRecentMenuRebuild();
}

void TTarvelMainForm::SetCaptionFileName(const QString &fileName)
{
    setWindowTitle(AppTitle + QStringLiteral(" - ") + fileName);
}

void TTarvelMainForm::PageControlChanged(QTabWidget *pageControl)
{
    pctrlMainChange();
}

void TTarvelMainForm::RefreshActions()
{
    if (dm_)
        UpdateActions();
}

void TTarvelMainForm::StoreLastPosition(const QString &fileName, int column, int line)
{
    settings_.StoreLastPosition(fileName, line, column);
}

bool TTarvelMainForm::LastPosition(const QString &fileName, int &column, int &line)
{
    return settings_.LastPosition(fileName, line, column);
}

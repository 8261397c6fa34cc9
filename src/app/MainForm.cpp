/*
 * Builds the main window: actions from the command table, plus Syntax and Character Set entries
 * made from the highlighter list and the charset table, then the menus, tool bar and status
 * panels. Enabled and checked states are not set where actions fire. UpdateActions recomputes them
 * from the active document and from pending_, the actions marked unavailable. It runs whenever the
 * event loop is about to wait and before the editor menu shows. A change to the recent files
 * rebuilds that submenu on a zero-time timer.
 */
#include "app/MainForm.h"

#include "app/CommandTable.h"
#include "app/CommandsDataModule.h"
#include "app/EditAppIntfs.h"
#include "app/EditorOptions.h"
#include "app/HelpManual.h"
#include "app/Services.h"
#include "app/StatusNotice.h"
#include "encoding/CharsetInfo.h"
#include "highlight/HighlighterBase.h"
#include "highlighters/HighlighterCatalogue.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QActionGroup>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <memory>
#include <vector>

// An empty string without a highlighter, which leaves the language panel blank.
QString LanguageNameOf(const tarvel::TCustomHighlighter *highlighter)
{
    return highlighter ? QString::fromStdString(highlighter->LanguageName()) : QString();
}

TMainForm::TMainForm(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(AppTitle);
    setWindowIcon(TarvelIcon(QStringLiteral("tarvel")));
    dm_ = new TCommandsDataModule(this);
    createActions();
    createMenus();
    createToolBar();
    createStatusBar();
    // Actions added to the window itself keep their shortcuts working while the window is active,
    // even when no menu or tool bar shows them.
    addActions(dm_->actlMain);
    addActions(actlStandard);
    connect(dm_, &TCommandsDataModule::recentFilesChanged, this,
            &TMainForm::ScheduleRecentMenuRebuild);
    // The first build is direct rather than deferred, so the submenu is filled before any event is
    // handled.
    RebuildRecentMenu();

    // Idle work: the event loop is about to wait, so nothing else is pending.
    if (auto *dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &TMainForm::UpdateActions);
    // Sets every state once before the event loop first waits.
    UpdateActions();
}

TMainForm::~TMainForm() = default;

void TMainForm::createActions()
{
    auto *encodingGroup = new QActionGroup(this);
    for (const TCommandDescriptor &command : CommandTable()) {
        if (command.Owner != TCommandOwner::Window)
            continue;
        QAction *a = MakeCommandAction(this, command, {dm_, this});
        // Each window command names a pointer-to-member of a QAction field, and this fills that
        // field for the menus and tool bar built later.
        this->*command.WindowField = a;
        actlStandard.append(a);
        // A command that is not built starts in pending_, so UpdateActions keeps it disabled until
        // SetAvailable(a, true).
        if (!command.Built)
            pending_.insert(a);
        // Encoding entries share an exclusive group, so checking one unchecks the rest;
        // EncodingActions is the list the Encoding menu and UpdateActions walk.
        if (command.Check == TCommandCheck::Encoding) {
            encodingGroup->addAction(a);
            EncodingActions.append(a);
        }
    }

    // "(None)" of the Syntax menu, then one entry per language.
    auto *syntaxGroup = new QActionGroup(this);
    QAction *none = MakeAction(this, "actSyntaxNone", "(None)", "View", "", 0);
    none->setCheckable(true);
    // "(None)" has no data, so its empty QVariant yields a null pointer, which matches the
    // document's highlighter exactly when there is none.
    none->setChecked(true);
    syntaxGroup->addAction(none);
    connect(none, &QAction::triggered, this, [] {
        if (std::shared_ptr<IDocument> doc = ActiveDocument)
            doc->SetHighlighter(nullptr);
    });
    SyntaxActions.append(none);
    actlStandard.append(none);
    // One entry per language, in the order of the highlighter list.
    for (const tarvel::THighlighterListEntry &entry : dm_->Highlighters->List()) {
        tarvel::TCustomHighlighter *highlighter = entry.Highlighter;
        QAction *a = MakeAction(this, "actSyntax", QString::fromStdString(entry.LanguageName), "View", "", 0);
        // The highlighter pointer is kept as data so UpdateActions can check the entry whose
        // pointer equals the document's highlighter.
        a->setData(QVariant::fromValue<void *>(highlighter));
        a->setCheckable(true);
        syntaxGroup->addAction(a);
        connect(a, &QAction::triggered, this, [highlighter] {
            if (std::shared_ptr<IDocument> doc = ActiveDocument)
                doc->SetHighlighter(highlighter);
        });
        SyntaxActions.append(a);
        actlStandard.append(a);
    }

    auto *charsetGroup = new QActionGroup(this);
    for (const tarvel::TCharsetInfo &c : tarvel::CharsetInfos) {
        QAction *a = MakeAction(this, "actCharset", QString::fromLatin1(c.Name), "View", "", c.CodePage);
        // Every entry is made with the same name, so the code page makes it unique; code page 1252
        // gives actCharset1252.
        a->setObjectName(QStringLiteral("actCharset%1").arg(c.CodePage));
        a->setCheckable(true);
        charsetGroup->addAction(a);
        connect(a, &QAction::triggered, this, [a] {
            // The choice becomes the option for documents opened later, and it is stored even when
            // no document is open.
            EditorOptions.FontCharset = a->data().toInt();
            if (std::shared_ptr<IDocument> doc = ActiveDocument)
                doc->SetCharset(a->data().toInt());
        });
        CharsetActions.append(a);
        actlStandard.append(a);
    }
}

void TMainForm::createMenus()
{
    QMenuBar *mnuMain = menuBar();
    TCommandsDataModule *d = dm_;

    QMenu *file = mnuMain->addMenu(QStringLiteral("&File"));
    file->addAction(actFileNew);
    file->addAction(actFileOpen);
    miRecentFiles = file->addMenu(QStringLiteral("&Recent Files"));
    file->addSeparator();
    file->addActions({d->actFileSave, d->actFileSaveAs, actFileSaveAll});
    file->addSeparator();
    QMenu *html = file->addMenu(QStringLiteral("&Export as HTML"));
    html->addActions({d->actFileExportHTMLFile, d->actFileExportHTMLClipbrd});
    QMenu *rtf = file->addMenu(QStringLiteral("Export as R&TF"));
    rtf->addActions({d->actFileExportRTFFile, d->actFileExportRTFClipbrd});
    file->addSeparator();
    file->addActions({d->actFileClose, actFileCloseAll});
    file->addSeparator();
    file->addActions({d->actFilePrintPreview, d->actFilePrint, d->actFilePrintBlock});
    file->addSeparator();
    file->addAction(actFileExit);

    QMenu *edit = mnuMain->addMenu(QStringLiteral("&Edit"));
    edit->addActions({d->actEditUndo, d->actEditRedo});
    edit->addSeparator();
    edit->addActions({d->actEditCut, d->actEditCopy, d->actEditPaste, d->actEditDelete});
    edit->addSeparator();
    edit->addAction(d->actEditSelectAll);
    edit->addSeparator();
    QMenu *advanced = edit->addMenu(QStringLiteral("Ad&vanced"));
    advanced->addActions({d->actBlockUppercase, d->actBlockLowercase, d->actBlockCapitalize});

    QMenu *search = mnuMain->addMenu(QStringLiteral("&Search"));
    search->addActions({d->actSearchFind, d->actSearchFindNext, d->actSearchFindPrev,
                        d->actSearchReplace});
    search->addSeparator();
    search->addAction(d->actSearchGoTo);

    QMenu *format = mnuMain->addMenu(QStringLiteral("Form&at"));
    format->addAction(actFormatWordWrap);

    QMenu *view = mnuMain->addMenu(QStringLiteral("&View"));
    view->addActions({actViewToolbar, actViewStatusbar});
    view->addSeparator();
    mnuEncoding = view->addMenu(QStringLiteral("&Encoding"));
    mnuEncoding->addActions(EncodingActions);
    view->addSeparator();
    mnuCharSet = view->addMenu(QStringLiteral("&Character Set"));
    mnuCharSet->addActions(CharsetActions);
    view->addSeparator();
    view->addAction(actViewSpecialChars);

    miHighlighter = mnuMain->addMenu(QStringLiteral("Sy&ntax"));
    // "(None)" is always the first syntax entry, so it sits above the separator and the languages
    // from index 1 go below.
    miHighlighter->addAction(SyntaxActions.first());
    miHighlighter->addSeparator();
    for (int i = 1; i < SyntaxActions.size(); ++i)
        miHighlighter->addAction(SyntaxActions[i]);

    QMenu *insert = mnuMain->addMenu(QStringLiteral("&Insert"));
    insert->addActions({d->actEditInsertDate, d->actEditInsertTime, d->actEditInsertDateTime});
    insert->addSeparator();
    insert->addAction(d->actEditInsertSymbol);

    QMenu *para = mnuMain->addMenu(QStringLiteral("&Paragraph"));
    para->addActions({d->actParaJustify, d->actParaLeft, d->actParaCenter, d->actParaRight});
    para->addSeparator();
    para->addAction(actParaMargins);

    QMenu *block = mnuMain->addMenu(QStringLiteral("&Block"));
    block->addActions({d->actBlockIndent, d->actBlockUnindent});
    block->addSeparator();
    block->addActions({d->actBlockSort, d->actBlockCalcSum});
    block->addSeparator();
    block->addActions({d->actBlockHorz, d->actBlockVert, d->actBlockLine});

    QMenu *macros = mnuMain->addMenu(QStringLiteral("&Macros"));
    macros->addActions({d->actMacroRecord, d->actMacroPause, d->actMacroResume, d->actMacroStop,
                        d->actMacroPlay, d->actMacroPlayRepeatedly});

    // The editor's context menu reuses the data module's edit actions, so it follows the same
    // enabling rules as the Edit menu.
    pmnuEditor = new QMenu(this);
    pmnuEditor->setObjectName(QStringLiteral("pmnuEditor"));
    pmnuEditor->addActions({d->actEditUndo, d->actEditRedo});
    pmnuEditor->addSeparator();
    pmnuEditor->addActions({d->actEditCut, d->actEditCopy, d->actEditPaste, d->actEditDelete});
    pmnuEditor->addSeparator();
    pmnuEditor->addAction(d->actEditSelectAll);
    // Shown from inside an idle-less event path: bring the rules up to date first.
    connect(pmnuEditor, &QMenu::aboutToShow, this, &TMainForm::UpdateActions);

    QMenu *tools = mnuMain->addMenu(QStringLiteral("T&ools"));
    tools->addAction(actToolsOptions);

    QMenu *help = mnuMain->addMenu(QStringLiteral("&Help"));
    miHelpKeyboard = help->addAction(QStringLiteral("&Keyboard shortcuts"));
    miHelpKeyboard->setObjectName(QStringLiteral("miHelpKeyboard"));
    connect(miHelpKeyboard, &QAction::triggered, this, &TMainForm::ShowKeyboardShortcuts);
    help->addSeparator();
    help->addAction(actHelpAbout);
}

void TMainForm::createToolBar()
{
    TCommandsDataModule *d = dm_;
    ToolBar = addToolBar(QStringLiteral("ToolBar"));
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setMovable(false);
    ToolBar->setFloatable(false);
    ToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ToolBar->setIconSize(QSize(16, 16));
    ToolBar->toggleViewAction()->setVisible(false);
    ToolBar->addActions({actFileNew, actFileOpen, d->actFileSave, actFileSaveAll});
    ToolBar->addSeparator();
    ToolBar->addActions({d->actEditCut, d->actEditCopy, d->actEditPaste});
    ToolBar->addSeparator();
    ToolBar->addActions({d->actEditUndo, d->actEditRedo});
    ToolBar->addSeparator();
    ToolBar->addActions({d->actSearchFind, d->actSearchReplace, d->actSearchGoTo});
    ToolBar->addSeparator();
    ToolBar->addAction(actViewSpecialChars);
    ToolBar->addSeparator();
    ToolBar->addActions({d->actMacroRecord, d->actMacroStop, d->actMacroPlay});
    ToolBar->addSeparator();
    ToolBar->addAction(actToolsOptions);
    // With the tool bar's toggle action hidden, this keeps a right-click on the bars from offering
    // to hide the tool bar, leaving the View menu entry as the only way.
    setContextMenuPolicy(Qt::NoContextMenu);
}

void TMainForm::createStatusBar()
{
    static constexpr int widths[StatusPanelCount] = {84, 72, 84, 40, 180, 50};
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    for (int i = 0; i < StatusPanelCount; ++i) {
        auto *panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setAlignment((i < 4 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
        // The first five panels get fixed widths, such as 84 pixels for the caret position; the
        // sixth gets only a minimum, and its stretch of 1 below gives it all the width that is
        // left.
        if (i < 5)
            panel->setFixedWidth(widths[i]);
        else
            panel->setMinimumWidth(widths[i]);
        bar->addWidget(panel, i == 5 ? 1 : 0);
        StatusPanels[i] = panel;
    }
    // A permanent widget sits at the right edge, after the stretching panel.
    Notice = new TStatusNotice(bar);
    bar->addPermanentWidget(Notice);
}

void TMainForm::SetAvailable(QAction *action, bool available)
{
    // Only pending_ changes here; the action's enabled state follows at the next UpdateActions.
    if (available)
        pending_.remove(action);
    else
        pending_.insert(action);
}

void TMainForm::UpdateActions()
{
    // updating_ makes a call that arrives while one is already running return at once.
    if (updating_ || !dm_)
        return;
    updating_ = true;
    dm_->UpdateActions();

    IDocument *doc = ActiveDocument.get();
    // A pending action stays disabled whatever its rule says.
    auto set = [this](QAction *a, bool enabled) { a->setEnabled(enabled && !pending_.contains(a)); };
    const int count = DocumentFactory ? DocumentFactory->DocumentCount() : 0;
    set(actFileNew, DocumentFactory != nullptr);
    set(actFileOpen, DocumentFactory != nullptr);
    set(actFileSaveAll, count > 0);
    set(actFileCloseAll, count > 0);
    // These depend on nothing but pending_.
    for (QAction *a : {actFileExit, actToolsOptions, actParaMargins, actViewToolbar,
                       actViewStatusbar, actHelpKeyword, actHelpAbout, actUpdateStatusBarPanels})
        set(a, true);
    // The check marks follow the bars' actual visibility, so they stay right however a bar was
    // hidden.
    actViewToolbar->setChecked(!ToolBar->isHidden());
    actViewStatusbar->setChecked(!statusBar()->isHidden());
    set(actViewSpecialChars, doc != nullptr);
    actViewSpecialChars->setChecked(EditorOptions.SpecialChars);
    set(actFormatWordWrap, doc != nullptr);
    actFormatWordWrap->setChecked(EditorOptions.WordWrap);

    const int encoding = doc ? doc->Encoding() : -1;
    for (QAction *a : EncodingActions) {
        set(a, doc != nullptr);
        // Without a document the encoding is -1 and the doc test fails, so no entry is checked.
        a->setChecked(doc && encoding == a->data().toInt());
    }
    tarvel::TCustomHighlighter *highlighter = doc ? doc->Highlighter() : nullptr;
    for (QAction *a : SyntaxActions) {
        set(a, doc != nullptr);
        // Without a document the highlighter is null, so only "(None)" is checked.
        a->setChecked(a->data().value<void *>() == static_cast<void *>(highlighter));
    }
    const int charset = doc ? doc->Charset() : -1;
    for (QAction *a : CharsetActions) {
        set(a, doc != nullptr);
        a->setChecked(doc && charset == a->data().toInt());
    }

    UpdateStatusBar();
    updating_ = false;
}

void TMainForm::UpdateStatusBar()
{
    QString texts[StatusPanelCount];
    if (IDocument *doc = ActiveDocument.get()) {
        const CaretPos pos = doc->CaretPosition();
        // Positions count from 1; a zero line or column means there is no caret to show, so the
        // position and character-code panels stay empty.
        const bool hasPos = pos.line > 0 && pos.column > 0;
        if (hasPos)
            texts[0] = QString::asprintf(" %6d:%3d ", pos.line, pos.column);
        if (doc->IsModified())
            texts[1] = QStringLiteral("Modified");
        texts[2] = doc->ModeText();
        if (hasPos)
            texts[3] = doc->CharCodeAtCaret();
        texts[4] = LanguageNameOf(doc->Highlighter());
    }
    for (int i = 0; i < StatusPanelCount; ++i) {
        // Only changed texts are set, so the call on every wait of the event loop does not relabel
        // panels that are already right.
        if (StatusPanels[i]->text() != texts[i])
            StatusPanels[i]->setText(texts[i]);
    }
    Notice->ShowFor(ActiveDocument);
}

QAction *TMainForm::ActionForShortcut(const QKeySequence &key) const
{
    // The data module's actions are tried first; a window action matches only while enabled, so a
    // disabled one is passed over.
    if (QAction *a = dm_->ActionForShortcut(key))
        return a;
    for (QAction *a : actlStandard) {
        if (a->isEnabled() && a->shortcuts().contains(key))
            return a;
    }
    return nullptr;
}

void TMainForm::ShowKeyboardShortcuts()
{
    ShowHelpTopic(HelpTopicKeyStrokes);
}

void TMainForm::actFileOpenExecute()
{
    // The chosen filter is written back only after a name came back, so a cancelled dialog leaves
    // the option as it was.
    int index = EditorOptions.OpenDialogFilterIndex;
    const QString name = UiServices().OpenFileName(dm_->OpenDialogFilter, index, QString());
    if (name.isEmpty())
        return;
    OpenDocument(name, false);
    EditorOptions.OpenDialogFilterIndex = index;
}

void TMainForm::ScheduleRecentMenuRebuild()
{
    // Deferred: the click on a recent item removes that very item.
    if (recentRebuildPending_)
        return;
    // The flag merges every change signal that arrives before the zero-time timer fires into one
    // rebuild.
    recentRebuildPending_ = true;
    QTimer::singleShot(0, this, [this] { RebuildRecentMenu(); });
}

void TMainForm::RebuildRecentMenu()
{
    recentRebuildPending_ = false;
    for (QAction *a : miRecentFiles->actions()) {
        miRecentFiles->removeAction(a);
        // deleteLater rather than delete, because the removed action can be the one whose
        // triggered signal is still running.
        a->deleteLater();
    }
    for (const QString &name : dm_->RecentFiles()) {
        // Ampersands are doubled so a name such as R&D.txt shows its & instead of making a
        // mnemonic.
        QAction *item = miRecentFiles->addAction(QString(name).replace(u'&', QStringLiteral("&&")));
        item->setStatusTip(name);
        item->setData(name);
        // The name is captured by value, so each item opens its own file however the list changes
        // later.
        connect(item, &QAction::triggered, this, [this, name] { OpenDocument(name, false); });
    }
    // An empty list leaves the submenu disabled rather than showing it empty.
    miRecentFiles->setEnabled(!dm_->RecentFiles().isEmpty());
}

/*
 * Builds this module's actions from the Module rows of the command table, keeps their enabled and
 * checked state in step with the active document and its targets, and holds the recent-files list.
 * The constructor creates each action and stores it through the row's member pointer. It records
 * unbuilt actions in pending_, runs UpdateActions once, and only then publishes itself in
 * CommandsDataModule. UpdateActions re-reads the active references on every call. A pending action
 * stays disabled whatever its rule says.
 */
#include "app/CommandsDataModule.h"

#include "app/CommandTable.h"
#include "app/EditAppIntfs.h"
#include "app/Services.h"
#include "app/StartupWarmUp.h"
#include "highlighters/HighlighterCatalogue.h"
#include "settings/ui/SettingsStore.h"

#include <QAction>
#include <QActionGroup>
#include <QIcon>
#include <QKeySequence>

// Set as the last step of the constructor; the destructor clears it only while it still points to
// the object being destroyed.
TCommandsDataModule *CommandsDataModule = nullptr;

// Registers the embedded icons resource so that the ":/icons/..." paths resolve; TarvelIcon calls
// this before every lookup.
static void initIconResources()
{
    Q_INIT_RESOURCE(icons);
}

QIcon TarvelIcon(const QString &themeName)
{
    initIconResources();
    // A theme name such as "document-save" becomes ":/icons/document-save.png".
    const QIcon own(QStringLiteral(":/icons/%1.png").arg(themeName));
    // Without a desktop theme only the fallback theme is there, which holds
    // programs' icons and none for commands; looking there first costs the
    // first window several milliseconds for nothing.
    const QString theme = QIcon::themeName();
    if (theme.isEmpty() || theme == QIcon::fallbackThemeName())
        return own;
    // The theme's icon wins when the theme has that name; otherwise the shipped one is used.
    return QIcon::fromTheme(themeName, own);
}

TCommandsDataModule::TCommandsDataModule(QObject *parent)
    : QObject(parent), Highlighters(TakeHighlighterCatalogue())
{
    // Computed once here; later changes to the catalogue do not rebuild this string.
    OpenDialogFilter = QString::fromStdString(Highlighters->OpenDialogFilter());
    TSettingsStore::LoadHighlighterSettings(*Highlighters);
    setObjectName(QStringLiteral("CommandsDataModule"));

    auto *selectionModes = new QActionGroup(this);
    // Window and Key rows are skipped; only Module rows become actions here.
    for (const TCommandDescriptor &command : CommandTable()) {
        if (command.Owner != TCommandOwner::Module)
            continue;
        QAction *a = MakeCommandAction(this, command, {this, nullptr});
        // Fills the member the row names, for example actFileSave, so each Module row needs a
        // non-null ModuleField.
        this->*command.ModuleField = a;
        actlMain.append(a);
        if (!command.Built)
            pending_.insert(a);
        // The three selection modes show as one radio group in the menu.
        if (command.Check == TCommandCheck::SelectionMode)
            selectionModes->addAction(a);
    }
    // Gives the radio group a checked member; UpdateActions then checks the one matching the
    // active target's mode.
    actBlockHorz->setChecked(true);

    // Enables nothing yet without active targets, apart from rules that hold with no target.
    UpdateActions();
    CommandsDataModule = this;
}

TCommandsDataModule::~TCommandsDataModule()
{
    if (CommandsDataModule == this)
        CommandsDataModule = nullptr;
}

tarvel::TCustomHighlighter *TCommandsDataModule::HighlighterForFile(const QString &fileName) const
{
    return Highlighters->PickHighlighterByName(fileName.toStdString());
}

void TCommandsDataModule::RepickActiveHighlighter()
{
    // The local copy keeps the document alive for the call even if the active reference changes
    // meanwhile.
    if (std::shared_ptr<IDocument> doc = ActiveDocument)
        doc->PickHighlighterByName();
}

QAction *MakeAction(QObject *owner, const char *name, const QString &caption,
                    const QString &category, const QString &keys, int tag, const QString &hint,
                    const QString &iconName)
{
    auto *a = new QAction(caption, owner);
    a->setObjectName(QString::fromLatin1(name));
    a->setProperty("category", category);
    a->setData(tag);
    QList<QKeySequence> shortcuts;
    for (const QString &k : keys.split(QStringLiteral(", "), Qt::SkipEmptyParts))
        shortcuts.append(QKeySequence(k, QKeySequence::PortableText));
    a->setShortcuts(shortcuts);
    if (!hint.isEmpty()) {
        a->setToolTip(hint);
        a->setStatusTip(hint);
    }
    if (!iconName.isEmpty())
        a->setIcon(TarvelIcon(iconName));
    return a;
}

// Only edits pending_; the action's enabled state changes at the next UpdateActions.
void TCommandsDataModule::SetAvailable(QAction *action, bool available)
{
    if (available)
        pending_.remove(action);
    else
        pending_.insert(action);
}

QAction *TCommandsDataModule::ActionForShortcut(const QKeySequence &key) const
{
    // The first match in table order wins; a disabled action with the same key is passed over in
    // favour of a later enabled one.
    for (QAction *a : actlMain) {
        if (a->isEnabled() && a->shortcuts().contains(key))
            return a;
    }
    return nullptr;
}

void TCommandsDataModule::UpdateActions()
{
    IDocument *doc = ActiveDocument.get();
    IEditTarget *edit = ActiveEditTarget.get();
    IFileTarget *file = ActiveFileTarget.get();
    ISearchTarget *search = ActiveSearchTarget.get();
    IMacroTarget *macro = ActiveMacroTarget.get();

    // The rule is ANDed with availability, so an action in pending_ is always disabled.
    auto set = [this](QAction *a, bool enabled) { a->setEnabled(enabled && !pending_.contains(a)); };

    set(actFileSave, file && file->CanSave());
    set(actFileSaveAs, file && file->CanSaveAs());
    set(actFileClose, file && file->CanClose());
    set(actFilePrint, file && file->CanPrint(actFilePrint->data().toInt() != 0));
    set(actFilePrintBlock, file && file->CanPrint(actFilePrintBlock->data().toInt() != 0));
    set(actFilePrintPreview, file && file->CanPrint(actFilePrintPreview->data().toInt() != 0));

    set(actEditCut, edit && edit->CanCut());
    set(actEditCopy, edit && edit->CanCopy());
    set(actEditPaste, edit && edit->CanPaste());
    set(actEditDelete, edit && edit->CanDelete());
    set(actEditUndo, edit && edit->CanUndo());
    set(actEditRedo, edit && edit->CanRedo());
    set(actEditSelectAll, edit && edit->CanSelectAll());
    for (QAction *a : {actEditInsertDate, actEditInsertTime, actEditInsertDateTime,
                       actEditInsertSymbol, actSearchGoTo, actBlockUppercase, actBlockLowercase,
                       actBlockCapitalize, actFileExportHTMLFile, actFileExportHTMLClipbrd,
                       actFileExportRTFFile, actFileExportRTFClipbrd})
        set(a, doc != nullptr);

    set(actSearchFind, search && search->CanFind());
    set(actSearchFindNext, search && search->CanFindNext());
    set(actSearchFindPrev, search && search->CanFindPrevious());
    set(actSearchReplace, search && search->CanReplace());

    // Block and paragraph commands follow CanCut, while Calc Sum follows CanCopy.
    const bool canCut = edit && edit->CanCut();
    for (QAction *a : {actBlockSort, actBlockIndent, actBlockUnindent, actParaJustify, actParaLeft,
                       actParaCenter, actParaRight})
        set(a, canCut);
    set(actBlockCalcSum, edit && edit->CanCopy());

    // With no edit target the mode counts as smNormal, so Horz ends up checked.
    const int mode = edit ? edit->SelectionMode() : smNormal;
    for (QAction *a : {actBlockHorz, actBlockVert, actBlockLine})
        set(a, edit != nullptr);
    // Qt's radio group unchecks the others when one is checked.
    (mode == smColumn ? actBlockVert : mode == smLine ? actBlockLine : actBlockHorz)->setChecked(true);

    // With no macro target the state counts as Stopped, so all six macro actions end up disabled.
    const TMacroState state = macro ? macro->MacroState() : TMacroState::Stopped;
    set(actMacroRecord, macro && state == TMacroState::Stopped);
    set(actMacroPause, state == TMacroState::Recording);
    set(actMacroResume, state == TMacroState::Paused);
    set(actMacroStop, state != TMacroState::Stopped);
    const bool canPlay = macro && state == TMacroState::Stopped && !macro->MacroIsEmpty();
    set(actMacroPlay, canPlay);
    set(actMacroPlayRepeatedly, canPlay);
}

void TCommandsDataModule::actSearchGoToExecute()
{
    // Held here so that the dialog taking the focus cannot take the target away.
    std::shared_ptr<ISearchTarget> target = ActiveSearchTarget;
    if (!ActiveDocument || !target)
        return;
    // For a target of 250 lines the prompt reads "Enter line number (1 - 250):".
    const QString prompt = QStringLiteral("Enter line number (1 - %1):").arg(target->LineCount());
    QString text = LastGoToLineText;
    if (!UiServices().InputQuery(QStringLiteral("Go to Line Number"), prompt, text))
        return;
    // The text is kept even when it is not a number, so the next question shows it again.
    LastGoToLineText = text;
    int line = 0;
    // No range check happens here; the line goes to GoToLine as the user typed it.
    if (ConvertInteger(text, line))
        target->GoToLine(line);
}

void TCommandsDataModule::AddRecentFile(const QString &fileName)
{
    if (fileName.isEmpty())
        return;
    // A case-insensitive duplicate is removed before the name goes to the front, so adding
    // "C:/A.txt" while "c:/a.txt" is listed leaves one entry with the new spelling first; the tail
    // is then cut to MaxRecentFiles.
    recentFiles_.removeIf([&](const QString &s) { return s.compare(fileName, Qt::CaseInsensitive) == 0; });
    recentFiles_.prepend(fileName);
    while (recentFiles_.size() > MaxRecentFiles)
        recentFiles_.removeLast();
    emit recentFilesChanged();
}

void TCommandsDataModule::RemoveRecentFile(const QString &fileName)
{
    // The signal fires only when at least one entry was removed.
    if (recentFiles_.removeIf([&](const QString &s) {
            return s.compare(fileName, Qt::CaseInsensitive) == 0;
        }) > 0)
        emit recentFilesChanged();
}

void TCommandsDataModule::SetRecentFiles(const QStringList &files)
{
    recentFiles_.clear();
    // Added oldest first so that the order and the rules of AddRecentFile hold.
    for (auto it = files.crbegin(); it != files.crend(); ++it) {
        if (it->isEmpty())
            continue;
        recentFiles_.removeIf([&](const QString &s) { return s.compare(*it, Qt::CaseInsensitive) == 0; });
        recentFiles_.prepend(*it);
    }
    while (recentFiles_.size() > MaxRecentFiles)
        recentFiles_.removeLast();
    // Emitted even when the result equals the previous list.
    emit recentFilesChanged();
}

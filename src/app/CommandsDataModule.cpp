#include "app/CommandsDataModule.h"

#include "app/EditAppIntfs.h"
#include "app/Services.h"
#include "highlighters/HighlighterCatalogue.h"

#include <QAction>
#include <QActionGroup>
#include <QIcon>
#include <QKeySequence>

TCommandsDataModule *CommandsDataModule = nullptr;

static void initIconResources()
{
    Q_INIT_RESOURCE(icons);
}

QIcon TarvelIcon(const QString &themeName)
{
    initIconResources();
    return QIcon::fromTheme(themeName, QIcon(QStringLiteral(":/icons/%1.png").arg(themeName)));
}

TCommandsDataModule::TCommandsDataModule(QObject *parent)
    : QObject(parent), Highlighters(std::make_unique<tarvel::THighlighterCatalogue>())
{
    OpenDialogFilter = QString::fromStdString(Highlighters->OpenDialogFilter());
    setObjectName(QStringLiteral("CommandsDataModule"));

    actFileSave = addAction("actFileSave", "&Save", "File", "F2, Ctrl+S", 0, "Save", "document-save");
    actFileSaveAs = addAction("actFileSaveAs", "Save &as...", "File", "Shift+F2", 0, "");
    actFileClose = addAction("actFileClose", "&Close", "File", "Ctrl+F4", 0, "");
    actFilePrint = addAction("actFilePrint", "&Print...", "File", "F9", 0, "");
    actFilePrintBlock = addAction("actFilePrintBlock", "Print &block...", "File", "Shift+F9", 1, "");
    actFilePrintPreview = addAction("actFilePrintPreview", "Print pr&eview", "File", "", 0, "");
    actEditCut = addAction("actEditCut", "Cu&t", "Edit", "Ctrl+X", 0, "Cut", "edit-cut");
    actEditCopy = addAction("actEditCopy", "&Copy", "Edit", "Ctrl+C", 0, "Copy", "edit-copy");
    actEditPaste = addAction("actEditPaste", "&Paste", "Edit", "Ctrl+V", 0, "Paste", "edit-paste");
    actEditDelete = addAction("actEditDelete", "De&lete", "Edit", "", 0, "");
    actEditUndo = addAction("actEditUndo", "&Undo", "Edit", "Ctrl+Z", 0, "Undo", "edit-undo");
    actEditRedo = addAction("actEditRedo", "&Redo", "Edit", "Ctrl+Shift+Z", 0, "Redo", "edit-redo");
    actEditSelectAll = addAction("actEditSelectAll", "Select &All", "Edit", "Ctrl+A", 0, "");
    actEditInsertDate = addAction("actEditInsertDate", "&Date", "Edit", "", 0, "");
    actEditInsertTime = addAction("actEditInsertTime", "&Time", "Edit", "", 1, "");
    actEditInsertDateTime = addAction("actEditInsertDateTime", "Date &and time", "Edit", "", 2, "");
    actEditInsertSymbol = addAction("actEditInsertSymbol", "&Symbol...", "Edit", "", 0, "");
    actSearchFind = addAction("actSearchFind", "&Find...", "Search", "F7", 0, "Find", "edit-find");
    actSearchFindNext = addAction("actSearchFindNext", "Find &Next", "Search", "Shift+F7", 0, "");
    actSearchFindPrev = addAction("actSearchFindPrev", "Find &Previous", "Search", "Alt+F7", 0, "");
    actSearchReplace = addAction("actSearchReplace", "&Replace...", "Search", "Ctrl+F7", 0,
                                 "Replace", "edit-find-replace");
    actSearchGoTo = addAction("actSearchGoTo", "&Go to Line Number...", "Search", "Ctrl+G", 0,
                              "Go to Line Number", "go-jump");
    actBlockUppercase = addAction("actBlockUppercase", "&Uppercase", "Block", "Ctrl+Alt+Up", 0, "");
    actBlockLowercase = addAction("actBlockLowercase", "&Lowercase", "Block", "Ctrl+Alt+Down", 1, "");
    actBlockCapitalize = addAction("actBlockCapitalize", "&Capitalize", "Block", "Ctrl+Alt+Left", 2, "");
    actBlockSort = addAction("actBlockSort", "&Sort", "Block", "Alt+Shift+A", 0, "");
    actBlockCalcSum = addAction("actBlockCalcSum", "&Calculate Sum", "Block", "Alt+Shift+S", 0, "");
    actBlockIndent = addAction("actBlockIndent", "&Increase Indent", "Block", "Ctrl+Shift+I", 1, "");
    actBlockUnindent = addAction("actBlockUnindent", "&Decrease Indent", "Block", "Ctrl+Shift+U", 0, "");
    actBlockHorz = addAction("actBlockHorz", "&Horizontal Selection", "Block", "", 0, "");
    actBlockVert = addAction("actBlockVert", "&Vertical Selection", "Block", "", 1, "");
    actBlockLine = addAction("actBlockLine", "&Line Selection", "Block", "", 2, "");
    actParaJustify = addAction("actParaJustify", "&Justify", "Paragraph", "Ctrl+J", 0, "");
    actParaLeft = addAction("actParaLeft", "&Left", "Paragraph", "Ctrl+L", 1, "");
    actParaCenter = addAction("actParaCenter", "&Center", "Paragraph", "Ctrl+E", 2, "");
    actParaRight = addAction("actParaRight", "&Right", "Paragraph", "Ctrl+R", 3, "");
    actMacroRecord = addAction("actMacroRecord", "&Record", "Macro", "Ctrl+Shift+R", 0,
                               "Record Macro", "media-record");
    actMacroPause = addAction("actMacroPause", "P&ause", "Macro", "Ctrl+Shift+A", 0, "");
    actMacroResume = addAction("actMacroResume", "R&esume", "Macro", "Ctrl+Shift+E", 0, "");
    actMacroStop = addAction("actMacroStop", "&Stop", "Macro", "Ctrl+Shift+S", 0, "Stop",
                             "media-playback-stop");
    actMacroPlay = addAction("actMacroPlay", "&Play", "Macro", "Ctrl+Shift+P", 0, "Play Macro",
                             "media-playback-start");
    actMacroPlayRepeatedly = addAction("actMacroPlayRepeatedly", "P&lay Repeatedly", "Macro",
                                       "Ctrl+Shift+Y", 1, "Play Repeatedly");
    actFileExportHTMLFile = addAction("actFileExportHTMLFile", "To &file...", "File", "", 1, "");
    actFileExportHTMLClipbrd = addAction("actFileExportHTMLClipbrd", "To &clipboard", "File", "", 0, "");
    actFileExportRTFFile = addAction("actFileExportRTFFile", "To &file...", "File", "", 1, "");
    actFileExportRTFClipbrd = addAction("actFileExportRTFClipbrd", "To &clipboard", "File", "", 0, "");

    // The three selection modes show as one radio group in the menu.
    auto *selectionModes = new QActionGroup(this);
    for (QAction *a : {actBlockHorz, actBlockVert, actBlockLine}) {
        a->setCheckable(true);
        selectionModes->addAction(a);
    }
    actBlockHorz->setChecked(true);

    // Work that arrives with later parts of the program.
    for (QAction *a : {actFilePrint, actFilePrintBlock, actFilePrintPreview, actEditInsertDate,
                       actEditInsertTime, actEditInsertDateTime, actEditInsertSymbol, actSearchFind,
                       actSearchFindNext, actSearchFindPrev, actSearchReplace, actBlockUppercase,
                       actBlockLowercase, actBlockCapitalize, actBlockSort, actBlockCalcSum,
                       actParaJustify, actParaLeft, actParaCenter, actParaRight,
                       actFileExportHTMLFile, actFileExportHTMLClipbrd, actFileExportRTFFile,
                       actFileExportRTFClipbrd})
        pending_.insert(a);

    connectHandlers();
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

QAction *TCommandsDataModule::addAction(const char *name, const QString &caption,
                                        const QString &category, const QString &keys, int tag,
                                        const QString &hint, const QString &iconName)
{
    QAction *a = MakeAction(this, name, caption, category, keys, tag, hint, iconName);
    actlMain.append(a);
    return a;
}

void TCommandsDataModule::SetAvailable(QAction *action, bool available)
{
    if (available)
        pending_.remove(action);
    else
        pending_.insert(action);
}

QAction *TCommandsDataModule::ActionForShortcut(const QKeySequence &key) const
{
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

    const bool canCut = edit && edit->CanCut();
    for (QAction *a : {actBlockSort, actBlockIndent, actBlockUnindent, actParaJustify, actParaLeft,
                       actParaCenter, actParaRight})
        set(a, canCut);
    set(actBlockCalcSum, edit && edit->CanCopy());

    const int mode = edit ? edit->SelectionMode() : 0;
    for (QAction *a : {actBlockHorz, actBlockVert, actBlockLine})
        set(a, edit != nullptr);
    // Qt's radio group unchecks the others when one is checked.
    (mode == 2 ? actBlockVert : mode == 1 ? actBlockLine : actBlockHorz)->setChecked(true);

    const int state = macro ? macro->MacroState() : 0;
    set(actMacroRecord, macro && state == 0);
    set(actMacroPause, state == 1);
    set(actMacroResume, state == 3);
    set(actMacroStop, state != 0);
    const bool canPlay = macro && state == 0 && !macro->MacroIsEmpty();
    set(actMacroPlay, canPlay);
    set(actMacroPlayRepeatedly, canPlay);
}

void TCommandsDataModule::connectHandlers()
{
    auto onFile = [this](QAction *a, auto fn) {
        connect(a, &QAction::triggered, this, [a, fn] {
            if (std::shared_ptr<IFileTarget> t = ActiveFileTarget)
                fn(*t, a->data().toInt());
        });
    };
    auto onEdit = [this](QAction *a, auto fn) {
        connect(a, &QAction::triggered, this, [a, fn] {
            if (std::shared_ptr<IEditTarget> t = ActiveEditTarget)
                fn(*t, a->data().toInt());
        });
    };
    auto onSearch = [this](QAction *a, auto fn) {
        connect(a, &QAction::triggered, this, [fn] {
            if (std::shared_ptr<ISearchTarget> t = ActiveSearchTarget)
                fn(*t);
        });
    };
    auto onMacro = [this](QAction *a, auto fn) {
        connect(a, &QAction::triggered, this, [a, fn] {
            if (std::shared_ptr<IMacroTarget> t = ActiveMacroTarget)
                fn(*t, a->data().toInt());
        });
    };

    onFile(actFileSave, [](IFileTarget &t, int) { t.Save(); });
    onFile(actFileSaveAs, [](IFileTarget &t, int) { t.SaveAs(); });
    onFile(actFileClose, [](IFileTarget &t, int) { t.Close(); });
    onFile(actFilePrint, [](IFileTarget &t, int tag) { t.Print(tag != 0); });
    onFile(actFilePrintBlock, [](IFileTarget &t, int tag) { t.Print(tag != 0); });
    onFile(actFilePrintPreview, [](IFileTarget &t, int) { t.PrintPreview(); });
    for (QAction *a : {actFileExportHTMLFile, actFileExportHTMLClipbrd})
        onFile(a, [](IFileTarget &t, int tag) { t.ExportHtml(tag != 0); });
    for (QAction *a : {actFileExportRTFFile, actFileExportRTFClipbrd})
        onFile(a, [](IFileTarget &t, int tag) { t.ExportRtf(tag != 0); });

    onEdit(actEditCut, [](IEditTarget &t, int) { t.Cut(); });
    onEdit(actEditCopy, [](IEditTarget &t, int) { t.Copy(); });
    onEdit(actEditPaste, [](IEditTarget &t, int) { t.Paste(); });
    onEdit(actEditDelete, [](IEditTarget &t, int) { t.Delete(); });
    onEdit(actEditUndo, [](IEditTarget &t, int) { t.Undo(); });
    onEdit(actEditRedo, [](IEditTarget &t, int) { t.Redo(); });
    onEdit(actEditSelectAll, [](IEditTarget &t, int) { t.SelectAll(); });
    for (QAction *a : {actEditInsertDate, actEditInsertTime, actEditInsertDateTime})
        onEdit(a, [](IEditTarget &t, int tag) { t.InsertText(tag, QString()); });
    for (QAction *a : {actBlockUppercase, actBlockLowercase, actBlockCapitalize})
        onEdit(a, [](IEditTarget &t, int tag) { t.ChangeCase(tag); });
    onEdit(actBlockSort, [](IEditTarget &t, int) { t.SortLines(); });
    onEdit(actBlockCalcSum, [](IEditTarget &t, int) { t.CalculateSum(); });
    for (QAction *a : {actBlockIndent, actBlockUnindent})
        onEdit(a, [](IEditTarget &t, int tag) { t.Indent(tag != 0); });
    // The Tag of the mode actions is their menu position; the mode numbers differ.
    onEdit(actBlockHorz, [](IEditTarget &t, int) { t.SetSelectionMode(0); });
    onEdit(actBlockVert, [](IEditTarget &t, int) { t.SetSelectionMode(2); });
    onEdit(actBlockLine, [](IEditTarget &t, int) { t.SetSelectionMode(1); });
    for (QAction *a : {actParaJustify, actParaLeft, actParaCenter, actParaRight})
        onEdit(a, [](IEditTarget &t, int tag) { t.FormatParagraph(tag); });

    onSearch(actSearchFind, [](ISearchTarget &t) { t.Find(); });
    onSearch(actSearchFindNext, [](ISearchTarget &t) { t.FindNext(); });
    onSearch(actSearchFindPrev, [](ISearchTarget &t) { t.FindPrevious(); });
    onSearch(actSearchReplace, [](ISearchTarget &t) { t.Replace(); });
    connect(actSearchGoTo, &QAction::triggered, this, &TCommandsDataModule::actSearchGoToExecute);

    onMacro(actMacroRecord, [](IMacroTarget &t, int) { t.RecordMacro(); });
    onMacro(actMacroPause, [](IMacroTarget &t, int) { t.PauseMacro(); });
    onMacro(actMacroResume, [](IMacroTarget &t, int) { t.ResumeMacro(); });
    onMacro(actMacroStop, [](IMacroTarget &t, int) { t.StopMacro(); });
    for (QAction *a : {actMacroPlay, actMacroPlayRepeatedly})
        onMacro(a, [](IMacroTarget &t, int tag) { t.PlayMacro(tag != 0); });
}

void TCommandsDataModule::actSearchGoToExecute()
{
    // Held here so that the dialog taking the focus cannot take the target away.
    std::shared_ptr<ISearchTarget> target = ActiveSearchTarget;
    if (!ActiveDocument || !target)
        return;
    const QString prompt = QStringLiteral("Enter line number (1 - %1):").arg(target->LineCount());
    QString text = LastGoToLineText;
    if (!UiServices().InputQuery(QStringLiteral("Go to Line Number"), prompt, text))
        return;
    LastGoToLineText = text;
    bool ok = false;
    const int line = text.trimmed().toInt(&ok);
    if (!ok) {
        ShowError(QStringLiteral("'%1' is not a valid integer value").arg(text));
        return;
    }
    target->GoToLine(line);
}

void TCommandsDataModule::AddRecentFile(const QString &fileName)
{
    if (fileName.isEmpty())
        return;
    recentFiles_.removeIf([&](const QString &s) { return s.compare(fileName, Qt::CaseInsensitive) == 0; });
    recentFiles_.prepend(fileName);
    while (recentFiles_.size() > MaxRecentFiles)
        recentFiles_.removeLast();
    emit recentFilesChanged();
}

void TCommandsDataModule::RemoveRecentFile(const QString &fileName)
{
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
    emit recentFilesChanged();
}

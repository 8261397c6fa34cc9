/*
 * Builds the editor's command table and turns its entries into actions and a shortcut list. Each
 * entry names an owner, a name, a caption, a category, its key text, a tag, a hint, an icon, a
 * built flag, a check kind, a data-module or main-window member, and a handler. Most handlers
 * reach the active document through a shared target read once per call, and do nothing when there
 * is none. MakeCommandAction connects an action's trigger to the handler, passing the context and
 * the action's data as the tag. KeyboardShortcutRows walks the same array to list every built
 * entry that has keys.
 */
#include "app/CommandTable.h"

#include "app/AboutDlg.h"
#include "app/CommandsDataModule.h"
#include "app/EditAppIntfs.h"
#include "app/EditorOptions.h"
#include "app/MainForm.h"
#include "encoding/Encodings.h"
#include "settings/ui/OptionsDialog.h"
#include "textops/ui/InsertSymbolForm.h"
#include "textops/ui/MarginsDialog.h"

#include <QAction>
#include <QKeySequence>
#include <QRegularExpression>
#include <QStatusBar>
#include <QToolBar>

#include <memory>

namespace {

using enum TCommandOwner;
using Dm = TCommandsDataModule;
using Mf = TMainForm;
// Short name for entries whose action is not checkable; MakeCommandAction makes an action
// checkable for any other check kind.
constexpr TCommandCheck NoCheck = TCommandCheck::None;

// Takes a local shared pointer from ActiveFileTarget before calling fn, so the target stays alive
// through fn even if the global changes meanwhile; with no active target fn is not called at all.
template <class Fn>
void OnFile(Fn fn)
{
    if (std::shared_ptr<IFileTarget> t = ActiveFileTarget)
        fn(*t);
}

// The same pattern for the editing target: fn runs only when there is an active one, and the local
// pointer keeps it alive through the call.
template <class Fn>
void OnEdit(Fn fn)
{
    if (std::shared_ptr<IEditTarget> t = ActiveEditTarget)
        fn(*t);
}

// The same pattern for the search target.
template <class Fn>
void OnSearch(Fn fn)
{
    if (std::shared_ptr<ISearchTarget> t = ActiveSearchTarget)
        fn(*t);
}

// The same pattern for the macro target.
template <class Fn>
void OnMacro(Fn fn)
{
    if (std::shared_ptr<IMacroTarget> t = ActiveMacroTarget)
        fn(*t);
}

// A copy of the factory's list: a document may close while the list is walked.
std::vector<std::shared_ptr<IDocument>> AllDocuments()
{
    // Empty when no factory exists, so callers then simply loop over nothing.
    std::vector<std::shared_ptr<IDocument>> docs;
    if (DocumentFactory) {
        // DocumentCount is asked again each turn, and every pointer is copied into docs, which
        // holds a reference to each document until the caller is done.
        for (int i = 0; i < DocumentFactory->DocumentCount(); ++i)
            docs.push_back(DocumentFactory->DocumentAt(i));
    }
    return docs;
}

template <class Fn>
void OnEveryDocument(Fn fn)
{
    // Walks the copy, not the factory, so a handler that closes or opens documents does not
    // disturb this loop.
    for (const auto &doc : AllDocuments())
        fn(*doc);
}

// Handler shared by the encoding entries, whose Tag is a code page; the document is told only when
// its encoding differs, so choosing the encoding it already has does nothing.
void SetEncoding(const TCommandContext &, int codePage)
{
    if (std::shared_ptr<IDocument> doc = ActiveDocument) {
        if (doc->Encoding() != codePage)
            doc->SetEncoding(codePage);
    }
}

// Handler for actFileCloseAll; the tag is ignored.
void CloseAll(const TCommandContext &, int)
{
    // From the last to the first; a refusal keeps that one and goes on.
    const auto docs = AllDocuments();
    // Reverse iterators over the copy; Close's outcome is not checked, so each remaining document
    // is still asked in turn.
    for (auto it = docs.rbegin(); it != docs.rend(); ++it)
        (*it)->Close();
}

// Gives actUpdateStatusBarPanels a handler that does nothing, so MakeCommandAction still connects
// its trigger.
void Nothing(const TCommandContext &, int) {}

// clang-format off
const TCommandDescriptor Commands[] = {
    // actlMain: the commands that act on one document.
    {Module, "actFileSave", "&Save", "File", "F2, Ctrl+S", 0, "Save", "document-save", true, NoCheck, &Dm::actFileSave, nullptr,
     [](const TCommandContext &, int) { OnFile([](IFileTarget &t) { t.Save(); }); }},
    {Module, "actFileSaveAs", "Save &as...", "File", "Shift+F2", 0, "", "", true, NoCheck, &Dm::actFileSaveAs, nullptr,
     [](const TCommandContext &, int) { OnFile([](IFileTarget &t) { t.SaveAs(); }); }},
    {Module, "actFileClose", "&Close", "File", "Ctrl+F4", 0, "", "", true, NoCheck, &Dm::actFileClose, nullptr,
     [](const TCommandContext &, int) { OnFile([](IFileTarget &t) { t.Close(); }); }},
    {Module, "actFilePrint", "&Print...", "File", "F9", 0, "", "", true, NoCheck, &Dm::actFilePrint, nullptr,
     [](const TCommandContext &, int tag) { OnFile([tag](IFileTarget &t) { t.Print(tag != 0); }); }},
    {Module, "actFilePrintBlock", "Print &block...", "File", "Shift+F9", 1, "", "", true, NoCheck, &Dm::actFilePrintBlock, nullptr,
     [](const TCommandContext &, int tag) { OnFile([tag](IFileTarget &t) { t.Print(tag != 0); }); }},
    {Module, "actFilePrintPreview", "Print pr&eview", "File", "", 0, "", "", true, NoCheck, &Dm::actFilePrintPreview, nullptr,
     [](const TCommandContext &, int) { OnFile([](IFileTarget &t) { t.PrintPreview(); }); }},
    {Module, "actEditCut", "Cu&t", "Edit", "Ctrl+X", 0, "Cut", "edit-cut", true, NoCheck, &Dm::actEditCut, nullptr,
     [](const TCommandContext &, int) { OnEdit([](IEditTarget &t) { t.Cut(); }); }},
    {Module, "actEditCopy", "&Copy", "Edit", "Ctrl+C", 0, "Copy", "edit-copy", true, NoCheck, &Dm::actEditCopy, nullptr,
     [](const TCommandContext &, int) { OnEdit([](IEditTarget &t) { t.Copy(); }); }},
    {Module, "actEditPaste", "&Paste", "Edit", "Ctrl+V", 0, "Paste", "edit-paste", true, NoCheck, &Dm::actEditPaste, nullptr,
     [](const TCommandContext &, int) { OnEdit([](IEditTarget &t) { t.Paste(); }); }},
    {Module, "actEditDelete", "De&lete", "Edit", "", 0, "", "", true, NoCheck, &Dm::actEditDelete, nullptr,
     [](const TCommandContext &, int) { OnEdit([](IEditTarget &t) { t.Delete(); }); }},
    {Module, "actEditUndo", "&Undo", "Edit", "Ctrl+Z", 0, "Undo", "edit-undo", true, NoCheck, &Dm::actEditUndo, nullptr,
     [](const TCommandContext &, int) { OnEdit([](IEditTarget &t) { t.Undo(); }); }},
    {Module, "actEditRedo", "&Redo", "Edit", "Ctrl+Shift+Z", 0, "Redo", "edit-redo", true, NoCheck, &Dm::actEditRedo, nullptr,
     [](const TCommandContext &, int) { OnEdit([](IEditTarget &t) { t.Redo(); }); }},
    {Module, "actEditSelectAll", "Select &All", "Edit", "Ctrl+A", 0, "", "", true, NoCheck, &Dm::actEditSelectAll, nullptr,
     [](const TCommandContext &, int) { OnEdit([](IEditTarget &t) { t.SelectAll(); }); }},
    {Module, "actEditInsertDate", "&Date", "Edit", "", ikDate, "", "", true, NoCheck, &Dm::actEditInsertDate, nullptr,
     [](const TCommandContext &, int tag) { OnEdit([tag](IEditTarget &t) { t.InsertText(tag, QString()); }); }},
    {Module, "actEditInsertTime", "&Time", "Edit", "", ikTime, "", "", true, NoCheck, &Dm::actEditInsertTime, nullptr,
     [](const TCommandContext &, int tag) { OnEdit([tag](IEditTarget &t) { t.InsertText(tag, QString()); }); }},
    {Module, "actEditInsertDateTime", "Date &and time", "Edit", "", ikDateTime, "", "", true, NoCheck, &Dm::actEditInsertDateTime, nullptr,
     [](const TCommandContext &, int tag) { OnEdit([tag](IEditTarget &t) { t.InsertText(tag, QString()); }); }},
    {Module, "actEditInsertSymbol", "&Symbol...", "Edit", "", 0, "", "", true, NoCheck, &Dm::actEditInsertSymbol, nullptr,
     [](const TCommandContext &, int) {
         // Symbol insertion needs no edit target, only the active document's charset, which
         // ExecuteInsertSymbol gets; without an active document nothing opens.
         if (std::shared_ptr<IDocument> doc = ActiveDocument)
             ExecuteInsertSymbol(doc->Charset());
     }},
    {Module, "actSearchFind", "&Find...", "Search", "F7", 0, "Find", "edit-find", true, NoCheck, &Dm::actSearchFind, nullptr,
     [](const TCommandContext &, int) { OnSearch([](ISearchTarget &t) { t.Find(); }); }},
    {Module, "actSearchFindNext", "Find &Next", "Search", "Shift+F7", 0, "", "", true, NoCheck, &Dm::actSearchFindNext, nullptr,
     [](const TCommandContext &, int) { OnSearch([](ISearchTarget &t) { t.FindNext(); }); }},
    {Module, "actSearchFindPrev", "Find &Previous", "Search", "Alt+F7", 0, "", "", true, NoCheck, &Dm::actSearchFindPrev, nullptr,
     [](const TCommandContext &, int) { OnSearch([](ISearchTarget &t) { t.FindPrevious(); }); }},
    {Module, "actSearchReplace", "&Replace...", "Search", "Ctrl+F7", 0, "Replace", "edit-find-replace", true, NoCheck, &Dm::actSearchReplace, nullptr,
     [](const TCommandContext &, int) { OnSearch([](ISearchTarget &t) { t.Replace(); }); }},
    {Module, "actSearchGoTo", "&Go to Line Number...", "Search", "Ctrl+G", 0, "Go to Line Number", "go-jump", true, NoCheck, &Dm::actSearchGoTo, nullptr,
     [](const TCommandContext &c, int) { if (c.Module) c.Module->actSearchGoToExecute(); }},
    {Module, "actBlockUppercase", "&Uppercase", "Block", "Ctrl+Alt+Up", 0, "", "", true, NoCheck, &Dm::actBlockUppercase, nullptr,
     [](const TCommandContext &, int tag) { OnEdit([tag](IEditTarget &t) { t.ChangeCase(tag); }); }},
    {Module, "actBlockLowercase", "&Lowercase", "Block", "Ctrl+Alt+Down", 1, "", "", true, NoCheck, &Dm::actBlockLowercase, nullptr,
     [](const TCommandContext &, int tag) { OnEdit([tag](IEditTarget &t) { t.ChangeCase(tag); }); }},
    {Module, "actBlockCapitalize", "&Capitalize", "Block", "Ctrl+Alt+Left", 2, "", "", true, NoCheck, &Dm::actBlockCapitalize, nullptr,
     [](const TCommandContext &, int tag) { OnEdit([tag](IEditTarget &t) { t.ChangeCase(tag); }); }},
    {Module, "actBlockSort", "&Sort", "Block", "Alt+Shift+A", 0, "", "", true, NoCheck, &Dm::actBlockSort, nullptr,
     [](const TCommandContext &, int) { OnEdit([](IEditTarget &t) { t.SortLines(); }); }},
    {Module, "actBlockCalcSum", "&Calculate Sum", "Block", "Alt+Shift+S", 0, "", "", true, NoCheck, &Dm::actBlockCalcSum, nullptr,
     [](const TCommandContext &, int) { OnEdit([](IEditTarget &t) { t.CalculateSum(); }); }},
    {Module, "actBlockIndent", "&Increase Indent", "Block", "Ctrl+Shift+I", 1, "", "", true, NoCheck, &Dm::actBlockIndent, nullptr,
     [](const TCommandContext &, int tag) { OnEdit([tag](IEditTarget &t) { t.Indent(tag != 0); }); }},
    {Module, "actBlockUnindent", "&Decrease Indent", "Block", "Ctrl+Shift+U", 0, "", "", true, NoCheck, &Dm::actBlockUnindent, nullptr,
     [](const TCommandContext &, int tag) { OnEdit([tag](IEditTarget &t) { t.Indent(tag != 0); }); }},
    // The Tag of the mode actions is their menu position; the mode numbers differ.
    {Module, "actBlockHorz", "&Horizontal Selection", "Block", "", 0, "", "", true, TCommandCheck::SelectionMode, &Dm::actBlockHorz, nullptr,
     [](const TCommandContext &, int) { OnEdit([](IEditTarget &t) { t.SetSelectionMode(smNormal); }); }},
    {Module, "actBlockVert", "&Vertical Selection", "Block", "", 1, "", "", true, TCommandCheck::SelectionMode, &Dm::actBlockVert, nullptr,
     [](const TCommandContext &, int) { OnEdit([](IEditTarget &t) { t.SetSelectionMode(smColumn); }); }},
    {Module, "actBlockLine", "&Line Selection", "Block", "", 2, "", "", true, TCommandCheck::SelectionMode, &Dm::actBlockLine, nullptr,
     [](const TCommandContext &, int) { OnEdit([](IEditTarget &t) { t.SetSelectionMode(smLine); }); }},
    {Module, "actParaJustify", "&Justify", "Paragraph", "Ctrl+J", 0, "", "", true, NoCheck, &Dm::actParaJustify, nullptr,
     [](const TCommandContext &, int tag) { OnEdit([tag](IEditTarget &t) { t.FormatParagraph(tag); }); }},
    {Module, "actParaLeft", "&Left", "Paragraph", "Ctrl+L", 1, "", "", true, NoCheck, &Dm::actParaLeft, nullptr,
     [](const TCommandContext &, int tag) { OnEdit([tag](IEditTarget &t) { t.FormatParagraph(tag); }); }},
    {Module, "actParaCenter", "&Center", "Paragraph", "Ctrl+E", 2, "", "", true, NoCheck, &Dm::actParaCenter, nullptr,
     [](const TCommandContext &, int tag) { OnEdit([tag](IEditTarget &t) { t.FormatParagraph(tag); }); }},
    {Module, "actParaRight", "&Right", "Paragraph", "Ctrl+R", 3, "", "", true, NoCheck, &Dm::actParaRight, nullptr,
     [](const TCommandContext &, int tag) { OnEdit([tag](IEditTarget &t) { t.FormatParagraph(tag); }); }},
    {Module, "actMacroRecord", "&Record", "Macro", "Ctrl+Shift+R", 0, "Record Macro", "media-record", true, NoCheck, &Dm::actMacroRecord, nullptr,
     [](const TCommandContext &, int) { OnMacro([](IMacroTarget &t) { t.RecordMacro(); }); }},
    {Module, "actMacroPause", "P&ause", "Macro", "Ctrl+Shift+A", 0, "", "", true, NoCheck, &Dm::actMacroPause, nullptr,
     [](const TCommandContext &, int) { OnMacro([](IMacroTarget &t) { t.PauseMacro(); }); }},
    {Module, "actMacroResume", "R&esume", "Macro", "Ctrl+Shift+E", 0, "", "", true, NoCheck, &Dm::actMacroResume, nullptr,
     [](const TCommandContext &, int) { OnMacro([](IMacroTarget &t) { t.ResumeMacro(); }); }},
    {Module, "actMacroStop", "&Stop", "Macro", "Ctrl+Shift+S", 0, "Stop", "media-playback-stop", true, NoCheck, &Dm::actMacroStop, nullptr,
     [](const TCommandContext &, int) { OnMacro([](IMacroTarget &t) { t.StopMacro(); }); }},
    {Module, "actMacroPlay", "&Play", "Macro", "Ctrl+Shift+P", 0, "Play Macro", "media-playback-start", true, NoCheck, &Dm::actMacroPlay, nullptr,
     [](const TCommandContext &, int tag) { OnMacro([tag](IMacroTarget &t) { t.PlayMacro(tag != 0); }); }},
    {Module, "actMacroPlayRepeatedly", "P&lay Repeatedly", "Macro", "Ctrl+Shift+Y", 1, "Play Repeatedly", "", true, NoCheck, &Dm::actMacroPlayRepeatedly, nullptr,
     [](const TCommandContext &, int tag) { OnMacro([tag](IMacroTarget &t) { t.PlayMacro(tag != 0); }); }},
    {Module, "actFileExportHTMLFile", "To &file...", "File", "", 1, "", "", true, NoCheck, &Dm::actFileExportHTMLFile, nullptr,
     [](const TCommandContext &, int tag) { OnFile([tag](IFileTarget &t) { t.ExportHtml(tag != 0); }); }},
    {Module, "actFileExportHTMLClipbrd", "To &clipboard", "File", "", 0, "", "", true, NoCheck, &Dm::actFileExportHTMLClipbrd, nullptr,
     [](const TCommandContext &, int tag) { OnFile([tag](IFileTarget &t) { t.ExportHtml(tag != 0); }); }},
    {Module, "actFileExportRTFFile", "To &file...", "File", "", 1, "", "", true, NoCheck, &Dm::actFileExportRTFFile, nullptr,
     [](const TCommandContext &, int tag) { OnFile([tag](IFileTarget &t) { t.ExportRtf(tag != 0); }); }},
    {Module, "actFileExportRTFClipbrd", "To &clipboard", "File", "", 0, "", "", true, NoCheck, &Dm::actFileExportRTFClipbrd, nullptr,
     [](const TCommandContext &, int tag) { OnFile([tag](IFileTarget &t) { t.ExportRtf(tag != 0); }); }},

    // actlStandard: the commands that create documents, act on all of them
    // or change the window.
    {Window, "actFileNew", "&New", "File", "Shift+F4", 0, "New", "document-new", true, NoCheck, nullptr, &Mf::actFileNew,
     [](const TCommandContext &c, int) { c.Window->OpenDocument(QString(), false); }},
    {Window, "actFileOpen", "&Open...", "File", "F3, Ctrl+O", 0, "Open", "document-open", true, NoCheck, nullptr, &Mf::actFileOpen,
     [](const TCommandContext &c, int) { c.Window->actFileOpenExecute(); }},
    {Window, "actFileSaveAll", "Sa&ve All", "File", "Ctrl+Shift+F2", 0, "Save All", "document-save-all", true, NoCheck, nullptr, &Mf::actFileSaveAll,
     [](const TCommandContext &, int) { if (std::shared_ptr<IDocumentFactory> f = DocumentFactory) f->SaveAll(); }},
    {Window, "actFileCloseAll", "Close All Fi&les", "File", "Ctrl+Shift+F4", 0, "", "", true, NoCheck, nullptr, &Mf::actFileCloseAll,
     CloseAll},
    {Window, "actFileExit", "E&xit", "File", "", 0, "", "", true, NoCheck, nullptr, &Mf::actFileExit,
     [](const TCommandContext &c, int) { c.Window->close(); }},
    {Window, "actToolsOptions", "&Options...", "File", "", 0, "Options", "preferences-system", true, NoCheck, nullptr, &Mf::actToolsOptions,
     [](const TCommandContext &c, int) { if (c.Module) ExecuteOptionsDialog(c.Window, *c.Module); }},
    {Window, "actParaMargins", "&Margins...", "Paragraph", "", 0, "Paragraph Margins", "", true, NoCheck, nullptr, &Mf::actParaMargins,
     [](const TCommandContext &c, int) {
         // When the dialog returns false the options are applied to no document.
         if (!ExecuteMarginsDialog(c.Window, EditorOptions))
             return;
         // Only the active document is handed the global EditorOptions here; other open documents
         // are not told.
         if (std::shared_ptr<IDocument> doc = ActiveDocument)
             doc->ApplyOptions(EditorOptions);
     }},
    {Window, "actViewToolbar", "&Toolbar", "View", "", 0, "", "", true, TCommandCheck::Toggle, nullptr, &Mf::actViewToolbar,
     [](const TCommandContext &c, int) { c.Window->ToolBar->setVisible(c.Window->ToolBar->isHidden()); }},
    {Window, "actViewStatusbar", "&Status Bar", "View", "", 0, "", "", true, TCommandCheck::Toggle, nullptr, &Mf::actViewStatusbar,
     [](const TCommandContext &c, int) { c.Window->statusBar()->setVisible(c.Window->statusBar()->isHidden()); }},
    {Window, "actViewSpecialChars", "S&how Special Characters", "View", "", 0, "Show Special Characters", "format-show-special", true, TCommandCheck::Toggle, nullptr, &Mf::actViewSpecialChars,
     [](const TCommandContext &, int) {
         // The global option is flipped first, then every open document is given the new value, so
         // all of them end up agreeing with it whatever each showed before.
         EditorOptions.SpecialChars = !EditorOptions.SpecialChars;
         // Each document gets EditorOptions.SpecialChars as it stands after the flip, read inside
         // the lambda for every document.
         OnEveryDocument([](IDocument &d) { d.SetShowSpecialChars(EditorOptions.SpecialChars); });
     }},
    {Window, "actFormatWordWrap", "&Word Wrap", "Format", "", 0, "", "", true, TCommandCheck::Toggle, nullptr, &Mf::actFormatWordWrap,
     [](const TCommandContext &, int) {
         // Same order as for special characters: flip the global once, then push it to every open
         // document.
         EditorOptions.WordWrap = !EditorOptions.WordWrap;
         // Reads EditorOptions.WordWrap for each document after the flip, so all documents get the
         // same value.
         OnEveryDocument([](IDocument &d) { d.SetWordWrap(EditorOptions.WordWrap); });
     }},
    {Window, "actViewEncodingWin", "&Windows", "View", "", tarvel::cpWindows, "", "", true, TCommandCheck::Encoding, nullptr, &Mf::actViewEncodingWin, SetEncoding},
    {Window, "actViewEncodingDOS", "&DOS", "View", "", tarvel::cpDos, "", "", true, TCommandCheck::Encoding, nullptr, &Mf::actViewEncodingDOS, SetEncoding},
    {Window, "actViewEncodingKOI8R", "&KOI8R", "View", "", tarvel::cpKoi8R, "", "", true, TCommandCheck::Encoding, nullptr, &Mf::actViewEncodingKOI8R, SetEncoding},
    {Window, "actViewEncodingKOI8U", "K&OI8U", "View", "", tarvel::cpKoi8U, "", "", true, TCommandCheck::Encoding, nullptr, &Mf::actViewEncodingKOI8U, SetEncoding},
    {Window, "actViewEncodingUTF8", "&UTF-8", "View", "", tarvel::cpUtf8, "", "", true, TCommandCheck::Encoding, nullptr, &Mf::actViewEncodingUTF8, SetEncoding},
    {Window, "actViewEncodingISO8859_5", "&ISO 8859-5", "View", "", tarvel::cpIso8859_5, "", "", true, TCommandCheck::Encoding, nullptr, &Mf::actViewEncodingISO8859_5, SetEncoding},
    {Window, "actViewEncodingMac", "Mac", "View", "", tarvel::cpMacCyrillic, "", "", true, TCommandCheck::Encoding, nullptr, &Mf::actViewEncodingMac, SetEncoding},
    {Window, "actViewEncodingUnicode", "U&nicode", "View", "", tarvel::cpUtf16, "", "", true, TCommandCheck::Encoding, nullptr, &Mf::actViewEncodingUnicode, SetEncoding},
    {Window, "actHelpKeyword", "actHelpKeyword", "Help", "F1", 0, "Help on the selection or the word at the caret", "", true, NoCheck, nullptr, &Mf::actHelpKeyword,
     [](const TCommandContext &, int) { if (std::shared_ptr<IDocument> doc = ActiveDocument) doc->ShowKeywordHelp(); }},
    {Window, "actHelpAbout", "&About...", "Help", "", 0, "", "", true, NoCheck, nullptr, &Mf::actHelpAbout,
     [](const TCommandContext &c, int) { TAboutDlg dlg(c.Window); dlg.exec(); }},
    {Window, "actUpdateStatusBarPanels", "actUpdateStatusBarPanels", "", "", 0, "", "", true, NoCheck, nullptr, &Mf::actUpdateStatusBarPanels,
     Nothing},

    // Keys without an action: the document's key handler (TEditorForm) and
    // the main window's (TTarvelMainForm) take them.
    {Key, "keyInsertFileName", "Insert the file name", "Edit", "Shift+Enter", 0, "", "", true, NoCheck, nullptr, nullptr, nullptr},
    {Key, "keyDuplicateLine", "Duplicate the line", "Edit", "Ctrl+D", 0, "", "", true, NoCheck, nullptr, nullptr, nullptr},
    {Key, "keyNextTab", "Next tab", "View", "Ctrl+Tab", 0, "", "", true, NoCheck, nullptr, nullptr, nullptr},
    {Key, "keyPreviousTab", "Previous tab", "View", "Ctrl+Shift+Tab", 0, "", "", true, NoCheck, nullptr, nullptr, nullptr},
    {Key, "keyExit", "E&xit", "File", "Esc", 0, "", "", true, NoCheck, nullptr, nullptr, nullptr},
};
// clang-format on

QList<QKeySequence> KeySequences(const char *keys)
{
    // Splits the key text at ", ": "F2, Ctrl+S" gives the two sequences F2 and Ctrl+S, while an
    // empty text gives an empty list because empty parts are skipped.
    QList<QKeySequence> result;
    // PortableText reads the key names as written in the table, so "Ctrl+Shift+F2" parses the same
    // on every platform.
    for (const QString &k : QString::fromLatin1(keys).split(QStringLiteral(", "), Qt::SkipEmptyParts))
        result.append(QKeySequence(k, QKeySequence::PortableText));
    return result;
}

} // namespace

// A span over the static array, valid for the whole run of the program.
std::span<const TCommandDescriptor> CommandTable()
{
    return Commands;
}

// MakeAction builds the action from the entry's Latin-1 texts and its tag; this function adds only
// checkability and the trigger connection.
QAction *MakeCommandAction(QObject *owner, const TCommandDescriptor &command, const TCommandContext &context)
{
    QAction *a = MakeAction(owner, command.Name, QString::fromLatin1(command.Caption),
                            QString::fromLatin1(command.Category), QString::fromLatin1(command.Keys), command.Tag,
                            QString::fromLatin1(command.Hint), QString::fromLatin1(command.Icon));
    // Toggles, selection modes and encodings become checkable; setting their checked state is left
    // to whoever knows the current state.
    a->setCheckable(command.Check != TCommandCheck::None);
    // Key entries have no handler, so their actions are left unconnected and triggering them does
    // nothing here.
    if (command.Execute) {
        // Copying the function pointer keeps the lambda from referring to the descriptor itself.
        const TCommandHandler execute = command.Execute;
        // The tag is read from the action's data at each trigger, not from the descriptor; owner
        // is the connection's context, so the connection ends when owner or the action is
        // destroyed.
        QObject::connect(a, &QAction::triggered, owner, [a, execute, context] { execute(context, a->data().toInt()); });
    }
    return a;
}

// One row per entry that is built and has at least one key, in table order, giving caption,
// category and the keys as text.
std::vector<TShortcutRow> KeyboardShortcutRows()
{
    // Matches an ampersand not followed by another, so "Sa&ve All" becomes "Save All"; static, so
    // the pattern is compiled only once.
    static const QRegularExpression mnemonic(QStringLiteral("&(?!&)"));
    std::vector<TShortcutRow> rows;
    for (const TCommandDescriptor &c : Commands) {
        // A key that does nothing yet is not listed.
        const QList<QKeySequence> keys = KeySequences(c.Keys);
        // Entries with empty key text, such as actFilePrintPreview, or with Built false, are left
        // out.
        if (keys.isEmpty() || !c.Built)
            continue;
        // An action outside the menus has its name for a caption; its hint says what it does.
        const bool hidden = qstrcmp(c.Caption, c.Name) == 0;
        QString caption = QString::fromLatin1(hidden ? c.Hint : c.Caption);
        // Mnemonics and ellipses are removed, e.g. "&Find..." becomes "Find" and "Print &block..."
        // becomes "Print block".
        caption.remove(mnemonic).replace(QStringLiteral("..."), QString());
        QStringList texts;
        // NativeText writes each key the way the platform shows it, which may differ from the
        // table's own spelling.
        for (const QKeySequence &k : keys)
            texts << k.toString(QKeySequence::NativeText);
        // Several keys share one row, joined with ", ", as in "F2, Ctrl+S" for actFileSave.
        rows.push_back({caption, QString::fromLatin1(c.Category), texts.join(QStringLiteral(", "))});
    }
    // Empty only if no entry is both built and keyed.
    return rows;
}

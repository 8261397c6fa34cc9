#pragma once
// The commands that act on one document, and the shell's small shared state:
// the recent-files list and the last go-to-line entry.

#include <QObject>
#include <QSet>
#include <QStringList>

#include <memory>

namespace tarvel {
class TCustomHighlighter;
class THighlighterCatalogue;
}

class QAction;
class QKeySequence;

class TCommandsDataModule : public QObject {
    Q_OBJECT
public:
    explicit TCommandsDataModule(QObject *parent = nullptr);
    ~TCommandsDataModule() override;

    // actlMain, in the order of the command table.
    QAction *actFileSave, *actFileSaveAs, *actFileClose, *actFilePrint, *actFilePrintBlock,
        *actFilePrintPreview;
    QAction *actEditCut, *actEditCopy, *actEditPaste, *actEditDelete, *actEditUndo, *actEditRedo,
        *actEditSelectAll, *actEditInsertDate, *actEditInsertTime, *actEditInsertDateTime,
        *actEditInsertSymbol;
    QAction *actSearchFind, *actSearchFindNext, *actSearchFindPrev, *actSearchReplace,
        *actSearchGoTo;
    QAction *actBlockUppercase, *actBlockLowercase, *actBlockCapitalize, *actBlockSort,
        *actBlockCalcSum, *actBlockIndent, *actBlockUnindent, *actBlockHorz, *actBlockVert,
        *actBlockLine;
    QAction *actParaJustify, *actParaLeft, *actParaCenter, *actParaRight;
    QAction *actMacroRecord, *actMacroPause, *actMacroResume, *actMacroStop, *actMacroPlay,
        *actMacroPlayRepeatedly;
    QAction *actFileExportHTMLFile, *actFileExportHTMLClipbrd, *actFileExportRTFFile,
        *actFileExportRTFClipbrd;
    QList<QAction *> actlMain;

    // Evaluates every enable and check rule against the active references.
    void UpdateActions();
    // The enabled action of actlMain that the key belongs to, if any.
    QAction *ActionForShortcut(const QKeySequence &key) const;

    // An action whose work is not built yet stays disabled.
    void SetAvailable(QAction *action, bool available);
    bool IsAvailable(QAction *action) const { return !pending_.contains(action); }

    // At most MaxRecentFiles full paths, most recent first, unique without
    // regard to case. A file is listed only while it is not open.
    static constexpr int MaxRecentFiles = 10;
    const QStringList &RecentFiles() const { return recentFiles_; }
    void AddRecentFile(const QString &fileName);
    void RemoveRecentFile(const QString &fileName);
    void SetRecentFiles(const QStringList &files);

    // Text last confirmed in the go-to-line question; kept for the run only.
    QString LastGoToLineText;
    // The language highlighters, shared by every document for the whole run.
    std::unique_ptr<tarvel::THighlighterCatalogue> Highlighters;
    // The highlighter a file of this name gets: none for an empty name, plain
    // text when no language claims its extension.
    tarvel::TCustomHighlighter *HighlighterForFile(const QString &fileName) const;
    // After filters may have changed, the active document chooses again.
    void RepickActiveHighlighter();
    // Filter of the Open dialog in "Description|patterns|" form: every
    // language's filter, then all files.
    QString OpenDialogFilter;

    // The go-to-line question for the active document.
    void actSearchGoToExecute();

signals:
    void recentFilesChanged();

private:
    QSet<QAction *> pending_;
    QStringList recentFiles_;
};

// The one data module of the running window; null when there is none.
extern TCommandsDataModule *CommandsDataModule;

// An action as the menus and tool bar use it: the Tag is its data, keys are
// "Key, SecondKey", the hint is tool tip and status tip.
QAction *MakeAction(QObject *owner, const char *name, const QString &caption,
                    const QString &category, const QString &keys, int tag,
                    const QString &hint = QString(), const QString &iconName = QString());

// Icon from the desktop theme, falling back to the one shipped with the program.
class QIcon;
QIcon TarvelIcon(const QString &themeName);

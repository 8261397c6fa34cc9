#pragma once
// The main window without its tabs: menus, tool bar, status bar and the
// window's own commands.

#include <QMainWindow>
#include <QSet>

class QAction;
class QLabel;
class QMenu;
class QToolBar;
class TCommandsDataModule;
class TStatusNotice;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    // Opens a file in a tab, or a new untitled document for an empty name.
    virtual void OpenDocument(const QString &name, bool fromCommandLine) = 0;

    // One pass over every enable and check rule and the status bar; runs
    // whenever the program becomes idle.
    void UpdateActions();
    void UpdateStatusBar();

    TCommandsDataModule *CommandsModule() const { return dm_; }

    // The Open dialog, then the chosen file in a tab.
    void actFileOpenExecute();

    // actlStandard, in the order of the command table.
    QAction *actFileNew, *actFileOpen, *actFileSaveAll, *actFileCloseAll, *actFileExit,
        *actToolsOptions, *actParaMargins, *actViewToolbar, *actViewStatusbar,
        *actViewSpecialChars, *actFormatWordWrap, *actViewEncodingWin, *actViewEncodingDOS,
        *actViewEncodingKOI8R, *actViewEncodingKOI8U, *actViewEncodingUTF8,
        *actViewEncodingISO8859_5, *actViewEncodingMac, *actViewEncodingUnicode,
        *actHelpKeyword, *actHelpAbout, *actUpdateStatusBarPanels;
    QList<QAction *> actlStandard;
    QList<QAction *> EncodingActions;
    QList<QAction *> SyntaxActions;  // "(None)" first, then one per language
    QList<QAction *> CharsetActions; // in the order of the character-set table

    QToolBar *ToolBar;
    static constexpr int StatusPanelCount = 6;
    QLabel *StatusPanels[StatusPanelCount];
    TStatusNotice *Notice; // the active document's note, right of the panels
    QMenu *miRecentFiles, *mnuEncoding, *mnuCharSet, *miHighlighter;
    QMenu *pmnuEditor; // the editing controls' pop-up menu
    QAction *miHelpKeyboard;

    // An action whose work is not built yet stays disabled.
    void SetAvailable(QAction *action, bool available);
    bool IsAvailable(QAction *action) const { return !pending_.contains(action); }

signals:
    // A read-only question for a command-line file was cancelled.
    void applicationTerminateRequested();

protected:
    void RebuildRecentMenu();
    void ScheduleRecentMenuRebuild();
    // The first enabled action of either list that owns this key.
    QAction *ActionForShortcut(const QKeySequence &key) const;

    TCommandsDataModule *dm_;

private:
    void createActions();
    void createMenus();
    void createToolBar();
    void createStatusBar();
    void ShowKeyboardShortcuts();

    QSet<QAction *> pending_;
    bool updating_ = false;
    bool recentRebuildPending_ = false;
};

// Name of a highlighter for the status bar; empty without one.
namespace tarvel { class TCustomHighlighter; }
QString LanguageNameOf(const tarvel::TCustomHighlighter *highlighter);

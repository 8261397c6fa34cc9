#pragma once
// What a document needs from the main window and the command data module.
// The main window installs its implementation; without one the calls do
// nothing, which is what a document living outside a window wants.

#include <QString>

class QMenu;
class QTabWidget;
namespace tarvel { class TCustomHighlighter; }

// Which closing tags a document offers: those of HTML, of XML, or none.
enum class TTagMode : int { None = 0, Html = 1, Xml = 2 };

class IShellHost {
public:
    virtual ~IShellHost() = default;
    // A file name dropped on an editing control (only the first of several).
    virtual void OpenDroppedFile(const QString &fileName) { }
    // A closed file joins the recent-files list...
    virtual void AddRecentFile(const QString &fileName) { }
    // ...and, once the closing form has settled, gets its menu item (queued).
    virtual void AddRecentMenuItem(const QString &fileName) { }
    // The window caption becomes the application title, " - " and this name.
    virtual void SetCaptionFileName(const QString &fileName) { }
    // The page control changed its pages; the caption rule applies.
    virtual void PageControlChanged(QTabWidget *pageControl) { }
    // Enable and check states of the actions need a refresh now.
    virtual void RefreshActions() { }
    // Last caret positions per file (1-based column and line).
    virtual void StoreLastPosition(const QString &fileName, int column, int line) { }
    virtual bool LastPosition(const QString &fileName, int &column, int &line) { return false; }
    // The highlighter for a file name (the general text one when no language
    // claims the extension), the Save As filter of a highlighter, and the
    // kinds of highlighter the document treats specially.
    virtual tarvel::TCustomHighlighter *HighlighterForFile(const QString &fileName) { return nullptr; }
    virtual QString SaveFilter(tarvel::TCustomHighlighter *highlighter);
    virtual bool IsGeneralHighlighter(tarvel::TCustomHighlighter *highlighter);
    // Html for the HTML instance, Xml for the XML instance, None otherwise.
    virtual TTagMode TagModeFor(tarvel::TCustomHighlighter *highlighter) { return TTagMode::None; }
    // The editing control's pop-up menu (Undo, Redo, Cut, Copy, Paste, Delete,
    // Select All); none gives the control's own.
    virtual QMenu *EditorPopupMenu() { return nullptr; }
    // Keyword help for the selection or the word at the caret.
    virtual void ShowKeywordHelp(tarvel::TCustomHighlighter *highlighter, const QString &word) { }
};

IShellHost &ShellHost();
// Installs the host (not owned); nullptr restores the do-nothing host.
void SetShellHost(IShellHost *host);

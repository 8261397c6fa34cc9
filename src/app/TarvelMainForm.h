#pragma once
// The main window with its row of document tabs. Only this class is ever
// created; documents reach it through the shell host.

#include "app/MainForm.h"
#include "app/ShellHost.h"
#include "settings/ui/SettingsStore.h"

class QMenu;
class QTabWidget;

// Whether two full names denote the same open file.
bool SameFileName(const QString &a, const QString &b);

class TTarvelMainForm : public TMainForm, public IShellHost {
    Q_OBJECT
public:
    explicit TTarvelMainForm(QWidget *parent = nullptr);
    ~TTarvelMainForm() override;

    void OpenDocument(const QString &name, bool fromCommandLine) override;
    // Opens every argument in order; false when there was none.
    bool OpenCommandLineFiles(const QStringList &arguments);
    // Files handed over by a second start, in their order; brings the window to the front.
    void ReceiveFiles(const QStringList &names);
    // Files dropped on the window, its tab row or an editing control; a
    // folder is refused with a message.
    void OpenDroppedFiles(const QStringList &names);

    // Ctrl+Tab and Ctrl+Shift+Tab, wrapping at both ends.
    void SelectNextTab(bool forward);
    // The caption rule, run after every change of the active tab.
    void pctrlMainChange();

    QTabWidget *pctrlMain;
    QMenu *pmPage;
    QAction *miClosePage, *miNewFile;

    // IShellHost
    void OpenDroppedFile(const QString &fileName) override;
    void AddRecentFile(const QString &fileName) override;
    void AddRecentMenuItem(const QString &fileName) override;
    void SetCaptionFileName(const QString &fileName) override;
    void PageControlChanged(QTabWidget *pageControl) override;
    void RefreshActions() override;
    void StoreLastPosition(const QString &fileName, int column, int line) override;
    bool LastPosition(const QString &fileName, int &column, int &line) override;
    QMenu *EditorPopupMenu() override { return pmnuEditor; }
    tarvel::TCustomHighlighter *HighlighterForFile(const QString &fileName) override;
    TTagMode TagModeFor(tarvel::TCustomHighlighter *highlighter) override;
    void ShowKeywordHelp(tarvel::TCustomHighlighter *highlighter, const QString &word) override;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool ownsKeyEvent(QObject *watched) const;

    TSettingsStore settings_;
};

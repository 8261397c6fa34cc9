#pragma once
// The view of a document: the form in a tab page that owns the editing control
// and its timers, and the tab sheet that holds it.

#include "app/EditorDocument.h"
#include "app/ShellHost.h"

#include <QPointer>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>

#include <memory>

class TCodeEdit;
class TFileWatch;
class TEditorTabSheet;
class TMacroRecorder;

class TEditorForm : public QWidget {
    Q_OBJECT
public:
    explicit TEditorForm(QWidget *parent = nullptr);
    ~TEditorForm() override;

    std::shared_ptr<TEditor> Document() const { return document_; }
    TEditorTabSheet *TabSheet() const;

    // Closes the view: runs the close query (unless the main window is going
    // away), then has the tab released once control returns to the event loop.
    bool CloseForm();
    bool Closing() const { return closing_; }

    // Set while the main window closes all documents: no more questions.
    static void SetMainWindowClosing(bool value);
    static bool MainWindowClosing();

    // One tick of the auto-save timer.
    void SaveTimerTick();

    TCodeEdit *CodeEditor = nullptr;
    TMacroRecorder *MacroRecorder = nullptr;
    QTimer *tmSave = nullptr;
    TFileWatch *FileWatch = nullptr;
    TTagMode TagMode = TTagMode::None;
    bool SearchFromCaret = false;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Activated();
    void Deactivated();

    std::shared_ptr<TEditor> document_;
    bool closing_ = false;
};

class TEditorTabSheet : public QWidget {
    Q_OBJECT
public:
    explicit TEditorTabSheet(QTabWidget *pageControl);
    QTabWidget *PageControl() const { return pageControl_; }
    TEditorForm *Form() const;
    // Posts the release: the sheet (and its form) goes away once control is
    // back in the event loop, and a neighbouring tab takes over.
    void PostReleaseTab();

private:
    static void ReleaseTab(QPointer<TEditorTabSheet> sheet);
    QPointer<QTabWidget> pageControl_;
};

#pragma once
// Message boxes and file dialogs go through one replaceable layer, so that
// tests can answer them. Every box is captioned with the application title.

#include <QMessageBox>
#include <QMimeData>
#include <QString>
#include <QStringList>

class QColor;
class QPrinter;
class QUrl;

inline const QString AppTitle = QStringLiteral("Tarvel");

class IUiServices {
public:
    virtual ~IUiServices() = default;
    // Shows a modal box with the given icon and buttons; returns the button chosen.
    virtual QMessageBox::StandardButton MessageBox(const QString &text, QMessageBox::Icon icon,
                                                   QMessageBox::StandardButtons buttons) = 0;
    // Filters use the "Description|*.a;*.b|..." form; filterIndex is 1-based and
    // is updated to the entry the user chose. Empty result: cancelled.
    virtual QString OpenFileName(const QString &filter, int &filterIndex,
                                 const QString &initialDir) = 0;
    // Asks before replacing an existing file; adds no extension.
    virtual QString SaveFileName(const QString &filter, const QString &initialDir,
                                 const QString &proposedName) = 0;
    // An existing file, for a setting that names one. Empty result: cancelled.
    virtual QString ExistingFileName(const QString &filter, const QString &initialDir);
    // The desktop's colour dialog starting at color; false when cancelled.
    virtual bool ChooseColor(QColor &color);
    // A question answered with one of the given buttons; Enter takes the
    // default one. The index chosen, or -1 when the box was closed without one.
    virtual int ChooseButton(const QString &text, QMessageBox::Icon icon, const QStringList &buttons,
                             int defaultButton);
    // A one-line text question; false when cancelled.
    virtual bool InputQuery(const QString &caption, const QString &prompt, QString &value) = 0;
    // A save dialog with its own title and default suffix (added to a name
    // typed without one). Empty result: cancelled.
    virtual QString ExportFileName(const QString &title, const QString &filter, const QString &defaultSuffix,
                                   const QString &initialDir, const QString &proposedName);
    // Replaces the clipboard's content; takes the data.
    virtual void SetClipboardData(QMimeData *data);
    // The close-tabs question of the main window; true on OK. doNotShowAgain
    // gets the state of its check box.
    virtual bool CloseTabsQuestion(QWidget *parent, bool &doNotShowAgain);
    // Hands a file or web address to the desktop's viewer for it; false when
    // the desktop has none or refused.
    virtual bool OpenUrl(const QUrl &url);
    // Starts a program directly (no shell reads the arguments) and does not
    // wait for it; false when it could not be started.
    virtual bool StartProgram(const QString &program, const QStringList &arguments);
    // The system print dialog on printer, offering pages 1 to pageCount; the
    // choices (printer or file, range, copies) are left on printer. False
    // when cancelled.
    virtual bool PrintDialog(QPrinter &printer, int pageCount);
};

// The services in use: the Qt dialogs unless another implementation was installed.
IUiServices &UiServices();
// Installs an implementation (not owned); nullptr restores the Qt dialogs.
void SetUiServices(IUiServices *services);

// Shorthands used across the shell.
void ShowError(const QString &text);
void ShowWarning(const QString &text);
// The integer a dialog field holds; otherwise the standard conversion error
// is shown and the result is false.
bool ConvertInteger(const QString &text, int &value);
QMessageBox::StandardButton AskQuestion(const QString &text, QMessageBox::StandardButtons buttons);

// "Text|*.txt|All files|*.*|" as a Qt dialog filter list.
QStringList QtFilterList(const QString &filter);

/*
 * Implements the replaceable dialog layer: an anonymous Qt-backed class supplies the pure members
 * (message box, open and save dialogs, text input), while default bodies here cover colour, print,
 * clipboard, desktop and process calls. A file-wide pointer picks an installed implementation, and
 * the shorthands at the end always go through UiServices(), so tests that install their own answer
 * those too. Dialogs are parented to the active window. Filters in the "Name|masks|" form pass
 * through QtFilterList before any dialog sees them.
 */
#include "app/Services.h"

#include <QApplication>
#include <algorithm>
#include <QClipboard>
#include <QColorDialog>
#include <QDesktopServices>
#include <QProcess>
#include <QPushButton>
#include <QUrl>
#include <QFileDialog>
#include <QInputDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>

namespace {

// The active window keeps each dialog modal over what the user was working in; without one, the
// dialog has no parent.
QWidget *DialogParent()
{
    if (QWidget *w = QApplication::activeWindow())
        return w;
    return nullptr;
}

class TQtUiServices final : public IUiServices {
public:
    QMessageBox::StandardButton MessageBox(const QString &text, QMessageBox::Icon icon,
                                           QMessageBox::StandardButtons buttons) override
    {
        // Messages are written with Windows line breaks; a label wants plain ones.
        QString shown = text;
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QMessageBox box(icon, AppTitle, shown, buttons, DialogParent());
        // With standard buttons, exec returns the clicked button's StandardButton value, so the
        // cast is direct.
        return static_cast<QMessageBox::StandardButton>(box.exec());
    }

    QString OpenFileName(const QString &filter, int &filterIndex, const QString &initialDir) override
    {
        QFileDialog dlg(DialogParent(), QString(), initialDir);
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        // A typed name that does not exist yet opens an empty document.
        dlg.setFileMode(QFileDialog::AnyFile);
        const QStringList filters = QtFilterList(filter);
        dlg.setNameFilters(filters);
        // filterIndex is 1-based: 2 with ["Text (*.txt)", "All files (*)"] selects "All files
        // (*)". An index out of range leaves the dialog's first filter.
        if (filterIndex >= 1 && filterIndex <= filters.size())
            dlg.selectNameFilter(filters.at(filterIndex - 1));
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return {};
        // A selected filter not found in the list gives -1 and leaves filterIndex as the caller
        // passed it.
        const int chosen = filters.indexOf(dlg.selectedNameFilter());
        if (chosen >= 0)
            filterIndex = chosen + 1;
        return dlg.selectedFiles().constFirst();
    }

    QString SaveFileName(const QString &filter, const QString &initialDir,
                         const QString &proposedName) override
    {
        QFileDialog dlg(DialogParent(), QString(), initialDir);
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
        dlg.setNameFilters(QtFilterList(filter));
        if (!proposedName.isEmpty())
            dlg.selectFile(proposedName);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return {};
        return dlg.selectedFiles().constFirst();
    }

    bool InputQuery(const QString &caption, const QString &prompt, QString &value) override
    {
        bool ok = false;
        // value pre-fills the field and is overwritten only on OK, so a cancel leaves the caller's
        // text as it was.
        const QString text = QInputDialog::getText(DialogParent(), caption, prompt,
                                                   QLineEdit::Normal, value, &ok);
        if (ok)
            value = text;
        return ok;
    }
};

TQtUiServices qtServices;
IUiServices *current = nullptr;

} // namespace

int IUiServices::ChooseButton(const QString &text, QMessageBox::Icon icon, const QStringList &buttons,
                              int defaultButton)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(icon, AppTitle, shown, QMessageBox::NoButton, DialogParent());
    // Buttons are kept in caption order, so an index in added is the same index in buttons.
    QList<QAbstractButton *> added;
    for (const QString &caption : buttons)
        added.append(box.addButton(caption, QMessageBox::ActionRole));
    // The default button is also the escape button: Esc answers with defaultButton rather than -1.
    if (defaultButton >= 0 && defaultButton < added.size()) {
        box.setDefaultButton(qobject_cast<QPushButton *>(added.at(defaultButton)));
        box.setEscapeButton(added.at(defaultButton));
    }
    box.exec();
    // A box closed without a click has no clickedButton, and indexOf then returns -1.
    return int(added.indexOf(box.clickedButton()));
}

QString IUiServices::ExportFileName(const QString &title, const QString &filter, const QString &defaultSuffix,
                                    const QString &initialDir, const QString &proposedName)
{
    QFileDialog dlg(DialogParent(), title, initialDir);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setNameFilters(QtFilterList(filter));
    // A typed "notes" becomes "notes.html" with suffix "html".
    dlg.setDefaultSuffix(defaultSuffix);
    if (!proposedName.isEmpty())
        dlg.selectFile(proposedName);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().constFirst();
}

QString IUiServices::ExistingFileName(const QString &filter, const QString &initialDir)
{
    QFileDialog dlg(DialogParent(), QString(), initialDir);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setNameFilters(QtFilterList(filter));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().constFirst();
}

bool IUiServices::ChooseColor(QColor &color)
{
    const QColor chosen = QColorDialog::getColor(color, DialogParent());
    // A cancelled dialog returns an invalid colour; color keeps its old value.
    if (!chosen.isValid())
        return false;
    color = chosen;
    return true;
}

void IUiServices::SetClipboardData(QMimeData *data) { QGuiApplication::clipboard()->setMimeData(data); }

bool IUiServices::OpenUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

bool IUiServices::StartProgram(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}

bool IUiServices::PrintDialog(QPrinter &printer, int pageCount)
{
    QPrintDialog dlg(&printer, DialogParent());
    dlg.setOption(QAbstractPrintDialog::PrintPageRange, true);
    // A page count of zero or less still offers page 1, e.g. 0 gives the range 1 to 1.
    dlg.setMinMax(1, std::max(1, pageCount));
    return dlg.exec() == QDialog::Accepted;
}

IUiServices &UiServices()
{
    return current ? *current : qtServices;
}

void SetUiServices(IUiServices *services)
{
    current = services;
}

void ShowError(const QString &text)
{
    UiServices().MessageBox(text, QMessageBox::Critical, QMessageBox::Ok);
}

bool ConvertInteger(const QString &text, int &value)
{
    bool ok = false;
    // Surrounding blanks are ignored: " 42 " gives 42. "4.2" and "" fail, and the message quotes
    // the text untrimmed.
    const int number = text.trimmed().toInt(&ok);
    if (!ok) {
        ShowError(QStringLiteral("'%1' is not a valid integer value").arg(text));
        return false;
    }
    value = number;
    return true;
}

void ShowWarning(const QString &text)
{
    UiServices().MessageBox(text, QMessageBox::Warning, QMessageBox::Ok);
}

QMessageBox::StandardButton AskQuestion(const QString &text, QMessageBox::StandardButtons buttons)
{
    return UiServices().MessageBox(text, QMessageBox::Question, buttons);
}

QStringList QtFilterList(const QString &filter)
{
    QStringList result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Taken in pairs: "Text|*.txt;*.log|All files|*.*|" splits into five pieces; i runs 0 and 2,
    // the empty trailing piece is dropped, giving "Text (*.txt *.log)" and "All files (*)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString name = parts.at(i).trimmed();
        QString masks = parts.at(i + 1).trimmed();
        // Pairs with nothing in them, as "||" makes, are skipped.
        if (name.isEmpty() && masks.isEmpty())
            continue;
        masks.replace(QLatin1Char(';'), QLatin1Char(' '));
        // "*.*" means every file, with or without an extension.
        masks.replace(QStringLiteral("*.*"), QStringLiteral("*"));
        result << QStringLiteral("%1 (%2)").arg(name, masks);
    }
    // An empty or unpaired filter still gives the dialog one entry.
    if (result.isEmpty())
        result << QStringLiteral("All files (*)");
    return result;
}

/*
 * Opens the manual, a local HTML file, at a topic's anchor through the desktop's URL handler, and
 * reports through ShowError when the file is missing or nothing opens it. A filter installed per
 * dialog turns a bare F1 into that dialog's topic. The shortcut table is built as escaped HTML
 * rows from KeyboardShortcutRows and put into the manual's source in place of its mark.
 */
#include "app/HelpManual.h"

#include "app/AppPaths.h"
#include "app/CommandTable.h"
#include "app/Services.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QWidget>

QUrl ManualUrl(const QString &topic)
{
    QUrl url = QUrl::fromLocalFile(programDataPath(ManualRelativePath));
    url.setFragment(topic);
    return url;
}

void ShowHelpTopic(const QString &topic)
{
    const QString path = programDataPath(ManualRelativePath);
    // Checked first, so a missing file gets its own message instead of a failed open.
    if (!QFileInfo(path).isFile()) {
        ShowError(QStringLiteral("The manual %1 is missing.").arg(path));
        return;
    }
    if (!UiServices().OpenUrl(ManualUrl(topic)))
        ShowError(QStringLiteral("No browser could open the manual %1.").arg(path));
}

namespace {

// Takes the F1 that no control of the dialog wanted: key presses a control
// leaves alone travel up to the dialog.
class THelpKey final : public QObject {
public:
    THelpKey(QWidget *dialog, const QString &topic) : QObject(dialog), topic_(topic) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // Only a bare F1 counts: the keypad modifier is masked off, and any other modifier lets
        // the key through.
        if (key->key() != Qt::Key_F1 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        ShowHelpTopic(topic_);
        return true;
    }

private:
    QString topic_;
};

} // namespace

void InstallHelpTopic(QWidget *dialog, const QString &topic)
{
    // The filter has the dialog as parent, so Qt deletes it along with the dialog.
    dialog->installEventFilter(new THelpKey(dialog, topic));
}

QString ShortcutsSectionHtml()
{
    QString html = QStringLiteral("<table class=\"keys\">\n<tr><th>Command</th><th>Category</th><th>Keys</th></tr>\n");
    for (const TShortcutRow &row : KeyboardShortcutRows()) {
        html += QStringLiteral("<tr><td>%1</td><td>%2</td><td><kbd>%3</kbd></td></tr>\n")
                    .arg(row.Command.toHtmlEscaped(), row.Category.toHtmlEscaped(), row.Keys.toHtmlEscaped());
    }
    html += QStringLiteral("</table>");
    return html;
}

bool ManualWithShortcuts(const QString &source, QString &manual)
{
    const qsizetype at = source.indexOf(ManualShortcutsMark);
    if (at < 0)
        return false;
    manual = source;
    // Only the first mark is replaced; indexOf finds the first.
    manual.replace(at, ManualShortcutsMark.size(), ShortcutsSectionHtml());
    return true;
}

#include "app/HelpManual.h"

#include "app/AppPaths.h"
#include "app/CommandTable.h"
#include "app/Services.h"

#include <QFileInfo>
#include <QKeySequence>
#include <QShortcut>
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
    if (!QFileInfo(path).isFile()) {
        ShowError(QStringLiteral("The manual %1 is missing.").arg(path));
        return;
    }
    if (!UiServices().OpenUrl(ManualUrl(topic)))
        ShowError(QStringLiteral("No browser could open the manual %1.").arg(path));
}

void InstallHelpTopic(QWidget *dialog, const QString &topic)
{
    auto *shortcut = new QShortcut(QKeySequence(Qt::Key_F1), dialog);
    QObject::connect(shortcut, &QShortcut::activated, dialog, [topic] { ShowHelpTopic(topic); });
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
    manual.replace(at, ManualShortcutsMark.size(), ShortcutsSectionHtml());
    return true;
}

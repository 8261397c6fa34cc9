/*
 * Asks PlanKeywordHelp what the help entry and keyword call for, then carries it out. It either
 * shows an error, opens a local file through the desktop's URL handler, or starts a program with
 * its arguments. Every failure ends as a shown message rather than a return value.
 */
#include "app/KeywordHelpCommand.h"

#include "app/Services.h"
#include "settings/KeywordHelp.h"

#include <QFileInfo>
#include <QUrl>

namespace {

// Formats whose address can carry the keyword as a fragment.
bool IsHtmlFile(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("html") || suffix == QLatin1String("htm") || suffix == QLatin1String("xhtml");
}

// Handed to PlanKeywordHelp as its file test; it is true only for an existing regular file, so a
// directory fails.
bool IsFile(const std::string &path)
{
    return QFileInfo(QString::fromStdString(path)).isFile();
}

} // namespace

void RunKeywordHelp(const std::string &helpEntry, const QString &keyword)
{
    using Kind = tarvel::TKeywordHelpAction::Kind;
    const tarvel::TKeywordHelpAction action =
        tarvel::PlanKeywordHelp(helpEntry, keyword.toStdString(), tarvel::LookupEnvironment, IsFile);
    switch (action.What) {
    case Kind::None:
        return;
    case Kind::Error:
        ShowError(QString::fromStdString(action.Message));
        return;
    case Kind::OpenFile: {
        const QString file = QString::fromStdString(action.File);
        QUrl url = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
        // Only HTML pages get the keyword as the address fragment, so help.htm opens at #printf
        // for the keyword printf; other formats open at their start.
        if (IsHtmlFile(file) && !keyword.isEmpty())
            url.setFragment(keyword);
        if (!UiServices().OpenUrl(url))
            ShowError(QStringLiteral("No viewer could open the help file %1.").arg(file));
        return;
    }
    case Kind::StartProgram: {
        const QString program = QString::fromStdString(action.Program);
        QStringList arguments;
        for (const std::string &a : action.Arguments)
            arguments << QString::fromStdString(a);
        if (!UiServices().StartProgram(program, arguments))
            ShowError(QStringLiteral("Cannot start the help command %1.").arg(program));
        return;
    }
    }
}

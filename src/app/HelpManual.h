#pragma once
// The program's manual: one HTML page beside the program, opened in the
// desktop's browser at a topic's anchor. Its keyboard-shortcuts section is
// written at build time from the command table.

#include <QString>
#include <QUrl>

class QWidget;

inline const QString HelpTopicSearchReplace = QStringLiteral("SEARCH_REPLACE");
inline const QString HelpTopicToolsOptions = QStringLiteral("TOOLS_OPTIONS");
inline const QString HelpTopicParaMargins = QStringLiteral("PARA_MARGINS");
inline const QString HelpTopicKeyStrokes = QStringLiteral("KEY_STROKES");

// Where the manual lives, relative to the program's data.
inline const QString ManualRelativePath = QStringLiteral("help/index.html");
// The comment of the manual's source that the shortcut list replaces.
inline const QString ManualShortcutsMark = QStringLiteral("<!-- keyboard shortcuts -->");

// The manual's address at the topic's anchor.
QUrl ManualUrl(const QString &topic);
// Opens the manual at the topic; a missing manual or a desktop without a
// browser gets a message naming the file.
void ShowHelpTopic(const QString &topic);
// F1 anywhere in the dialog opens the manual at the topic.
void InstallHelpTopic(QWidget *dialog, const QString &topic);

// The shortcut table of the manual, one row per key of the command table.
QString ShortcutsSectionHtml();
// The manual's source with the shortcut table in place of its mark; false
// when the source has no mark.
bool ManualWithShortcuts(const QString &source, QString &manual);

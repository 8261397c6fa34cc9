#pragma once
// HTML element names whose tags are closed automatically, read once at start
// from "HTMLTags.txt" beside the program, one name per line.

#include <QString>
#include <QStringList>

// False with the error text when the file cannot be read.
bool LoadHtmlTagList(const QString &fileName, QString *error = nullptr);
void ClearHtmlTagList();
const QStringList &HtmlTagList();
// Whether the name is in the list, ignoring letter case.
bool IsHtmlTag(const QString &name);

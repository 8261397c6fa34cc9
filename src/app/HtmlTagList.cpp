/*
 * Keeps each loaded tag name twice: in file order for HtmlTagList(), and lowercased in a set, so
 * IsHtmlTag() matches any letter case with one lookup.
 */
#include "app/HtmlTagList.h"

#include <QFile>
#include <QSet>

namespace {
QStringList tagList;
QSet<QString> lowerTags;
} // namespace

bool LoadHtmlTagList(const QString &fileName, QString *error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (error)
            *error = QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString());
        return false;
    }
    // The old list is cleared only after the file has opened, so a failed load leaves the previous
    // list in place.
    ClearHtmlTagList();
    while (!file.atEnd()) {
        const QString name = QString::fromUtf8(file.readLine()).trimmed();
        if (name.isEmpty())
            continue;
        tagList.append(name);
        lowerTags.insert(name.toLower());
    }
    return true;
}

void ClearHtmlTagList()
{
    tagList.clear();
    lowerTags.clear();
}

const QStringList &HtmlTagList()
{
    return tagList;
}

bool IsHtmlTag(const QString &name)
{
    return lowerTags.contains(name.toLower());
}

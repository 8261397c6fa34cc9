#include "app/EditorFont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>

namespace {

// The toolkit reads the installed faces once per process, but answers
// whether one is there with a fontconfig pass each time; every editor asks
// several times as it opens.
bool IsInstalled(const QString &family)
{
    static QHash<QString, bool> known;
    auto it = known.constFind(family);
    if (it == known.constEnd())
        it = known.insert(family, QFontDatabase::hasFamily(family));
    return *it;
}

QFont Monospace(QFont font, int pointSize)
{
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    if (pointSize > 0)
        font.setPointSize(pointSize);
    return font;
}

} // namespace

QFont EditorFont(const QString &family, int pointSize)
{
    // A face that is not installed is not matched to a lookalike: the
    // desktop's own fixed-width face reads better on screen than a metric
    // stand-in (the default "Courier New" comes out as a thin Courier clone
    // on Linux), and it is the face already loaded for the rest of the text.
    if (!family.isEmpty() && IsInstalled(family)) {
        const QFont font = Monospace(QFont(family), pointSize);
        if (QFontInfo(font).fixedPitch())
            return font;
    }
    return Monospace(QFontDatabase::systemFont(QFontDatabase::FixedFont), pointSize);
}

QStringList FixedPitchFamilies()
{
    QStringList result;
    for (const QString &family : QFontDatabase::families()) {
        if (!QFontDatabase::isFixedPitch(family) || QFontDatabase::isPrivateFamily(family))
            continue;
        // A family that several foundries ship is listed once per foundry as
        // "Family [Foundry]"; the bare name finds it, and the user wants it once.
        const qsizetype foundry = family.indexOf(QStringLiteral(" ["));
        result.append(foundry > 0 && family.endsWith(QLatin1Char(']')) ? family.left(foundry) : family);
    }
    result.removeDuplicates();
    result.sort(Qt::CaseInsensitive);
    return result;
}

#pragma once
#include <QString>

// The program's data (HTMLTags.txt, help) is looked for beside the program
// first, so the build folder and a portable folder work as they are, then
// in an installed program's share folder.
QString programDir();
QString programDataPath(const QString &relative);

// The share folder of the installed program, relative to its bin folder, and
// the one of the prefix it was built for.
inline const QString InstalledDataRelativeDir = QStringLiteral("../share/tarvel");
QString installPrefixDataDir();

// The first folder of the list holding the relative path; the first folder's
// path when none does, so that a message names where the data belongs.
QString findDataPath(const QStringList &folders, const QString &relative);

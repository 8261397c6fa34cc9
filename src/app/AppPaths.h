#pragma once
#include <QString>

// The program's data (HTMLTags.txt, Highlighters/, help) sits beside the executable.
QString programDir();
QString programDataPath(const QString &relative);

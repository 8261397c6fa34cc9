#include "app/AppPaths.h"

#include <QCoreApplication>
#include <QDir>

QString programDir()
{
    return QCoreApplication::applicationDirPath();
}

QString programDataPath(const QString &relative)
{
    return QDir(programDir()).filePath(relative);
}

/*
 * Finds data files by trying the program folder, then the share folder relative to it, then the
 * install prefix set at build time. It returns the first path that exists; otherwise it returns
 * the path under the first folder.
 */
#include "app/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

QString programDir()
{
    return QCoreApplication::applicationDirPath();
}

QString installPrefixDataDir()
{
#ifdef TARVEL_INSTALL_DATA_DIR
    return QStringLiteral(TARVEL_INSTALL_DATA_DIR);
#else
    return {};
#endif
}

QString findDataPath(const QStringList &folders, const QString &relative)
{
    for (const QString &folder : folders) {
        const QString path = QDir::cleanPath(QDir(folder).filePath(relative));
        // Empty folders are skipped, such as the install prefix of a build that defines none.
        if (!folder.isEmpty() && QFileInfo::exists(path))
            return path;
    }
    // An empty list gives back the relative path as it was passed.
    return folders.isEmpty() ? relative : QDir::cleanPath(QDir(folders.constFirst()).filePath(relative));
}

QString programDataPath(const QString &relative)
{
    const QString dir = programDir();
    return findDataPath({dir, QDir(dir).filePath(InstalledDataRelativeDir), installPrefixDataDir()}, relative);
}

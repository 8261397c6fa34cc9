#include "app/DocumentFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>
#include <unistd.h>

bool ReadFileBytes(const QString &fileName, QByteArray &bytes, QString &error)
{
    bytes.clear();
    QFile file(fileName);
    const QFileInfo info(fileName);
    if (info.isDir()) {
        error = QStringLiteral("Cannot open file \"%1\". It is a folder.").arg(fileName);
        return false;
    }
    if (info.exists() && !info.isFile()) {
        // A pipe or a device would block or never end.
        error = QStringLiteral("Cannot open file \"%1\". It is not a regular file.").arg(fileName);
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString());
        return false;
    }
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error = QStringLiteral("Cannot read file \"%1\". %2").arg(fileName, file.errorString());
        bytes.clear();
        return false;
    }
    return true;
}

QString WriteTargetPath(const QString &fileName)
{
    QFileInfo info(fileName);
    if (!info.isSymLink())
        return fileName;
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    // A dangling link: writing creates its target.
    return info.symLinkTarget();
}

bool WriteFileBytes(const QString &fileName, const QByteArray &bytes, QString &error)
{
    const QString target = WriteTargetPath(fileName);
    const QByteArray nativeTarget = QFile::encodeName(target);
    struct stat st {};
    const bool existed = ::stat(nativeTarget.constData(), &st) == 0;
    if (existed && !S_ISREG(st.st_mode)) {
        // Renaming over a pipe or a device would replace it with a plain file.
        error = QStringLiteral("Cannot write file \"%1\". It is not a regular file.").arg(fileName);
        return false;
    }

    QSaveFile file(target);
    // Never fall back to writing in place: a failure half way would lose the file.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        error = QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file.errorString());
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        error = QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, file.errorString());
        file.cancelWriting();
        return false;
    }
    const int fd = file.handle();
    if (fd >= 0) {
        if (existed) {
            // Only root may give a file away; a plain user keeps what he can.
            if (::fchown(fd, st.st_uid, st.st_gid) != 0)
                (void)::fchown(fd, static_cast<uid_t>(-1), st.st_gid);
            (void)::fchmod(fd, st.st_mode & 07777);
        } else {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            (void)::fchmod(fd, 0666 & ~mask);
        }
    }
    if (!file.commit()) {
        error = QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, file.errorString());
        return false;
    }
    return true;
}

bool IsReadOnlyFile(const QString &fileName)
{
    const QByteArray target = QFile::encodeName(WriteTargetPath(fileName));
    struct stat st {};
    if (::stat(target.constData(), &st) != 0 || S_ISDIR(st.st_mode))
        return false;
    // Root may write anything, so for him only the permission bits tell.
    if (::geteuid() == 0)
        return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    return ::access(target.constData(), W_OK) != 0;
}

bool GrantWritePermission(const QString &fileName, unsigned &formerMode)
{
    const QByteArray target = QFile::encodeName(WriteTargetPath(fileName));
    struct stat st {};
    if (::stat(target.constData(), &st) != 0)
        return false;
    formerMode = st.st_mode & 07777;
    return ::chmod(target.constData(), (st.st_mode & 07777) | S_IWUSR) == 0;
}

void RestoreFileMode(const QString &fileName, unsigned mode)
{
    (void)::chmod(QFile::encodeName(WriteTargetPath(fileName)).constData(), mode);
}

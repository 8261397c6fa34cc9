/*
 * Links a document's file to the core file layer, converting names with QFile::encodeName and
 * error messages back with decodeName. Reads accept only regular files, and writes go through
 * tarvel::WriteFileBytes. The permission helpers act on WriteTargetPath, and GrantWritePermission
 * and RestoreFileMode are meant to bracket one save.
 */
#include "app/DocumentFile.h"
#include "base/AtomicFile.h"
#include "base/FileBytes.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

std::string LocalFileName(const QString &fileName)
{
    return QFile::encodeName(fileName).toStdString();
}

bool ReadDocumentBytes(const QString &fileName, QByteArray &bytes, QString &error)
{
    std::string message;
    tarvel::TReadOptions options;
    options.RegularOnly = true;
    if (tarvel::ReadFileBytes(LocalFileName(fileName), bytes, message, options))
        return true;
    error = QFile::decodeName(message.c_str());
    return false;
}

bool WriteDocumentBytes(const QString &fileName, const QByteArray &bytes, QString &error)
{
    std::string message;
    if (tarvel::WriteFileBytes(LocalFileName(fileName),
                               std::string_view(bytes.constData(), std::size_t(bytes.size())), message))
        return true;
    error = QFile::decodeName(message.c_str());
    return false;
}

bool IsReadOnlyFile(const QString &fileName)
{
    const std::string target = tarvel::WriteTargetPath(LocalFileName(fileName));
    struct stat st {};
    // A file that cannot be stat'ed, or a directory, counts as writable here.
    if (::stat(target.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return false;
    // Root may write anything, so for him only the permission bits tell.
    if (::geteuid() == 0)
        return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    return ::access(target.c_str(), W_OK) != 0;
}

bool GrantWritePermission(const QString &fileName, unsigned &formerMode)
{
    const std::string target = tarvel::WriteTargetPath(LocalFileName(fileName));
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0)
        return false;
    // The kept mode includes the setuid, setgid and sticky bits, so RestoreFileMode puts all of
    // them back.
    formerMode = st.st_mode & 07777;
    return ::chmod(target.c_str(), (st.st_mode & 07777) | S_IWUSR) == 0;
}

void RestoreFileMode(const QString &fileName, unsigned mode)
{
    (void)::chmod(tarvel::WriteTargetPath(LocalFileName(fileName)).c_str(), mode);
}

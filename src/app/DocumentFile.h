#pragma once
// A document's file, through the core file layer (base/FileBytes.h,
// base/AtomicFile.h) with Qt's types.

#include <QByteArray>
#include <QString>

#include <string>

// The name as the file system takes it.
std::string LocalFileName(const QString &fileName);

// Whole file; false with a message in error when it cannot be read. Only a
// regular file is read: a pipe or a device would block or never end.
bool ReadDocumentBytes(const QString &fileName, QByteArray &bytes, QString &error);

// Replaces the file atomically (tarvel::WriteFileBytes): on failure the
// original is untouched; a symbolic link stays a link.
bool WriteDocumentBytes(const QString &fileName, const QByteArray &bytes, QString &error);

// Whether the user may not write the file (the read-only attribute here).
bool IsReadOnlyFile(const QString &fileName);

// Lets the owner write the file for one save; formerMode keeps what to give
// back with RestoreFileMode. False when the permission cannot be changed.
bool GrantWritePermission(const QString &fileName, unsigned &formerMode);
void RestoreFileMode(const QString &fileName, unsigned mode);

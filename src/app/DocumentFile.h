#pragma once
// Reading and writing a document's file.

#include <QByteArray>
#include <QString>

// Whole file; false with a message in error when it cannot be read.
bool ReadFileBytes(const QString &fileName, QByteArray &bytes, QString &error);

// The file a save really writes: a symbolic link is followed to its target so
// the link stays a link.
QString WriteTargetPath(const QString &fileName);

// Replaces the file atomically: the bytes go to a temporary file in the same
// folder which then takes the original's place, keeping its permissions and,
// where allowed, its owner. On failure the original is untouched.
bool WriteFileBytes(const QString &fileName, const QByteArray &bytes, QString &error);

// Whether the user may not write the file (the read-only attribute here).
bool IsReadOnlyFile(const QString &fileName);

// Lets the owner write the file for one save; formerMode keeps what to give
// back with RestoreFileMode. False when the permission cannot be changed.
bool GrantWritePermission(const QString &fileName, unsigned &formerMode);
void RestoreFileMode(const QString &fileName, unsigned mode);

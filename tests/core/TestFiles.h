#pragma once
// File and command helpers the core tests share.

#include "base/FileBytes.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QtTest>

#include <string>
#include <sys/stat.h>

namespace testfiles {

inline std::string readAll(const QString &path)
{
    std::string bytes, error;
    return tarvel::ReadFileBytes(path.toStdString(), bytes, error) ? bytes : "<unreadable: " + error + ">";
}

// Written plainly, not through the writer under test.
inline void writeRaw(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

inline mode_t modeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : mode_t(-1);
}

struct CliRun {
    int code;
    QByteArray out;
    QByteArray err;
};

// tarvel-cli as a script runs it.
inline CliRun runCli(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(TARVEL_BIN_DIR "/tarvel-cli"), args);
    p.waitForFinished(60000);
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

} // namespace testfiles

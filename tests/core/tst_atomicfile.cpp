/*
 * Tests the file writer and reader. A replaced file keeps its mode, and a new file follows the
 * umask. Writes go through symbolic link chains and dangling links. Failed or uncommitted writes
 * keep the old file and leave no temporary file behind. Pipes are refused for writing and for
 * regular-only reads. Folders and files over the size cap are refused on reading.
 */
#include "base/AtomicFile.h"
#include "base/FileBytes.h"

#include "TestFiles.h"

#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace tarvel;

using namespace testfiles;

namespace {

bool writeAll(const QString &path, const std::string &bytes)
{
    std::string error;
    return WriteFileBytes(path.toStdString(), bytes, error);
}

QStringList filesIn(const QString &dir)
{
    // Hidden and system entries are listed too, so a leftover dot-named temporary file would make
    // the list comparisons fail.
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Lowers the file-size limit for one scope; the write past it then fails
// with EFBIG instead of the signal ending the test.
struct FileSizeLimit {
    rlimit saved {};
    explicit FileSizeLimit(rlim_t bytes)
    {
        // The limit is set only for the soft value, and the saved limits are restored in the
        // destructor.
        std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &saved);
        rlimit lowered = saved;
        lowered.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &saved); }
};

} // namespace

class TestAtomicFile : public QObject {
    Q_OBJECT
private slots:
    void replacesAndKeepsMode()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("script.sh");
        QVERIFY(writeAll(file, "old"));
        QCOMPARE(::chmod(QFile::encodeName(file).constData(), 0750), 0);
        QVERIFY(writeAll(file, "new"));
        QCOMPARE(readAll(file), std::string("new"));
        QCOMPARE(modeOf(file), mode_t(0750));
        // A single entry proves the replacement left no temporary file beside the target.
        QCOMPARE(filesIn(dir.path()), QStringList{"script.sh"});

        // A new file takes the umask the program started with.
        const mode_t mask = ::umask(022);
        ::umask(mask);
        QCOMPARE(ProcessUmask(), mask);
        const QString fresh = dir.filePath("fresh.txt");
        QVERIFY(writeAll(fresh, ""));
        // With the common mask 022, this is 0666 & ~022 = 0644.
        QCOMPARE(modeOf(fresh), mode_t(0666 & ~mask));
    }

    void linksStayLinks()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath("real.txt");
        QVERIFY(writeAll(target, "old"));
        // Relative links, one through another, and one whose target is missing.
        QCOMPARE(::symlink("real.txt", QFile::encodeName(dir.filePath("one")).constData()), 0);
        QCOMPARE(::symlink("one", QFile::encodeName(dir.filePath("two")).constData()), 0);
        QCOMPARE(::symlink("made.txt", QFile::encodeName(dir.filePath("dangling")).constData()), 0);
        // Writing through "two" must follow two -> one -> real.txt and replace the content of
        // real.txt, not the links.
        QVERIFY(writeAll(dir.filePath("two"), "new"));
        QVERIFY(QFileInfo(dir.filePath("two")).isSymLink());
        QVERIFY(QFileInfo(dir.filePath("one")).isSymLink());
        QCOMPARE(readAll(target), std::string("new"));
        // A write through a dangling link creates its missing target and leaves the link in place.
        QVERIFY(writeAll(dir.filePath("dangling"), "made"));
        QVERIFY(QFileInfo(dir.filePath("dangling")).isSymLink());
        QCOMPARE(readAll(dir.filePath("made.txt")), std::string("made"));
    }

    void failedWriteKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("keep.txt");
        const std::string original(10000, 'o');
        QVERIFY(writeAll(file, original));
        std::string error;
        {
            // 20000 bytes against a 4096-byte limit must fail. The scope ends the limit before
            // anything else is written.
            const FileSizeLimit limit(4096);
            QVERIFY(!WriteFileBytes(file.toStdString(), std::string(20000, 'n'), error));
        }
        // The error message must name the file, and it is printed if the check fails.
        QVERIFY2(error.find(file.toStdString()) != std::string::npos, error.c_str());
        QCOMPARE(readAll(file), original);
        QCOMPARE(filesIn(dir.path()), QStringList{"keep.txt"});

        // Not committed: the temporary file goes, the old one stays.
        {
            // Open and Write with no commit: leaving the scope must discard the temporary file.
            TAtomicFile pending(file.toStdString());
            QVERIFY(pending.Open(error));
            QVERIFY(pending.Write("partial", error));
        }
        QCOMPARE(readAll(file), original);
        QCOMPARE(filesIn(dir.path()), QStringList{"keep.txt"});

        // A missing parent folder is reported as a failure to create the file.
        QVERIFY(!WriteFileBytes(dir.filePath("no/such/folder.txt").toStdString(), "x", error));
        QVERIFY(error.find("Cannot create file") != std::string::npos);
    }

    void pipesAreReadNotReplaced()
    {
        QTemporaryDir dir;
        const QString fifo = dir.filePath("pipe");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        std::string error;
        QVERIFY(!WriteFileBytes(fifo.toStdString(), "x", error));
        QVERIFY(error.find("not a regular file") != std::string::npos);
        // The fifo is still there and still not a regular file, so it was not replaced by one.
        QVERIFY(!QFileInfo(fifo).isFile());

        // Refused before opening, which would wait for a writer.
        std::string bytes;
        TReadOptions regular;
        regular.RegularOnly = true;
        QVERIFY(!ReadFileBytes(fifo.toStdString(), bytes, error, regular));
        QVERIFY(error.find("not a regular file") != std::string::npos);

        // Read to its end, well past the first buffer.
        const std::string sent(300000, 'p');
        // Opening a fifo for reading waits for a writer, so the writer runs on its own thread and
        // is joined after the read.
        std::thread writer([&] {
            QFile out(fifo);
            if (out.open(QIODevice::WriteOnly))
                out.write(sent.data(), qint64(sent.size()));
        });
        const bool read = ReadFileBytes(fifo.toStdString(), bytes, error);
        writer.join();
        QVERIFY2(read, error.c_str());
        QCOMPARE(bytes.size(), sent.size());
    }

    void readRefusals()
    {
        QTemporaryDir dir;
        std::string bytes, error;
        QVERIFY(!ReadFileBytes(dir.path().toStdString(), bytes, error));
        QVERIFY(error.find("It is a folder") != std::string::npos);

        // A file one byte over the cap is refused and leaves bytes empty. A cap equal to the size
        // is accepted, so the limit is inclusive.
        const QString file = dir.filePath("big.ini");
        QVERIFY(writeAll(file, std::string(1025, 'b')));
        TReadOptions capped;
        capped.MaxSize = 1024;
        QVERIFY(!ReadFileBytes(file.toStdString(), bytes, error, capped));
        QVERIFY(bytes.empty());
        QCOMPARE(error, "Cannot read file \"" + file.toStdString() + "\". It is larger than 1024 bytes.");
        capped.MaxSize = 1025;
        QVERIFY(ReadFileBytes(file.toStdString(), bytes, error, capped));
        QCOMPARE(bytes.size(), std::size_t(1025));
    }
};

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "tst_atomicfile.moc"

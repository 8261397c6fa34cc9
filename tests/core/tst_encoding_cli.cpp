/*
 * Runs the tarvel-cli detect and convert subcommands as child processes and checks their output,
 * error text, exit codes and the files they write. Every file lives in a QTemporaryDir owned by
 * the test object, and write and read are QFile helpers on it. The exit codes checked are 0 on
 * success, 1 when a file can't be read or written, 2 for an unknown encoding number and 3 when
 * text can't be encoded without --replace. Two cases start the binary through /bin/sh, once to
 * impose a file-size limit and once to feed it from a FIFO.
 */
#include "TestFiles.h"

#include <QtTest>

#include <sys/stat.h>

// The detect and convert subcommands as a script would use them.
class TestEncodingCli : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    using Run = testfiles::CliRun;
    static Run cli(const QStringList &args) { return testfiles::runCli(args); }

    // Puts bytes in a file of that name in the temporary directory and returns its full path for
    // the command line.
    QString write(const QString &name, const QByteArray &bytes)
    {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }

    // "Привет, мир\n" in KOI8-R, repeated to about 3 MB.
    static QByteArray koi8Text()
    {
        // A 12-byte line repeated 262144 times, 3,145,728 bytes in all.
        return QByteArray::fromHex("f0d2c9d7c5d42c20cdc9d20a").repeated(256 * 1024);
    }

    QByteArray read(const QString &path)
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

private slots:
    void detectPrintsNumberTabPath()
    {
        const QString u8 = write("u8.txt", "\xd0\xbf\xd1\x80\xd0\xb8");
        const QString dos = write("dos.txt", QByteArray::fromHex("afe0a8a2a5e2"));
        const QString u16 = write("u16.txt", QByteArray::fromHex("fffe4100"));
        const Run r = cli({"detect", u8, dos, u16});
        QCOMPARE(r.code, 0);
        // One line per file: the encoding number, a tab, then the path as given.
        QCOMPARE(QString::fromUtf8(r.out), QStringLiteral("65001\t%1\n1\t%2\n1200\t%3\n").arg(u8, dos, u16));

        // A missing file gives exit code 1, yet the files before it are still reported and the
        // error names it.
        const Run missing = cli({"detect", u8, dir.filePath("none.txt")});
        QCOMPARE(missing.code, 1);
        QCOMPARE(QString::fromUtf8(missing.out), QStringLiteral("65001\t%1\n").arg(u8));
        QVERIFY(missing.err.contains("none.txt"));
    }

    void convertBetweenEncodings()
    {
        const QString koi = write("koi.txt", QByteArray::fromHex("f0d2c9d7c5d40a")); // "Привет\n"
        const QString out = dir.filePath("out.txt");
        Run r = cli({"convert", "--from", "20866", "--to", "65001", koi, out});
        QCOMPARE(r.code, 0);
        QCOMPARE(read(out), QByteArray("Привет\n"));

        // Detected as UTF-8, written as DOS text of the Cyrillic character set.
        r = cli({"convert", "--charset", "1251", "--to", "1", out, dir.filePath("dos.txt")});
        QCOMPARE(r.code, 0);
        QCOMPARE(read(dir.filePath("dos.txt")).toHex(), QByteArray("8fe0a8a2a5e20a"));

        r = cli({"convert", "--to", "1200", out, dir.filePath("u16.txt")});
        QCOMPARE(r.code, 0);
        // UTF-16 output starts with the little-endian mark fffe.
        QCOMPARE(read(dir.filePath("u16.txt")).left(4).toHex(), QByteArray("fffe1f04"));
    }

    void convertFailures()
    {
        const QString euro = write("euro.txt", "5 \xe2\x82\xac");
        const QString out = dir.filePath("euro.koi");
        // Code 3, and no output file is created.
        Run r = cli({"convert", "--to", "20866", euro, out});
        QCOMPARE(r.code, 3);
        QVERIFY(!r.err.isEmpty());
        QVERIFY(!QFile::exists(out));

        r = cli({"convert", "--replace", "--to", "20866", euro, out});
        QCOMPARE(r.code, 0);
        QCOMPARE(read(out), QByteArray("5 ?"));

        r = cli({"convert", "--to", "65001", dir.filePath("none.txt"), out});
        QCOMPARE(r.code, 1);
        QVERIFY(!r.err.isEmpty());
        r = cli({"convert", "--to", "65001", euro, dir.filePath("no/such/dir/out.txt")});
        QCOMPARE(r.code, 1);
        // 123 is no known encoding: code 2.
        r = cli({"convert", "--to", "123", euro, out});
        QCOMPARE(r.code, 2);
    }

    void failedWriteLeavesTargetWhole()
    {
        // Converting a file onto itself under a 4 KB file-size limit.
        const QByteArray original = koi8Text();
        const QString koi = write("k.txt", original);
        QProcess p;
        p.setWorkingDirectory(dir.path());
        // The trap ignores SIGXFSZ so the oversized write fails with an error instead of killing
        // the process; $0 is the binary path given as the next argument.
        p.start("/bin/sh", {"-c", "trap '' XFSZ; ulimit -f 4; exec \"$0\" convert --to 65001 k.txt k.txt",
                            QStringLiteral(TARVEL_BIN_DIR "/tarvel-cli")});
        QVERIFY(p.waitForFinished(60000));
        QVERIFY(p.exitCode() != 0);
        QVERIFY(!p.readAllStandardError().isEmpty());
        // The source, which is also the target, must be unchanged.
        QCOMPARE(read(koi), original);
        // Nor is a temporary file left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter("k.txt").size(), 1);
    }

    void convertFromFifoWritesEveryByte()
    {
        const QString source = write("fifo-source.txt", koi8Text());
        const QString fifo = dir.filePath("fifo");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const QString out = dir.filePath("from-fifo.txt");
        // The writer is a process of its own, so a reader that never comes
        // fails the test instead of hanging it.
        QProcess writer;
        // cat blocks opening the FIFO until the converter opens it to read.
        writer.start("/bin/sh", {"-c", "exec cat \"$0\" > \"$1\"", source, fifo});
        QProcess p;
        p.start(QStringLiteral(TARVEL_BIN_DIR "/tarvel-cli"), {"convert", "--from", "20866", "--to", "65001", fifo, out});
        QVERIFY(writer.waitForFinished(60000));
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        const QByteArray expected = QByteArray("Привет, мир\n").repeated(256 * 1024);
        const QByteArray got = read(out);
        // Sizes first, so a short read gives a readable failure before the full comparison.
        QCOMPARE(got.size(), expected.size());
        QVERIFY(got == expected);
    }
};

QTEST_GUILESS_MAIN(TestEncodingCli)
#include "tst_encoding_cli.moc"

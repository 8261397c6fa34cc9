/*
 * Runs the tarvel-cli binary's export command as a child process and checks its results against
 * the HTML and RTF exporters driven in-process with the highlighter the catalogue picks by file
 * name. Each test writes its input into the temporary directory the test object owns, calls cli()
 * to run the program, and reads any output file back with readAll(). The checks cover identical
 * bytes on standard output, RTF written to a file, fragment output and a chosen language, and the
 * --charset override. They also cover exit code 2 for argument problems, 1 for read or write
 * failures, and a target file left untouched after an interrupted write.
 */
#include "export/ExportHTML.h"
#include "export/ExportRTF.h"
#include "highlighters/HighlighterCatalogue.h"

#include <QtTest>

#include <sys/stat.h>

using namespace tarvel;

// tarvel-cli export: the same bytes as the exporter gives in the editor, to a
// file or to standard output, and the exit codes a script relies on.
class TestExportCli : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    // Exit code and both output streams of one run, collected after the process has been waited
    // for.
    struct Run {
        int code;
        QByteArray out;
        QByteArray err;
    };

    // Prepends the export subcommand and blocks up to 60 seconds for the program to end. The path
    // pastes the TARVEL_BIN_DIR macro onto a literal, so the macro must expand to a string
    // literal.
    Run cli(const QStringList &args)
    {
        QProcess p;
        p.start(QStringLiteral(TARVEL_BIN_DIR "/tarvel-cli"), QStringList{"export"} + args);
        p.waitForFinished(60000);
        return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
    }

    // Creates or overwrites the named file inside the temporary directory and returns its full
    // path. The QFile closes when it goes out of scope, so the bytes are on disk before the path
    // reaches the CLI.
    QString write(const QString &name, const QByteArray &bytes)
    {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }

    // Gives an empty array when the file cannot be opened, so a missing output compares unequal to
    // any non-empty expectation.
    static QByteArray readAll(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void exportsAsTheEditorDoes()
    {
        // With a byte-order mark on disk: the text is decoded as the editor
        // would, so the mark is not exported.
        const std::string utf8 = "/* Привет */\nint x;\n";
        const QString src = write("a.cpp", "\xEF\xBB\xBF" + QByteArray::fromStdString(utf8));

        // The reference output is built from utf8 alone, without the mark, so any trace of the
        // mark in the CLI's output breaks the byte comparison below.
        THighlighterCatalogue catalogue;
        TExporterHTML html;
        // Picked by the same name as the source file, so both sides use the highlighter the
        // catalogue chooses for a .cpp name.
        html.SetHighlighter(catalogue.PickHighlighterByName("a.cpp"));
        QVERIFY(html.ExportLines(utf8));
        // With no output path, the export goes to standard output.
        const Run toStdout = cli({"--format", "html", src});
        QCOMPARE(toStdout.code, 0);
        QCOMPARE(toStdout.out, QByteArray::fromStdString(html.Output()));

        TExporterRTF rtf;
        rtf.SetHighlighter(catalogue.PickHighlighterByName("a.cpp"));
        rtf.SetUseBackground(true);
        QVERIFY(rtf.ExportLines(utf8));
        const QString out = dir.filePath("a.rtf");
        // The second positional argument is the output file. The title's braces must come back
        // escaped, because a bare brace opens or closes an RTF group.
        const Run toFile = cli({"--format", "rtf", "--title", "A {b}", src, out});
        QCOMPARE(toFile.code, 0);
        const QByteArray written = readAll(out);
        QVERIFY(written.contains("{\\title A \\{b\\}}}"));
        QVERIFY(written.contains("\\u1055?\\u1088?\\u1080?"));
        // Streamed, the colour table lists every colour first; the body's
        // codes differ only in their indexes.
        QCOMPARE(written.count("\\par "), QByteArray::fromStdString(rtf.Output()).count("\\par "));

        // --language replaces the highlighter chosen from the .cpp name, and --fragment makes the
        // output start directly with pre, CRLF and code.
        const Run fragment = cli({"--format", "html", "--fragment", "--language", "python", src});
        QCOMPARE(fragment.code, 0);
        QVERIFY(fragment.out.startsWith("<pre>\r\n<code>"));
        QVERIFY(fragment.out.contains("python1-"));
    }

    // A short text holds too few letters to tell its page: --charset says it.
    void charsetOverridesDetection_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("charset");
        // The first three rows share one byte string and differ only in how the charset is
        // spelled: by name, by name in another case without the hyphen, and by numeric code page.
        const QByteArray koi8 = "\xF0\xD2\xC9\xD7\xC5\xD4";
        QTest::newRow("name") << koi8 << "KOI8-R";
        QTest::newRow("name, any case and hyphens") << koi8 << "koi8r";
        QTest::newRow("code page") << koi8 << "20866";
        // The next two rows share a second byte string, named once as a Windows page and once by
        // script; the last row names a DOS page by number.
        QTest::newRow("windows page") << QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2") << "cp1251";
        QTest::newRow("script name") << QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2") << "Cyrillic";
        QTest::newRow("dos page") << QByteArray("\x8F\xE0\xA8\xA2\xA5\xE2") << "866";
    }
    void charsetOverridesDetection()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, charset);
        // The bytes follow // so they sit in a C++ comment and the rest of the file still
        // highlights normally.
        const QString src = write("k.cpp", "// " + bytes + "\nint x;\n");
        const QByteArray word = QStringLiteral("Привет").toUtf8();
        // The word must be missing without the option, otherwise the second run would not show
        // that --charset made the difference.
        QVERIFY(!cli({"--format", "html", src}).out.contains(word));
        const Run r = cli({"--format", "html", "--charset", charset, src});
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.contains(word));
    }

    void failuresAndTheirCodes_data()
    {
        QTest::addColumn<QStringList>("args");
        // Code 2 is expected for each argument problem, and 1 for a source that cannot be read or
        // an output that cannot be written.
        QTest::addColumn<int>("code");
        // Created when the data function runs, so the file exists for every row; the object's
        // temporary directory keeps it to the end.
        const QString src = write("b.py", "x = 1\n");
        QTest::newRow("no format") << QStringList{src} << 2;
        QTest::newRow("bad format") << QStringList{"--format", "pdf", src} << 2;
        QTest::newRow("fragment rtf") << QStringList{"--format", "rtf", "--fragment", src} << 2;
        QTest::newRow("unknown language") << QStringList{"--format", "html", "--language", "nope", src} << 2;
        QTest::newRow("no file") << QStringList{"--format", "html"} << 2;
        // Three positional arguments, one more than source and output.
        QTest::newRow("extra") << QStringList{"--format", "html", src, "o", "p"} << 2;
        QTest::newRow("unknown charset") << QStringList{"--format", "html", "--charset", "klingon", src} << 2;
        // --charset as the last argument leaves the option without a value.
        QTest::newRow("charset without value") << QStringList{"--format", "html", src, "--charset"} << 2;
        QTest::newRow("unreadable") << QStringList{"--format", "html", dir.filePath("missing.py")} << 1;
        // The output's parent directories do not exist, so the file cannot be created.
        QTest::newRow("unwritable") << QStringList{"--format", "html", src, dir.filePath("no/such/dir/out.html")} << 1;
    }
    void failuresAndTheirCodes()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        const Run r = cli(args);
        QCOMPARE(r.code, code);
        // Every failure must explain itself on standard error, in at least one newline-ended line
        // that starts with the command's prefix.
        QCOMPARE(r.err.count('\n') >= 1, true);
        QVERIFY(r.err.startsWith("tarvel-cli export: "));
    }

    void aFailedWriteKeepsTheOldFile()
    {
        // A source of 1 MiB plus a newline makes the HTML far larger than the file-size limit set
        // below.
        const QString src = write("c.py", QByteArray(1 << 20, 'x') + "\n");
        const QString out = write("c.html", "old");
        // A file-size limit makes the write fail part way.
        QProcess p;
        // Under sh -c the words after the script become $0, $1 and $2, so the binary, source and
        // output pass through unquoted. exec replaces the shell, so the exit code is the CLI's
        // own.
        p.start("/bin/sh", {"-c", "ulimit -f 64; exec \"$0\" export --format html \"$1\" \"$2\"",
                            QStringLiteral(TARVEL_BIN_DIR "/tarvel-cli"), src, out});
        p.waitForFinished(60000);
        QCOMPARE(p.exitCode(), 1);
        // The old content must survive. With hidden files included, c.html must be the only file
        // whose name starts with c.html.
        QCOMPARE(readAll(out), QByteArray("old"));
        QCOMPARE(QDir(dir.path()).entryList({"c.html*"}, QDir::Files | QDir::Hidden), QStringList{"c.html"});
    }
};

// Runs the tests with a core application only. The moc include below is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestExportCli)
#include "tst_export_cli.moc"

/*
 * Runs the program's tokens subcommand through testfiles::runCli on files written into a temporary
 * directory, then checks the exit code, standard output and standard error. Each dump line holds
 * tab-separated fields, with the kind and text at the end of token lines, and the dump ends with a
 * state line. The SQL rows check that a settings file can switch the dialect.
 */
#include "TestFiles.h"

#include <QtTest>

// The tokens subcommand with a highlighter settings file, as a script would
// use it to dump one SQL dialect.
class TestTokensCli : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    using Run = testfiles::CliRun;
    static Run cli(const QStringList &args) { return testfiles::runCli(args); }

    // Writes the bytes under name in the test's temporary directory and returns the full path,
    // which is removed along with dir.
    QString write(const QString &name, const QByteArray &bytes)
    {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }

private slots:
    void settingsSwitchTheDialect_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QByteArray>("dump");
        // Without settings the instance is MS SQL 2000, where # is unrecognised.
        QTest::newRow("instance") << QByteArray() << QByteArray("1\t0\tIdentifier\t#\n1\t1\tSpace\t \n1\t2\tIdentifier\tx\n"
                                                              "1\tstate\t0\n");
        // Dialect=3 makes "# x" a single Comment token; the unknown 42 gives the same dump as
        // having no settings.
        QTest::newRow("mysql") << QByteArray("[SQL]\nDialect=3\n") << QByteArray("1\t0\tComment\t# x\n1\tstate\t0\n");
        QTest::newRow("no dialect") << QByteArray("[SQL]\nDialect=42\n")
                                    << QByteArray("1\t0\tIdentifier\t#\n1\t1\tSpace\t \n1\t2\tIdentifier\tx\n"
                                                  "1\tstate\t0\n");
    }
    void settingsSwitchTheDialect()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QByteArray, dump);
        // Every row scans the same "# x", so only the settings file changes the dump.
        const QString sql = write("a.sql", "# x\n");
        QStringList args{"tokens"};
        if (!settings.isEmpty())
            args << "--settings" << write("HlSQL.hgl", settings);
        const Run r = cli(args << sql);
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, dump);
    }

    void settingsApplyToTheNamedLanguage()
    {
        const QString txt = write("b.txt", "# x\n");
        // A .txt file read as SQL through --language still takes the [SQL] section, whatever the
        // settings file is called; --settings= is given in its joined form.
        const Run r = cli({"tokens", "--language", "SQL", "--settings=" + write("m.hgl", "[SQL]\nDialect=3\n"), txt});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, QByteArray("1\t0\tComment\t# x\n1\tstate\t0\n"));
    }

    void unreadableSettingsFail()
    {
        // A missing settings file gives exit code 1, no dump and its name on stderr; --settings
        // with no value exits with 2.
        const Run r = cli({"tokens", "--settings", dir.filePath("none.hgl"), write("c.sql", "x\n")});
        QCOMPARE(r.code, 1);
        QVERIFY(r.out.isEmpty());
        QVERIFY(r.err.contains("none.hgl"));
        QCOMPARE(cli({"tokens", "--settings"}).code, 2);
    }
};

QTEST_GUILESS_MAIN(TestTokensCli)
#include "tst_tokens_cli.moc"

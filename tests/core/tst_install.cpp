// Installing into a prefix: the programs, their data and the desktop's files
// land where the desktop looks for them, and its validators accept them.
#include "highlighters/DesktopMimeTypes.h"
#include "highlighters/HighlighterCatalogue.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Comes from the build definition and names the desktop, metainfo and icon files checked below.
const QString AppId = QStringLiteral(TARVEL_APP_ID);

// exitCode stays -1 unless the process ended normally, so a timeout or crash never reads as
// success.
struct TRun {
    int exitCode = -1;
    QString output;
};

// Merges stderr into stdout so the output holds everything the tool printed. It waits up to 120
// seconds and collects the output even when the wait fails.
TRun Run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    TRun run;
    if (process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    run.output = QString::fromUtf8(process.readAll());
    return run;
}

// Converts a QStringList for the std::string interfaces in DesktopMimeTypes.h.
std::vector<std::string> Strings(const QStringList &list)
{
    std::vector<std::string> out;
    for (const QString &s : list)
        out.push_back(s.toStdString());
    return out;
}

} // namespace

// initTestCase installs once into a temporary prefix, and each install-dependent test checks
// "installed" and shows the install log on failure. The mime-type and catalogue tests run on their
// own data and do not need the install.
class TestInstall : public QObject {
    Q_OBJECT

    QTemporaryDir prefix;
    // Holds the merged output of the install command, shown whenever a test finds the install
    // failed.
    QString installLog;
    bool installed = false;

    // Resolves a path relative to the install prefix.
    QString path(const QString &relative) const { return prefix.filePath(relative); }

private slots:
    // A failed install is recorded rather than failed here, so the tests that do not need it still
    // run.
    void initTestCase()
    {
        QVERIFY(prefix.isValid());
        const TRun run = Run(QStringLiteral(TARVEL_CMAKE_COMMAND),
                             {"--install", TARVEL_BUILD_DIR, "--prefix", prefix.path()});
        installLog = run.output;
        installed = run.exitCode == 0;
    }

    // Only extensions with a type that reaches text/plain are kept. application/x-foo gets there
    // in two steps, through application/xml. The text/x-python types are kept without any subclass
    // line. ".bak" maps to a non-text type, and ".iso2" matches no glob. The result puts
    // text/plain first, then the rest in sorted order.
    void textTypesOfClaimedExtensions()
    {
        const char *globs2 = "# generated\n"
                             "50:text/x-python:*.py\n"
                             "50:text/x-python3:*.py\n"
                             "50:application/sql:*.sql\n"
                             "50:application/x-cd-image:*.iso\n"
                             "50:application/x-trash:*.bak\n"
                             "50:application/x-foo:*.FOO:cs\n"
                             "50:text/plain:*.txt\n"
                             "50:text/plain:README*\n";
        const char *subclasses = "application/sql text/plain\n"
                                 "application/x-foo application/xml\n"
                                 "application/xml text/plain\n"
                                 "application/x-loop application/x-loop\n";
        const auto types = tarvel::TextMimeTypesFor(Strings({".py", ".sql", ".bak", ".txt", ".foo", ".iso2"}),
                                                    globs2, subclasses);
        QCOMPARE(types, Strings({"text/plain", "application/sql", "application/x-foo", "text/x-python",
                                 "text/x-python3"}));
        // No database: plain text alone.
        QCOMPARE(tarvel::TextMimeTypesFor(Strings({".py"}), "", ""), Strings({"text/plain"}));
    }

    // The result must be sorted and contain common extensions found in the catalogue.
    void catalogueExtensions()
    {
        const tarvel::THighlighterCatalogue catalogue;
        const auto extensions = tarvel::CatalogueExtensions(catalogue);
        for (const char *ext : {".cpp", ".txt", ".sql", ".xml", ".ini"})
            QVERIFY2(std::find(extensions.begin(), extensions.end(), ext) != extensions.end(), ext);
        // "*." (names without an extension) is no type.
        QVERIFY(std::find(extensions.begin(), extensions.end(), ".") == extensions.end());
        QVERIFY(std::is_sorted(extensions.begin(), extensions.end()));
    }

    void filesLandInThePrefix()
    {
        // Fails with the install log if initTestCase could not install.
        QVERIFY2(installed, qPrintable(installLog));
        const QStringList expected = {
            "bin/tarvel",
            "bin/tarvel-cli",
            "share/tarvel/HTMLTags.txt",
            "share/tarvel/help/index.html",
            "share/applications/" + AppId + ".desktop",
            "share/metainfo/" + AppId + ".metainfo.xml",
            "share/icons/hicolor/scalable/apps/" + AppId + ".svg",
            "share/icons/hicolor/48x48/apps/" + AppId + ".png",
            "share/icons/hicolor/256x256/apps/" + AppId + ".png",
            "share/man/man1/tarvel.1",
            "share/man/man1/tarvel-cli.1",
        };
        for (const QString &file : expected)
            QVERIFY2(QFile::exists(path(file)), qPrintable(file));
        // The installed manual is the built one, with its shortcut table.
        QFile manual(path("share/tarvel/help/index.html"));
        QVERIFY(manual.open(QIODevice::ReadOnly));
        // The absence of this marker shows the shortcut table was filled in at build time.
        QVERIFY(!manual.readAll().contains("<!-- keyboard shortcuts -->"));
        // The installed command line program runs from there.
        QCOMPARE(Run(path("bin/tarvel-cli"), {"--help"}).exitCode, 0);
    }

    // The line checks include their newlines, so each key must be a whole line of the entry.
    void desktopEntryClaimsTextTypes()
    {
        QVERIFY2(installed, qPrintable(installLog));
        QFile entry(path("share/applications/" + AppId + ".desktop"));
        QVERIFY(entry.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(entry.readAll());
        QVERIFY(text.contains("\nExec=tarvel %F\n"));
        QVERIFY(text.contains("\nGenericName=Text Editor\n"));
        QVERIFY(text.contains("\nStartupNotify=true\n"));
        QVERIFY(text.contains("\nMimeType=text/plain;"));
        // The C++ type is only claimed when the system mime database supplies it, so it is checked
        // only on hosts that have that file.
        if (QFile::exists("/usr/share/mime/globs2"))
            QVERIFY(text.contains(";text/x-c++src;"));
    }

    // The last argument is relative to the prefix and is made absolute in validatorsAccept.
    void validatorsAccept_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("desktop entry") << "desktop-file-validate"
                                       << QStringList{"share/applications/" + AppId + ".desktop"};
        QTest::newRow("AppStream metadata")
            << "appstreamcli" << QStringList{"validate", "--no-net", "share/metainfo/" + AppId + ".metainfo.xml"};
    }

    // Skips rather than fails when the validator is not installed on the host.
    void validatorsAccept()
    {
        QFETCH(QString, tool);
        QFETCH(QStringList, arguments);
        QVERIFY2(installed, qPrintable(installLog));
        const QString program = QStandardPaths::findExecutable(tool);
        if (program.isEmpty())
            QSKIP(qPrintable(tool + " is not installed (tools/setup.sh installs it); the file was not validated"));
        arguments.last() = path(arguments.last());
        const TRun run = Run(program, arguments);
        // A zero exit alone is not enough, because the output is also scanned for findings below.
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        // Hints and warnings come with exit code 0.
        for (const char *finding : {"hint:", "warning:", "error:"})
            QVERIFY2(!run.output.contains(finding, Qt::CaseInsensitive), qPrintable(run.output));
    }
};

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"

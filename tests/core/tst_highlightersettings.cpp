// The ".hgl" files of the highlighter instances: loaded when they exist,
// written all at once into a folder made when missing, keeping what else a
// file holds, and a failure naming the file.

#include "base/FileBytes.h"
#include "highlight/HighlighterBase.h"
#include "highlighters/HighlighterCatalogue.h"
#include "settings/HighlighterSettings.h"

#include "TestFiles.h"

#include <QtTest>

#include <sys/stat.h>

using namespace tarvel;

using namespace testfiles;

class TestHighlighterSettings : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void folderBesideTheStoreInUse()
    {
        const QByteArray saved = qgetenv("TARVEL_SETTINGS_DIR");
        qputenv("TARVEL_SETTINGS_DIR", "/home/u/.config/tarvel");
        QCOMPARE(HighlighterSettingsFolder(false, "/opt/tarvel"), std::string("/home/u/.config/tarvel/Highlighters"));
        QCOMPARE(HighlighterSettingsFolder(true, "/opt/tarvel"), std::string("/opt/tarvel/Highlighters"));
        QCOMPARE(HighlighterSettingsPath("/h", "HlCpp"), std::string("/h/HlCpp.hgl"));
        qputenv("TARVEL_SETTINGS_DIR", saved);
    }

    // Only the instances that have a file are touched; a section with only
    // "Style" changes only the style.
    void loadsTheFilesThatExist()
    {
        const QString folder = dir.filePath("load");
        QVERIFY(QDir().mkpath(folder));
        THighlighterCatalogue catalogue;
        TCustomHighlighter *pas = catalogue.FindInstance("HlPas");
        QVERIFY(pas && pas->AttributeCount() > 1);
        THighlighterAttributes *first = pas->AttributeAt(0);
        const TColor fg = first->Foreground(), bg = first->Background();
        writeRaw(folder + "/HlPas.hgl", "[General]\nFilter=Mine|*.mine\n[" + QByteArray::fromStdString(first->Name())
                                            + "]\nStyle=3\n");
        const std::string otherFilter = catalogue.FindInstance("HlCpp")->DefaultFilter();
        QCOMPARE(LoadHighlighterSettings(catalogue, folder.toStdString()), 1);
        QCOMPARE(pas->DefaultFilter(), std::string("Mine|*.mine"));
        QCOMPARE(first->Style(), TFontStyles(fsBold | fsItalic));
        QCOMPARE(first->Foreground(), fg);
        QCOMPARE(first->Background(), bg);
        QCOMPARE(catalogue.FindInstance("HlCpp")->DefaultFilter(), otherFilter);
    }

    // On a fresh install the folder does not exist: it is made, and a file
    // that was there keeps its other keys and sections.
    void writesEveryInstanceIntoANewFolder()
    {
        const QString folder = dir.filePath("cfg/tarvel/Highlighters");
        QVERIFY(QDir().mkpath(QFileInfo(folder).path()));
        THighlighterCatalogue catalogue;
        std::string error;
        QVERIFY2(WriteHighlighterSettings(catalogue, folder.toStdString(), true, error), error.c_str());
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(folder).constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0700));
        for (const THighlighterInstance &instance : catalogue.Instances())
            QVERIFY(QFile::exists(folder + "/" + QString::fromStdString(instance.Name) + ".hgl"));

        const QString cpp = folder + "/HlCpp.hgl";
        writeRaw(cpp, "; mine\n[Mine]\nKeep=1\n[General]\nFilter=old|*.old\nExtra=yes\n");
        catalogue.FindInstance("HlCpp")->SetDefaultFilter("C|*.c");
        QVERIFY(WriteHighlighterSettings(catalogue, folder.toStdString(), true, error));
        const std::string text = readAll(cpp);
        QVERIFY(text.rfind("; mine\n[Mine]\nKeep=1\n[General]\nFilter=C|*.c\nExtra=yes\nHelpFile=\n", 0) == 0);
    }

    // The first file that cannot be written stops the rest and is named.
    void aFailureNamesTheFileAndStops()
    {
        THighlighterCatalogue catalogue;
        const auto &instances = catalogue.Instances();
        QVERIFY(instances.size() >= 2);
        const QString folder = dir.filePath("fail");
        QVERIFY(QDir().mkpath(folder + "/" + QString::fromStdString(instances[0].Name) + ".hgl"));
        std::string error;
        QVERIFY(!WriteHighlighterSettings(catalogue, folder.toStdString(), false, error));
        QCOMPARE(error, "Unable to write to " + HighlighterSettingsPath(folder.toStdString(), instances[0].Name));
        QVERIFY(!QFile::exists(folder + "/" + QString::fromStdString(instances[1].Name) + ".hgl"));

        const QString blocker = dir.filePath("blocker");
        writeRaw(blocker, "x");
        QVERIFY(!WriteHighlighterSettings(catalogue, (blocker + "/Highlighters").toStdString(), true, error));
        QVERIFY2(QString::fromStdString(error).startsWith("Unable to write to " + blocker), error.c_str());
    }
};

QTEST_GUILESS_MAIN(TestHighlighterSettings)
#include "tst_highlightersettings.moc"

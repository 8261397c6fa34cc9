/*
 * Tests TIniFile: reading text while keeping its bytes, writing changes into that layout, parsing
 * integers, and saving to disk. Lookups of sections and keys ignore case and surrounding blanks.
 * Comments, BOM, line endings and header decoration survive a round trip through LoadFromString
 * and ToString. UpdateFile replaces the file while keeping its mode and leaving no temporary file
 * behind. It also refuses to overwrite a file that Load could not read in full.
 */
#include "base/FileBytes.h"
#include "highlight/Colour.h"
#include "settings/IniFile.h"

#include "TestFiles.h"

#include <QtTest>

#include <sys/stat.h>

using namespace tarvel;

using namespace testfiles;

class TestIniFile : public QObject {
    Q_OBJECT
private slots:
    // "K" finds the key "k" in the first section "[A]" even though "[a]" follows. ReadSections
    // lists the duplicate "[a]" only once. Text after ";" in a value is kept, and a key line
    // splits only at its first "=". The newline in "one\ntwo" is written as a space, and the new
    // section "[C]" is appended after a blank line.
    void layoutKept()
    {
        TIniFile ini;
        ini.LoadFromString("\xEF\xBB\xBF[A]\nk = v1 ; not a comment\nK2=x=y\n[a]\nk=second\n# note\n[B]\n");
        QCOMPARE(ini.ReadString("a", "K", "-"), std::string("v1 ; not a comment"));
        QCOMPARE(ini.ReadString("A", "k2", "-"), std::string("x=y"));
        QCOMPARE(ini.ReadString("B", "k", "-"), std::string("-"));
        QVERIFY(ini.SectionExists("b"));
        QCOMPARE(ini.ReadSections(), (std::vector<std::string>{"A", "B"}));
        ini.WriteString("B", "multi", "one\ntwo");
        ini.WriteString("C", "new", "1");
        ini.DeleteKey("A", "K2");
        QCOMPARE(ini.ToString(),
                 std::string("\xEF\xBB\xBF[A]\nk = v1 ; not a comment\n[a]\nk=second\n# note\n[B]\nmulti=one two\n"
                             "\n[C]\nnew=1\n"));
        // Erasing "a" also removes "[A]", so every section of that name goes, whatever its case.
        ini.EraseSection("a");
        QVERIFY(!ini.SectionExists("A"));
    }

    // "colors" matches "  [ Colors ]", and the header line keeps its indent, inner blanks and
    // trailing comment unchanged. The appended "Filter" line takes the file's CRLF ending.
    void sectionHeaderKeptByteForByte()
    {
        TIniFile ini;
        ini.LoadFromString("  [ Colors ]\t; the user's own\r\nText=1\r\n[General] # filter below\r\n");
        ini.WriteInteger("colors", "Text", 2);
        ini.WriteString("General", "Filter", "T|*.t");
        QCOMPARE(ini.ToString(), std::string("  [ Colors ]\t; the user's own\r\nText=2\r\n"
                                             "[General] # filter below\r\nFilter=T|*.t\r\n"));
    }

    // Hex wider than int wraps into the sign bit: "$FF000005" becomes a negative int. Its decimal
    // form, 4278190085, is refused. 4294967296 is 2^32, too wide even unsigned.
    void iniIntegers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("value");
        QTest::newRow("decimal") << "42" << true << 42;
        QTest::newRow("negative") << "-16777211" << true << -16777211;
        QTest::newRow("plus sign") << "+5" << true << 5;
        QTest::newRow("dollar hex") << "$FF000005" << true << int(clWindow);
        QTest::newRow("0x hex") << "0x1FFFFFFF" << true << int(clNone);
        QTest::newRow("negative hex") << "-$10" << true << -16;
        QTest::newRow("blank around") << "  7 " << true << 7;
        QTest::newRow("junk") << "12abc" << false << -1;
        QTest::newRow("empty") << "" << false << -1;
        QTest::newRow("prefix alone") << "0x" << false << -1;
        QTest::newRow("overflow") << "4294967296" << false << -1;
        QTest::newRow("decimal above int") << "4278190085" << false << -1;
    }
    // Every failing row expects -1, so a refused text leaves v as it was.
    void iniIntegers()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, value);
        int v = -1;
        QCOMPARE(TIniFile::ParseInteger(text.toStdString(), v), ok);
        QCOMPARE(v, value);
    }

    // A directory named "Tarvel.ini.tmp~" sits beside the file. The save must still succeed and
    // leave "Tarvel.ini" as the only file, with its 0600 mode.
    void updateReplacesAtomicallyKeepingMode()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Tarvel.ini");
        writeRaw(path, "[Editor]\nTabSize=8\n");
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0600), 0);
        // A fixed temporary name would collide with this, or with a second
        // program saving at the same moment.
        QVERIFY(QDir().mkdir(path + ".tmp~"));

        TIniFile ini;
        std::string error;
        QVERIFY(ini.Load(path.toStdString(), error));
        ini.WriteInteger("Editor", "TabSize", 4);
        QVERIFY2(ini.UpdateFile(error), error.c_str());
        QCOMPARE(readAll(path), std::string("[Editor]\nTabSize=4\n"));
        QCOMPARE(modeOf(path), mode_t(0600));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Tarvel.ini"});

        // A new file is created.
        TIniFile fresh;
        // Load fails on a missing file, yet the object stays usable, and UpdateFile creates the
        // file with only what was written.
        QVERIFY(!fresh.Load(dir.filePath("new.ini").toStdString(), error));
        fresh.WriteBool("View", "Toolbar", true);
        QVERIFY(fresh.UpdateFile(error));
        QCOMPARE(readAll(dir.filePath("new.ini")), std::string("[View]\nToolbar=1\n"));
    }

    // The header plus MaxIniFileSize semicolons is larger than the limit. Load fails with that
    // message and keeps none of the file's sections.
    void oversizedFileRefused()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("huge.hgl");
        const QByteArray big = "[General]\nFilter=T|*.t\n" + QByteArray(int(MaxIniFileSize), ';');
        writeRaw(path, big);
        TIniFile ini;
        std::string error;
        QVERIFY(!ini.Load(path.toStdString(), error));
        QCOMPARE(error, "Cannot read file \"" + path.toStdString() + "\". It is larger than 16 MiB.");
        QVERIFY(!ini.SectionExists("General"));
        // What could not be read is not overwritten with the little that was.
        ini.WriteString("General", "Filter", "X|*.x");
        // UpdateFile refuses to save after a failed load, and the unchanged size shows the file
        // was not touched.
        QVERIFY(!ini.UpdateFile(error));
        QVERIFY(error.find("could not be read") != std::string::npos);
        QCOMPARE(QFileInfo(path).size(), big.size());
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"

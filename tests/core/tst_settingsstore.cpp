// The settings store file: value encodings, the last-positions list, the
// recent files, the choice of paths and when the file is (not) written.

#include "base/FileBytes.h"
#include "search/SearchState.h"
#include "settings/IniFile.h"
#include "settings/LastPositions.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsPaths.h"
#include "settings/SettingsSections.h"

#include "TestFiles.h"

#include <QtTest>

#include <sys/stat.h>

using namespace tarvel;

using namespace testfiles;

namespace {

std::string item(const TIniFile &ini, int i)
{
    return ini.ReadString(LastPositionsSection, "Item" + std::to_string(i), "<none>");
}

} // namespace

// The temporary folder is shared by the tests that touch real files, and each of them uses its own
// name inside it, so their order does not matter.
class TestSettingsStore : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    // Decimal and 0x or 0X hex both read as integers, and hex above the int range wraps, so
    // 0xFF000008 gives int(0xFF000008u). "-16777211" is the same 32 bits as 0xFF000005 (4278190085
    // - 2^32). A bare "0x", words and numbers past the int range give the default 7. Strings lose
    // one outer pair of quotes only, so "\"\"x\"\"" reads as "\"x\"", and a lone quote stays as it
    // is.
    void stringsAndIntegersReadBack_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("integer"); // as ReadInteger gives it with default 7
        QTest::addColumn<QString>("string");
        QTest::newRow("decimal") << "42" << 42 << "42";
        QTest::newRow("negative colour") << "-16777211" << int(0xFF000005u) << "-16777211";
        QTest::newRow("hex") << "0xFF000008" << int(0xFF000008u) << "0xFF000008";
        QTest::newRow("hex capital X") << "0X1f" << 31 << "0X1f";
        QTest::newRow("bare 0x") << "0x" << 7 << "0x";
        QTest::newRow("text") << "twelve" << 7 << "twelve";
        QTest::newRow("too large") << "99999999999" << 7 << "99999999999";
        QTest::newRow("quoted blanks") << "\"  a b \"" << 7 << "  a b ";
        QTest::newRow("quoted quotes") << "\"\"x\"\"" << 7 << "\"x\"";
        QTest::newRow("one quote") << "\"" << 7 << "\"";
    }
    // Each row is loaded through the raw ini text, so this checks the parser's view of a stored
    // value and not only what the store itself would write.
    void stringsAndIntegersReadBack()
    {
        QFETCH(QString, stored);
        QFETCH(int, integer);
        QFETCH(QString, string);
        TSettingsFile store;
        store.Ini().LoadFromString("[S]\nk=" + stored.toStdString() + "\n");
        QCOMPARE(store.ReadInteger("S", "k", 7), integer);
        QCOMPARE(QString::fromStdString(store.ReadString("S", "k", "-")), string);
        QCOMPARE(store.ReadInteger("S", "missing", 7), 7);
        QCOMPARE(store.ReadString("S", "missing", "dflt"), std::string("dflt"));
    }

    // Whatever the store writes comes back the same: blanks at the ends,
    // quotes, colours as signed decimals, booleans and multi-line histories.
    void valuesRoundTrip()
    {
        // Empty strings, blanks at the ends, quotes and "=" or ";" inside a value all have to
        // survive a trip through the ini text.
        TSettingsFile store;
        const std::vector<std::string> strings = {"", " lead", "trail\t", "\"quoted\"", "a \"b\" c", "C:\\x;y=z"};
        for (std::size_t i = 0; i < strings.size(); ++i)
            store.WriteString("S", "s" + std::to_string(i), strings[i]);
        // A colour with the top byte set is written as a signed decimal, which the next checks
        // expect as "-16777211".
        store.WriteInteger("Colors", "TextBg", int(0xFF000005u));
        store.WriteInteger("Colors", "Aqua", 0x00FFFF00);
        store.WriteBool("B", "on", true);
        store.WriteBool("B", "off", false);
        // A history uses CRLF between its entries; the check below expects tabs in its place on
        // one ini line, with the leading blank of " third" kept.
        const std::string history = "first\r\nsecond one\r\n third";
        store.WriteHistory("SearchReplace", "SearchTextHistory", history);

        const std::string text = store.Ini().ToString();
        QVERIFY(text.find("TextBg=-16777211\n") != std::string::npos);
        QVERIFY(text.find("on=1\noff=0\n") != std::string::npos);
        QVERIFY(text.find("SearchTextHistory=first\tsecond one\t third\n") != std::string::npos);

        TSettingsFile back;
        back.Ini().LoadFromString(text);
        for (std::size_t i = 0; i < strings.size(); ++i)
            QCOMPARE(back.ReadString("S", "s" + std::to_string(i), "-"), strings[i]);
        QCOMPARE(back.ReadInteger("Colors", "TextBg", 0), int(0xFF000005u));
        QCOMPARE(back.ReadInteger("Colors", "Aqua", 0), 0x00FFFF00);
        QVERIFY(back.ReadBool("B", "on", false));
        QVERIFY(!back.ReadBool("B", "off", true));
        QCOMPARE(back.ReadHistory("SearchReplace", "SearchTextHistory"), history);
    }

    // Any integer other than zero reads as true, so 2 and -1 are both true. A word like "yes" is
    // not parsed, and the default comes back either way, as the two reads of "word" show.
    void booleansAreIntegers()
    {
        TSettingsFile store;
        store.Ini().LoadFromString("[B]\ntwo=2\nneg=-1\nzero=0\nword=yes\n");
        QVERIFY(store.ReadBool("B", "two", false));
        QVERIFY(store.ReadBool("B", "neg", false));
        QVERIFY(!store.ReadBool("B", "zero", true));
        QVERIFY(store.ReadBool("B", "word", true)); // unparsable: the default
        QVERIFY(!store.ReadBool("B", "word", false));
    }

    // The trailing blank in "needle " checks that search text keeps its blanks. Backwards is set
    // but reads back false, and WholeWords stays false, because read starts from a fresh
    // TSearchState.
    void searchStateRoundTrip()
    {
        TSearchState state;
        state.SearchText = "needle ";
        state.ReplaceText = "thread";
        state.SearchHistory = "needle \r\nhay";
        state.ReplaceHistory = "thread";
        state.CaseSensitive = true;
        state.RegularExpression = true;
        state.Backwards = true; // not stored
        TSettingsFile store;
        SaveSearchState(store, state);
        TSettingsFile back;
        back.Ini().LoadFromString(store.Ini().ToString());
        TSearchState read;
        LoadSearchState(back, read);
        QCOMPARE(read.SearchText, state.SearchText);
        QCOMPARE(read.ReplaceText, state.ReplaceText);
        QCOMPARE(read.SearchHistory, state.SearchHistory);
        QCOMPARE(read.ReplaceHistory, state.ReplaceHistory);
        QVERIFY(read.CaseSensitive && read.RegularExpression && !read.WholeWords && !read.Backwards);
    }

    // Keys are read in numeric order, not file order, and the empty MRUFile2 is skipped. The /k
    // under MRUFile11 is not returned.
    void recentFilesInOrder()
    {
        TSettingsFile store;
        store.Ini().LoadFromString("[MRUFiles]\nMRUFile3=/c\nMRUFile1=/a\nMRUFile2=\nMRUFile11=/k\n[Other]\nx=1\n");
        QCOMPARE(ReadRecentFiles(store), (std::vector<std::string>{"/a", "/c"}));
        std::vector<std::string> names;
        for (int i = 1; i <= 12; ++i)
            names.push_back("/f" + std::to_string(i));
        // An empty name in the second place checks that writing skips it and leaves no MRUFile2
        // key.
        names[1].clear();
        WriteRecentFiles(store, names);
        const std::vector<std::string> back = ReadRecentFiles(store);
        // Only the first ten of the twelve names are written, so "/f11" and "/f12" never reach the
        // file and MRUFile11 from the loaded text is gone.
        QCOMPARE(back.size(), std::size_t(9)); // ten written, the empty one skipped
        QCOMPARE(back.front(), std::string("/f1"));
        QCOMPARE(back.back(), std::string("/f10"));
        QVERIFY(!store.Ini().ValueExists("MRUFiles", "MRUFile11"));
        QVERIFY(!store.Ini().ValueExists("MRUFiles", "MRUFile2"));
        // The section keeps its place ahead of the others.
        QVERIFY(store.Ini().ToString().find("[MRUFiles]") < store.Ini().ToString().find("[Other]"));
    }

    // An entry is line,column,"$name". The name is everything after the first "$" minus its last
    // character. The numbers need two commas before the name, so "5\"$/a\",3" gives the name
    // "/a\"," but no numbers.
    void lastPositionEntries_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("fileName"); // "<none>" when there is no "$"
        QTest::addColumn<bool>("numbers");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::newRow("plain") << "12,3,\"$/home/u/a.txt\"" << "/home/u/a.txt" << true << 12 << 3;
        QTest::newRow("comma and dollar in name") << "1,2,\"$/x,y/$z\"" << "/x,y/$z" << true << 1 << 2;
        QTest::newRow("bad line") << "x,2,\"$/a\"" << "/a" << false << 0 << 0;
        QTest::newRow("one comma") << "5\"$/a\",3" << "/a\"," << false << 0 << 0;
        QTest::newRow("no dollar") << "1,2,\"/a\"" << "<none>" << true << 1 << 2;
    }
    void lastPositionEntries()
    {
        QFETCH(QString, entry);
        QFETCH(QString, fileName);
        QFETCH(bool, numbers);
        QFETCH(int, line);
        QFETCH(int, column);
        std::string name = "<none>";
        LastPositionFileName(entry.toStdString(), name);
        QCOMPARE(QString::fromStdString(name), fileName);
        int l = 0, c = 0;
        QCOMPARE(LastPositionLineColumn(entry.toStdString(), l, c), numbers);
        if (numbers)
            QCOMPARE((std::pair{l, c}), (std::pair{line, column}));
        // Blanks inside the name are written as they are, between the "$" and the closing quote.
        QCOMPARE(FormatLastPosition(7, 8, "/p q"), std::string("7,8,\"$/p q\""));
    }

    // Filling every slot uses line i + 2, so slot i holds "/fi" at line i + 2 and column 1. For
    // example "/f1" sits at 3,1.
    void lastPositionsKeepSlotsAndDropTheOldest()
    {
        TIniFile ini;
        for (int i = 0; i < MaxLastPositions; ++i)
            QVERIFY(StoreLastPosition(ini, "/f" + std::to_string(i), i + 2, 1));
        QCOMPARE(ini.ReadSection(LastPositionsSection).size(), std::size_t(MaxLastPositions));
        // A file already recorded keeps its slot and only changes its numbers.
        QVERIFY(StoreLastPosition(ini, "/f5", 40, 9));
        QCOMPARE(item(ini, 5), std::string("40,9,\"$/f5\""));
        // Storing the same numbers again is reported as no change, which lets callers skip marking
        // the file dirty.
        QVERIFY(!StoreLastPosition(ini, "/f5", 40, 9)); // nothing changed
        // The 65th drops Item0 and the rest move one down.
        QVERIFY(StoreLastPosition(ini, "/new", 3, 4));
        QCOMPARE(ini.ReadSection(LastPositionsSection).size(), std::size_t(MaxLastPositions));
        QCOMPARE(item(ini, 0), std::string("3,1,\"$/f1\""));
        QCOMPARE(item(ini, 4), std::string("40,9,\"$/f5\""));
        QCOMPARE(item(ini, MaxLastPositions - 1), std::string("3,4,\"$/new\""));
        // The list never grows past MaxLastPositions, so reading the slot at that index finds
        // nothing.
        QCOMPARE(item(ini, MaxLastPositions), std::string("<none>"));
        int line = 0, column = 0;
        QVERIFY(!FindLastPosition(ini, "/f0", line, column));
        QVERIFY(FindLastPosition(ini, "/new", line, column));
        QCOMPARE((std::pair{line, column}), (std::pair{3, 4}));
    }

    void lineOneColumnOneOnlyUpdates()
    {
        TIniFile ini;
        QVERIFY(!StoreLastPosition(ini, "/a", 1, 1));
        QVERIFY(!ini.SectionExists(LastPositionsSection));
        QVERIFY(StoreLastPosition(ini, "/a", 10, 2));
        QVERIFY(StoreLastPosition(ini, "/a", 1, 1));
        int line = 0, column = 0;
        QVERIFY(FindLastPosition(ini, "/a", line, column));
        QCOMPARE((std::pair{line, column}), (std::pair{1, 1}));
    }

    // Linux names differ by case: a.txt and A.txt are two files.
    void namesCompareExactly()
    {
        // Matching is by exact bytes, with no case folding, so "/D/a.txt" matches neither entry.
        TIniFile ini;
        QVERIFY(StoreLastPosition(ini, "/d/a.txt", 5, 1));
        QVERIFY(StoreLastPosition(ini, "/d/A.txt", 9, 2));
        int line = 0, column = 0;
        QVERIFY(FindLastPosition(ini, "/d/a.txt", line, column));
        QCOMPARE(line, 5);
        QVERIFY(FindLastPosition(ini, "/d/A.txt", line, column));
        QCOMPARE(line, 9);
        QVERIFY(!FindLastPosition(ini, "/D/a.txt", line, column));
    }

    // The first entry for a file decides, even when its numbers are broken.
    void brokenEntryRestoresNothing()
    {
        TIniFile ini;
        // Item0 has a bad line number and shadows the good Item1 for "/a". Item2 is missing, so
        // "/gap" in Item3 is never reached.
        ini.LoadFromString("[LastPositions]\nItem0=x,1,\"$/a\"\nItem1=4,4,\"$/a\"\nItem3=2,2,\"$/gap\"\n");
        int line = 0, column = 0;
        QVERIFY(!FindLastPosition(ini, "/a", line, column));
        QVERIFY(!FindLastPosition(ini, "/gap", line, column)); // entries end at the first gap
    }

    void paths()
    {
        // The last extension of the program's file name is replaced by ".ini", or ".ini" is added
        // when it has none. Dots in folder names are not taken as extensions, and a name with only
        // a leading dot gets ".ini" added.
        QCOMPARE(PortableSettingsPath("/opt/tarvel/tarvel"), std::string("/opt/tarvel/tarvel.ini"));
        QCOMPARE(PortableSettingsPath("/opt/t.v1/tarvel.bin"), std::string("/opt/t.v1/tarvel.ini"));
        QCOMPARE(PortableSettingsPath("/opt/.tarvel"), std::string("/opt/.tarvel.ini"));

        // TARVEL_SETTINGS_DIR is saved here so the test can clear it and put it back at the end.
        const QByteArray saved = qgetenv("TARVEL_SETTINGS_DIR");
        qunsetenv("TARVEL_SETTINGS_DIR");
        qputenv("XDG_CONFIG_HOME", "/cfg");
        QCOMPARE(UserSettingsPath(), std::string("/cfg/tarvel/tarvel.ini"));
        // A relative XDG_CONFIG_HOME is ignored and HOME/.config is used instead, the same as when
        // it is unset.
        qputenv("XDG_CONFIG_HOME", "relative/cfg");
        qputenv("HOME", "/home/u");
        QCOMPARE(UserSettingsPath(), std::string("/home/u/.config/tarvel/tarvel.ini"));
        qunsetenv("XDG_CONFIG_HOME");
        QCOMPARE(UserSettingsFolder(), std::string("/home/u/.config/tarvel"));
        // TARVEL_SETTINGS_DIR wins over both and holds the ini file directly, with no tarvel
        // subfolder.
        qputenv("TARVEL_SETTINGS_DIR", "/tmp/own");
        QCOMPARE(UserSettingsPath(), std::string("/tmp/own/tarvel.ini"));
        qputenv("TARVEL_SETTINGS_DIR", saved);
    }

    // A new per-user file is private, in a folder made for its owner only;
    // an unchanged store is not written again.
    void newFileIsPrivateAndWrittenOnlyWhenChanged()
    {
        // The path's folders do not exist yet, so the first Save has to create cfg and cfg/tarvel.
        const QString path = dir.filePath("cfg/tarvel/tarvel.ini");
        TSettingsFile store;
        std::string error;
        QCOMPARE(store.Load(path.toStdString(), error), TSettingsFileState::Missing);
        // A missing file counts as changed from the start, so the first Save writes it even if
        // nothing else changes.
        QVERIFY(store.Changed()); // a missing file is created at the first save
        store.WriteInteger("Main", "Width", 640);
        // With the last argument true, the folders that Save creates get mode 0700, and the file
        // gets the mode passed in.
        QVERIFY2(store.Save(error, 0600, true), error.c_str());
        QCOMPARE(modeOf(path), mode_t(0600));
        QCOMPARE(modeOf(dir.filePath("cfg/tarvel")), mode_t(0700));
        QCOMPARE(modeOf(dir.filePath("cfg")), mode_t(0700));
        QCOMPARE(readAll(path), std::string("[Main]\nWidth=640\n"));

        TSettingsFile again;
        QCOMPARE(again.Load(path.toStdString(), error), TSettingsFileState::Loaded);
        // The file is overwritten from outside after Load, so its content shows whether a later
        // Save really wrote.
        writeRaw(path, "replaced behind our back\n"); // shows whether Save writes
        again.WriteInteger("Main", "Width", 640);
        // Writing the value that is already loaded does not count as a change.
        QVERIFY(!again.Changed());
        QVERIFY(again.Save(error, 0600, true));
        QCOMPARE(readAll(path), std::string("replaced behind our back\n"));
        // A real change makes Save write the whole store again, and the outside edit is lost.
        again.WriteInteger("Main", "Width", 641);
        QVERIFY(again.Save(error, 0600, true));
        QCOMPARE(readAll(path), std::string("[Main]\nWidth=641\n"));
    }

    void damagedFilesKeptUntilAChange_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        // The explicit length keeps the bytes after the NUL, which is what makes the file count as
        // binary.
        QTest::newRow("binary") << QByteArray("[Main]\nWidth=1\0\x01\x02", 16) << "not a text file";
        // One byte over MaxSettingsFileSize is enough for the file to count as damaged.
        QTest::newRow("oversized") << QByteArray(int(MaxSettingsFileSize) + 1, 'x') << "larger than 4 MiB";
    }
    void damagedFilesKeptUntilAChange()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        const QString path = dir.filePath("damaged.ini");
        writeRaw(path, content);
        TSettingsFile store;
        std::string error;
        // A damaged file loads nothing, so every read gives its default, and the error names both
        // the path and the reason.
        QCOMPARE(store.Load(path.toStdString(), error), TSettingsFileState::Damaged);
        QVERIFY2(QString::fromStdString(error).contains(reason), error.c_str());
        QVERIFY(QString::fromStdString(error).contains(path));
        QCOMPARE(store.ReadInteger("Main", "Width", -5), -5);
        // The defaults as they would be written count as unchanged, and so
        // does a window the window manager moved.
        store.WriteInteger("Main", "Left", 10);
        store.WriteInteger("Editor", "Width", 100);
        // After MarkUnchanged("Main"), a later write to Main, such as a moved window's Left, does
        // not count as a change. Save then leaves the damaged file at its old size.
        store.MarkUnchanged("Main");
        store.WriteInteger("Main", "Left", 12);
        QVERIFY(!store.Changed());
        QVERIFY(store.Save(error, 0600, false));
        QCOMPARE(QFileInfo(path).size(), qint64(content.size()));
        // Changing the Editor value from 100 to 200 counts as a change. Save then replaces the
        // damaged file with the store's own content, and Main keeps its latest Left=12.
        store.WriteInteger("Editor", "Width", 200);
        QVERIFY(store.Save(error, 0600, false));
        QCOMPARE(readAll(path), std::string("[Main]\nLeft=12\n\n[Editor]\nWidth=200\n"));
    }

    void unwritableFolderReported()
    {
        const QString blocker = dir.filePath("plain-file");
        writeRaw(blocker, "x");
        TSettingsFile store;
        std::string error;
        // The path goes through a plain file, so no folder can be made there. Load's result is not
        // checked because only Save's failure matters here.
        store.Load((blocker + "/tarvel/tarvel.ini").toStdString(), error);
        store.WriteInteger("Main", "Width", 1);
        QVERIFY(!store.Save(error, 0600, true));
        // The error names the part of the path that blocked the save, and the blocking file itself
        // is left as it was.
        QVERIFY2(QString::fromStdString(error).contains(blocker), error.c_str());
        QCOMPARE(readAll(blocker), std::string("x"));
    }
};

// Runs without a GUI application. The moc include is needed because the Q_OBJECT class is declared
// in this .cpp file.
QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"

#include "EditorTestEnv.h"

#include "app/FileWatch.h"
#include "encoding/Encodings.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <cstdio>

namespace {

TFileWatch *WatchOf(const std::shared_ptr<TEditor> &doc)
{
    return doc->Form()->FileWatch;
}

// What another program does when it saves: a new file renamed over the old.
bool ReplaceByRename(const QString &name, const QByteArray &bytes)
{
    const QString temp = name + QStringLiteral(".new");
    return WriteAll(temp, bytes) && std::rename(temp.toLocal8Bit().constData(), name.toLocal8Bit().constData()) == 0;
}

bool AppendTo(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    return file.open(QIODevice::Append) && file.write(bytes) == bytes.size();
}

int CaretLine(TCodeEdit *edit)
{
    int line = 0, index = 0;
    edit->getCursorPosition(&line, &index);
    return line;
}

QByteArray Lines(int count)
{
    QByteArray text;
    for (int i = 1; i <= count; ++i)
        text += "line " + QByteArray::number(i) + "\n";
    return text;
}

// A document open on a file of its own, in a folder of its own.
struct TWatchedFile {
    TEditorTestEnv env;
    QTemporaryDir dir;
    QString file;
    std::shared_ptr<TEditor> doc;

    TWatchedFile(const char *name, const QByteArray &content) : file(dir.filePath(name))
    {
        WriteAll(file, content);
        doc = env.Open(file);
    }
    TFileWatch *Watch() const { return WatchOf(doc); }
};

} // namespace

class TestFileWatch : public QObject {
    Q_OBJECT
private slots:
    void unmodifiedDocumentReloads_data();
    void unmodifiedDocumentReloads();
    void reloadKeepsEncodingAndCaretLine();
    void modifiedDocumentAsks();
    void removedFileMarksModified();
    void ownSaveIsNoChange();
    void burstIsOneReload();
};

void TestFileWatch::unmodifiedDocumentReloads_data()
{
    QTest::addColumn<bool>("rename");
    QTest::newRow("appended") << false;
    QTest::newRow("replaced by rename") << true;
}

void TestFileWatch::unmodifiedDocumentReloads()
{
    QFETCH(bool, rename);
    TWatchedFile w("log.txt", "first\n");
    auto &env = w.env;
    auto &doc = w.doc;
    const QString &file = w.file;
    TFileWatch *watch = WatchOf(doc);

    QVERIFY(rename ? ReplaceByRename(file, "first\nsecond\n") : AppendTo(file, "second\n"));
    // The desktop's notification arrives through the event loop.
    QTRY_VERIFY(watch->Pending());
    watch->Check();
    QCOMPARE(doc->CodeEditor()->Bytes(), QByteArray("first\nsecond\n"));
    QVERIFY(!doc->IsModified());
    QCOMPARE(doc->Notice(), QString("Reloaded: the file changed on disk."));
    QCOMPARE(env.services.messages.size(), size_t(0));

    // A replaced file is watched again: the next change is seen too.
    QVERIFY(AppendTo(file, "third\n"));
    QTRY_VERIFY(watch->Pending());
    watch->Check();
    QCOMPARE(doc->CodeEditor()->Bytes(), QByteArray("first\nsecond\nthird\n"));

    // The note goes with the next edit.
    doc->CodeEditor()->insert("x");
    QVERIFY(doc->Notice().isEmpty());
}

void TestFileWatch::reloadKeepsEncodingAndCaretLine()
{
    // KOI8-R is never detected: the user chooses it after opening.
    TWatchedFile w("koi.txt", Lines(20));
    auto &doc = w.doc;
    const QString &file = w.file;
    doc->SetEncoding(tarvel::cpKoi8R);
    doc->CodeEditor()->GoToLine(12);

    // "мир" in KOI8-R, on a new first line.
    QVERIFY(ReplaceByRename(file, QByteArray("\xCD\xC9\xD2\n") + Lines(20)));
    WatchOf(doc)->Check();
    QCOMPARE(doc->Encoding(), tarvel::cpKoi8R);
    QCOMPARE(doc->CodeEditor()->LineBytes(0), QByteArray("мир"));
    QCOMPARE(CaretLine(doc->CodeEditor()), 11);

    // A file cut shorter than the caret line puts the caret on its last line.
    QVERIFY(ReplaceByRename(file, Lines(3)));
    WatchOf(doc)->Check();
    QCOMPARE(CaretLine(doc->CodeEditor()), 3);
}

void TestFileWatch::modifiedDocumentAsks()
{
    TWatchedFile w("m.txt", "disk 1");
    auto &env = w.env;
    auto &doc = w.doc;
    const QString &file = w.file;
    doc->CodeEditor()->insert("mine ");

    // Keep my version: the text stays, still modified, and the same change
    // is not asked about again.
    QVERIFY(ReplaceByRename(file, "disk 22"));
    env.services.choices = {1};
    WatchOf(doc)->Check();
    QCOMPARE(env.services.LastMessage(),
             QString("File 'm.txt' has been changed by another program, and you have changed it here."));
    QCOMPARE(env.services.choiceButtons.back(),
             QStringList({"Reload and lose your changes", "Keep my version"}));
    QCOMPARE(env.services.choiceDefaults.back(), 1);
    QCOMPARE(doc->CodeEditor()->Bytes(), QByteArray("mine disk 1"));
    QVERIFY(doc->IsModified());
    WatchOf(doc)->Check();
    QCOMPARE(env.services.messages.size(), size_t(1));

    // Reload and lose your changes.
    QVERIFY(ReplaceByRename(file, "disk 333"));
    env.services.choices = {0};
    WatchOf(doc)->Check();
    QCOMPARE(doc->CodeEditor()->Bytes(), QByteArray("disk 333"));
    QVERIFY(!doc->IsModified());
    QCOMPARE(env.services.unexpected, 0);
}

void TestFileWatch::removedFileMarksModified()
{
    TWatchedFile w("gone.txt", "keep me");
    auto &env = w.env;
    auto &doc = w.doc;
    const QString &file = w.file;

    QVERIFY(QFile::remove(file));
    QTRY_VERIFY(WatchOf(doc)->Pending());
    WatchOf(doc)->Check();
    QVERIFY(doc->IsModified());
    QCOMPARE(env.TabText(0), QString("gone.txt*"));
    QCOMPARE(doc->Notice(), QString("The file is gone: save to keep the text."));

    // Closing asks first, and Yes writes the text back.
    env.services.answers = {QMessageBox::Cancel};
    doc->Close();
    env.Settle();
    QVERIFY(doc->HasView());
    QCOMPARE(env.services.LastMessage(), QString("File 'gone.txt' has been modified.\r\nDo you wish to save it?"));

    // Back again while untouched here: read without a question.
    WriteAll(file, "keep me, back");
    WatchOf(doc)->Check();
    QCOMPARE(doc->CodeEditor()->Bytes(), QByteArray("keep me, back"));
    QVERIFY(!doc->IsModified());

    // Gone again, then edited here: its return is a question.
    QVERIFY(QFile::remove(file));
    WatchOf(doc)->Check();
    doc->CodeEditor()->insert("edit ");
    WriteAll(file, "other");
    env.services.choices = {1};
    WatchOf(doc)->Check();
    QCOMPARE(env.services.choiceButtons.size(), size_t(1));
    QCOMPARE(doc->CodeEditor()->Bytes(), QByteArray("edit keep me, back"));
    QCOMPARE(env.services.unexpected, 0);
}

void TestFileWatch::ownSaveIsNoChange()
{
    TWatchedFile w("own.txt", "a");
    auto &env = w.env;
    auto &doc = w.doc;
    QSignalSpy changed(WatchOf(doc), &TFileWatch::Changed);
    doc->CodeEditor()->insert("b");
    QVERIFY(doc->DoSave());
    // Whatever the desktop reports about our own rename, there is nothing to do.
    QCoreApplication::processEvents();
    WatchOf(doc)->Check();
    QCOMPARE(changed.count(), 0);
    QVERIFY(!doc->IsModified());
    QVERIFY(doc->Notice().isEmpty());

    // Save As moves the watch to the new name.
    const QString other = w.dir.filePath("other.txt");
    env.services.saveNames = {other};
    QVERIFY(doc->DoSaveAs());
    QCOMPARE(WatchOf(doc)->FileName(), other);
    QVERIFY(AppendTo(other, "c"));
    WatchOf(doc)->Check();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(doc->CodeEditor()->Bytes(), QByteArray("bac"));
}

void TestFileWatch::burstIsOneReload()
{
    TWatchedFile w("burst.log", "");
    auto &doc = w.doc;
    const QString &file = w.file;
    TFileWatch *watch = WatchOf(doc);
    QSignalSpy changed(watch, &TFileWatch::Changed);
    for (int i = 0; i < 5; ++i) {
        QVERIFY(AppendTo(file, Lines(1)));
        QCoreApplication::processEvents();
    }
    QTRY_VERIFY(watch->Pending());
    watch->Check();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(doc->CodeEditor()->LineCount(), 5);
    QVERIFY(!watch->Pending());
}

QTEST_MAIN(TestFileWatch)
#include "tst_file_watch.moc"

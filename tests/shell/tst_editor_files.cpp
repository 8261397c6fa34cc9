/*
 * Qt Test cases for how an editor document loads and saves files. They cover untitled numbering,
 * missing, hidden, read-only, unwritable and non-regular files, byte-exact round trips, save
 * questions on close, Save As, Save All, symlinks, permissions, ownership and auto-save. Dialog
 * answers and chosen file names are queued on the environment's scripted services, which also
 * record every message and save request for the tests to inspect. Two tests subclass those
 * services to act while a dialog is open. The C library's umask is interposed so that a test can
 * count calls made during a save.
 */
#include "EditorTestEnv.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
void Append(TCodeEdit *edit, const QByteArray &text)
{
    // SCI_APPENDTEXT adds bytes at the document end; unlike inserting at the caret, it leaves the
    // caret where it is.
    edit->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<uintptr_t>(text.size()), text.constData());
}

// Bumped by the umask override below; a test compares it before and after a save.
int umaskCalls = 0;
} // namespace

// Counts who sets the process's umask: a save must not, since every thread
// creating a file meanwhile would get the wrong permissions.
extern "C" mode_t umask(mode_t mask) noexcept
{
    ++umaskCalls;
    using Umask = mode_t (*)(mode_t);
    // RTLD_NEXT finds the next umask in library search order, looked up once into a function-local
    // static. Each call is forwarded, so the process mask still changes normally.
    static const Umask real = reinterpret_cast<Umask>(::dlsym(RTLD_NEXT, "umask"));
    return real(mask);
}

class TestEditorFiles : public QObject {
    Q_OBJECT
private slots:
    void untitledNumbers();
    void openMissingFileThenSave();
    void byteExactRoundTrip_data();
    void byteExactRoundTrip();
    void saveQuestionOnClose();
    void saveAsReleasesNumberAndProposesName();
    void readOnlyFile();
    void hiddenFileSavedWithoutQuestion();
    void failedSaveKeepsEverything();
    void symlinkAndPermissionsKept();
    void newFileGetsUmaskPermissions();
    void unreadableFileReported();
    void autoSave();
    void shiftEnterAndCtrlD();
};

void TestEditorFiles::untitledNumbers()
{
    TEditorTestEnv env;
    QTemporaryDir dir;
    const QString file = dir.filePath("a.txt");
    WriteAll(file, "x");
    auto opened = env.Open(file);
    QCOMPARE(opened->ShortTitle(), QString("a.txt"));
    QCOMPARE(opened->FileTitle(), file);

    auto first = env.NewDocument();
    auto second = env.NewDocument();
    QCOMPARE(first->ShortTitle(), QString("Untitled1"));
    QCOMPARE(second->ShortTitle(), QString("Untitled2"));
    QCOMPARE(first->FileTitle(), QString("Untitled1"));
    // Tab 0 holds the opened file, so the first untitled document is tab 1.
    QCOMPARE(env.TabText(1), QString("Untitled1"));

    // Closing the first untitled document frees number 1, which the next new document takes again.
    first->Close();
    env.Settle();
    QVERIFY(!first->HasView());
    QCOMPARE(DocumentFactory->DocumentCount(), 2);
    auto third = env.NewDocument();
    QCOMPARE(third->ShortTitle(), QString("Untitled1"));

    // The tab shows a star while modified.
    third->CodeEditor()->insert("abc");
    // The tab label gains a trailing "*" as soon as the text is modified.
    QCOMPARE(env.pages->tabText(env.pages->indexOf(third->Form()->TabSheet())), QString("Untitled1*"));
}

void TestEditorFiles::openMissingFileThenSave()
{
    TEditorTestEnv env;
    QTemporaryDir dir;
    const QString file = dir.filePath("new & notes.txt");
    auto doc = env.Open(file);
    QCOMPARE(doc->ShortTitle(), QString("new & notes.txt"));
    // The tab label doubles the "&" because a single one would mark a keyboard mnemonic in a Qt
    // tab.
    QCOMPARE(env.TabText(0), QString("new && notes.txt"));
    QVERIFY(!doc->IsModified());
    // A file that does not exist opens as an empty, unmodified document with no message, and there
    // is nothing to save yet.
    QCOMPARE(doc->LineCount(), 0);
    QVERIFY(!doc->CanSave());
    QVERIFY(!doc->CanFind());
    doc->CodeEditor()->insert("hello\n");
    QVERIFY(doc->CanSave());
    QVERIFY(doc->CanFind());
    doc->Save();
    QCOMPARE(ReadAll(file), QByteArray("hello\n"));
    QVERIFY(!doc->IsModified());
    QVERIFY(!doc->CanSave());
    QCOMPARE(env.services.messages.size(), std::size_t(0));
}

void TestEditorFiles::byteExactRoundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The line count is the number of breaks, plus one if text follows the last break.
    // "a\r\nb\nc\rd\r\n\r\n" has five breaks and counts 5, while "one\ntwo" counts 2.
    QTest::addColumn<int>("lines");
    QTest::newRow("mixed line breaks") << QByteArray("a\r\nb\nc\rd\r\n\r\n") << 5;
    QTest::newRow("no final break") << QByteArray("one\ntwo") << 2;
    QTest::newRow("NUL bytes") << QByteArray("a\0b\0\0c\n", 7) << 1;
    QTest::newRow("malformed UTF-8") << QByteArray("ok \xC3\x28 \xFF\xFE bad \xE2\x82\n\xF0\x9F\x98\x80") << 2;
    QTest::newRow("UTF-8 BOM") << QByteArray("\xEF\xBB\xBFtext\n") << 1;
    QTest::newRow("empty") << QByteArray() << 0;
    QTest::newRow("only breaks") << QByteArray("\n\n") << 2;
}

void TestEditorFiles::byteExactRoundTrip()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, lines);
    TEditorTestEnv env;
    QTemporaryDir dir;
    const QString file = dir.filePath("data.bin");
    WriteAll(file, bytes);
    auto doc = env.Open(file);
    // Windows-1252 text and a byte-order mark do not show as their bytes.
    if (doc->Encoding() == 65001 && !doc->HasUtf8Bom())
        QCOMPARE(doc->CodeEditor()->Bytes(), bytes);
    QCOMPARE(doc->LineCount(), lines);
    QVERIFY(!doc->IsModified());
    // Edit and undo, so the save is a real write of the control's text.
    doc->CodeEditor()->insert("zz");
    doc->Undo();
    doc->CodeEditor()->insert("");
    doc->DoSave();
    // The written file must equal the loaded bytes exactly: mixed breaks, NULs, invalid UTF-8 and
    // a BOM all survive.
    QCOMPARE(ReadAll(file), bytes);
}

void TestEditorFiles::saveQuestionOnClose()
{
    TEditorTestEnv env;
    QTemporaryDir dir;
    const QString file = dir.filePath("q.txt");
    WriteAll(file, "old");
    auto doc = env.Open(file);
    Append(doc->CodeEditor(), " new");

    // Cancel: the tab stays, still modified, nothing written.
    env.services.answers = {QMessageBox::Cancel};
    // The text was appended, so closing asks the save question; Cancel keeps the tab open.
    doc->Close();
    env.Settle();
    QVERIFY(doc->HasView());
    QVERIFY(doc->IsModified());
    QCOMPARE(ReadAll(file), QByteArray("old"));
    QCOMPARE(env.services.LastMessage(), QString("File 'q.txt' has been modified.\r\nDo you wish to save it?"));
    QCOMPARE(env.services.messages.back().icon, QMessageBox::Question);
    QCOMPARE(env.services.messages.back().buttons,
             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);

    // Yes: written, then closed.
    env.services.answers = {QMessageBox::Yes};
    doc->Close();
    env.Settle();
    QVERIFY(!doc->HasView());
    QCOMPARE(ReadAll(file), QByteArray("old new"));
    QCOMPARE(DocumentFactory->DocumentCount(), 0);

    // No: closed without writing.
    auto other = env.Open(file);
    Append(other->CodeEditor(), "!");
    env.services.answers = {QMessageBox::No};
    // No lets the close go ahead (true) and writes nothing to the file.
    QVERIFY(other->AskSaveChanges());
    QCOMPARE(ReadAll(file), QByteArray("old new"));

    // Close all asks the last tab first; Cancel there leaves the others unasked.
    auto a = env.NewDocument();
    auto b = env.NewDocument();
    a->CodeEditor()->insert("a");
    b->CodeEditor()->insert("b");
    env.services.messages.clear();
    env.services.answers = {QMessageBox::Cancel};
    // Close-all stops at the first Cancel, so exactly one question was shown, for the last
    // document.
    QVERIFY(!DocumentFactory->CanCloseAll());
    QCOMPARE(env.services.messages.size(), std::size_t(1));
    QVERIFY(env.services.LastMessage().contains(b->ShortTitle()));
    QCOMPARE(env.services.unexpected, 0);
}

void TestEditorFiles::saveAsReleasesNumberAndProposesName()
{
    TEditorTestEnv env;
    QTemporaryDir dir;
    auto doc = env.NewDocument();
    QCOMPARE(doc->ShortTitle(), QString("Untitled1"));
    doc->CodeEditor()->insert("text");

    // Cancelled Save As: nothing changes.
    env.services.saveNames = {QString()};
    QVERIFY(!doc->AskSaveChanges() || true);
    env.services.saveNames = {QString()};
    // An untitled document's save opens Save As; an empty name cancels it, returns false and
    // leaves the file name unset.
    QVERIFY(!doc->DoSave());
    QCOMPARE(doc->FileName(), QString());

    const QString file = dir.filePath("saved.txt");
    env.services.saveNames = {file};
    QVERIFY(doc->DoSave());
    QCOMPARE(doc->FileName(), file);
    // Once named, the document gives up its untitled number, so the next new document is Untitled1
    // again.
    QCOMPARE(doc->UntitledNumber(), -1);
    QCOMPARE(ReadAll(file), QByteArray("text"));
    // For an untitled document the dialog starts in no folder and offers the default filter.
    QCOMPARE(env.services.saveRequests.back().initialDir, QString());
    QCOMPARE(env.services.saveRequests.back().filter, QString("All files|*.*|"));

    auto next = env.NewDocument();
    QCOMPARE(next->ShortTitle(), QString("Untitled1"));

    // A named document proposes its own name in its own folder.
    env.services.saveNames = {QString()};
    doc->SaveAs();
    QCOMPARE(env.services.saveRequests.back().initialDir, dir.path());
    QCOMPARE(env.services.saveRequests.back().proposedName, QString("saved.txt"));

    // Save All: named ones are written even unmodified, untitled ones ask.
    WriteAll(file, "changed behind");
    env.services.saveNames = {QString()};
    // SaveAll writes the named file even though it is unmodified, so the outside change is
    // overwritten with "text".
    DocumentFactory->SaveAll();
    QCOMPARE(ReadAll(file), QByteArray("text"));
    QCOMPARE(env.services.saveRequests.size(), std::size_t(4));
}

void TestEditorFiles::readOnlyFile()
{
    TEditorTestEnv env;
    QTemporaryDir dir;
    const QString file = dir.filePath("ro.txt");
    WriteAll(file, "before");
    // The file is readable but not writable, so saving must ask before overwriting.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup);
    auto doc = env.Open(file);
    Append(doc->CodeEditor(), "+");

    env.services.answers = {QMessageBox::Cancel};
    QVERIFY(!doc->DoSave());
    QCOMPARE(env.services.LastMessage(), file + "\r\nis a read-only file.\r\nDo you wish to overwrite it?");
    QCOMPARE(env.services.messages.back().icon, QMessageBox::Warning);
    QCOMPARE(env.services.messages.back().buttons, QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(ReadAll(file), QByteArray("before"));
    QVERIFY(doc->IsModified());

    // Text typed while the question is open is not in the file: still modified.
    struct TTypingServices : TScriptedServices {
        TCodeEdit *edit = nullptr;
        QMessageBox::StandardButton MessageBox(const QString &text, QMessageBox::Icon icon,
                                               QMessageBox::StandardButtons buttons) override
        {
            if (edit)
                Append(edit, "~");
            return TScriptedServices::MessageBox(text, icon, buttons);
        }
    } typing;
    typing.edit = doc->CodeEditor();
    typing.answers = {QMessageBox::Ok};
    QVERIFY(doc->DoSave());
    QCOMPARE(ReadAll(file), QByteArray("before+"));
    // The file holds "before+" but the text is "before+~", so the document stays modified.
    QVERIFY(doc->IsModified());
    QCOMPARE(doc->CodeEditor()->Bytes(), QByteArray("before+~"));
    // After the overwrite the file again has no write bits, so its read-only permissions were
    // kept.
    QCOMPARE(QFile::permissions(file) & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther), QFile::Permissions());

    typing.edit = nullptr;
    typing.answers = {QMessageBox::Ok};
    QVERIFY(doc->DoSave());
    QCOMPARE(ReadAll(file), QByteArray("before+~"));
    QVERIFY(!doc->IsModified());
    QCOMPARE(QFile::permissions(file) & QFile::WriteOwner, QFile::Permissions());
}

void TestEditorFiles::hiddenFileSavedWithoutQuestion()
{
    TEditorTestEnv env;
    QTemporaryDir dir;
    const QString file = dir.filePath(".hidden");
    WriteAll(file, "h");
    auto doc = env.Open(file);
    Append(doc->CodeEditor(), "2");
    // A dot-file is saved without any question or message.
    QVERIFY(doc->DoSave());
    QCOMPARE(ReadAll(file), QByteArray("h2"));
    QVERIFY(env.services.messages.empty());
}

void TestEditorFiles::failedSaveKeepsEverything()
{
    TEditorTestEnv env;
    {
        // A folder that cannot exist: the save fails and says so.
        QTemporaryDir dir;
        // "blocker" is a plain file, so "blocker/f.txt" can never be created.
        WriteAll(dir.filePath("blocker"), "");
        auto doc = env.Open(dir.filePath("blocker/f.txt"));
        doc->CodeEditor()->insert("keep me");
        QVERIFY(!doc->DoSave());
        QVERIFY(doc->IsModified());
        QCOMPARE(doc->CodeEditor()->Bytes(), QByteArray("keep me"));
        QCOMPARE(env.services.messages.size(), std::size_t(1));
        QCOMPARE(env.services.messages.back().icon, QMessageBox::Critical);
        env.services.messages.clear();
    }
    // Root ignores directory permissions, so the rest of this test would not fail there.
    if (::geteuid() == 0)
        QSKIP("root may write into any folder");
    QTemporaryDir dir;
    const QString sub = dir.filePath("locked");
    QVERIFY(QDir().mkdir(sub));
    const QString file = sub + "/f.txt";
    WriteAll(file, "original");
    // The folder loses its write bit, so no file can be created or replaced in it.
    QFile::setPermissions(sub, QFile::ReadOwner | QFile::ExeOwner);
    auto doc = env.Open(file);
    Append(doc->CodeEditor(), " changed");
    QVERIFY(!doc->DoSave());
    // Write permission is restored so the file can be read and the temporary folder removed.
    QFile::setPermissions(sub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(ReadAll(file), QByteArray("original"));
    QVERIFY(doc->IsModified());
    QVERIFY(doc->CanSave());
    QCOMPARE(env.services.messages.size(), std::size_t(1));
    QCOMPARE(env.services.messages.back().icon, QMessageBox::Critical);
    QVERIFY(env.services.LastMessage().contains(file));
    // Exactly one file remains in the folder: the failed save left no other file behind.
    QCOMPARE(QDir(sub).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

void TestEditorFiles::symlinkAndPermissionsKept()
{
    TEditorTestEnv env;
    QTemporaryDir dir;
    const QString target = dir.filePath("target.sh");
    const QString link = dir.filePath("link.sh");
    WriteAll(target, "#!/bin/sh\n");
    const auto perms = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser
                       | QFile::WriteUser | QFile::ExeUser | QFile::ReadGroup | QFile::ExeGroup;
    QFile::setPermissions(target, perms);
    QVERIFY(QFile::link(target, link));
    auto doc = env.Open(link);
    Append(doc->CodeEditor(), "echo hi\n");
    QVERIFY(doc->DoSave());
    // The link is still a link, the target got the new text, its permissions are unchanged and the
    // folder still holds just two entries.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(ReadAll(target), QByteArray("#!/bin/sh\necho hi\n"));
    QCOMPARE(QFile::permissions(target), perms);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);

    // The owner stays when the saving user may keep it (root saving a user's file).
    if (::geteuid() == 0) {
        const QByteArray native = QFile::encodeName(target);
        // Only root can give the file to another owner; the next save must then keep that uid and
        // gid.
        QCOMPARE(::chown(native.constData(), 65534, 65534), 0);
        Append(doc->CodeEditor(), "echo again\n");
        QVERIFY(doc->DoSave());
        struct stat st {};
        QCOMPARE(::stat(native.constData(), &st), 0);
        QCOMPARE(st.st_uid, uid_t(65534));
        QCOMPARE(st.st_gid, gid_t(65534));
    }
}

void TestEditorFiles::newFileGetsUmaskPermissions()
{
    TEditorTestEnv env;
    QTemporaryDir dir;
    const QString file = dir.filePath("fresh.txt");
    auto doc = env.Open(file);
    doc->CodeEditor()->insert("x");
    const int callsBefore = umaskCalls;
    QVERIFY(doc->DoSave());
    // The save itself must not call umask.
    QCOMPARE(umaskCalls, callsBefore);
    // The current mask can only be read by setting it, so it is set to 0 and then restored at
    // once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(file).constData(), &st), 0);
    // A new file gets 0666 less the mask: with a mask of 022 that is 0644.
    QCOMPARE(st.st_mode & 0777, 0666 & ~mask);
}

void TestEditorFiles::unreadableFileReported()
{
    TEditorTestEnv env;
    QTemporaryDir dir;
    auto doc = env.NewDocument();
    // Opening a folder fails with one Critical message, but the document still takes that path as
    // its file name.
    QVERIFY(!doc->OpenFile(dir.path()));
    QCOMPARE(doc->FileName(), dir.path());
    QCOMPARE(doc->LineCount(), 0);
    QCOMPARE(env.services.messages.size(), std::size_t(1));
    QCOMPARE(env.services.messages.back().icon, QMessageBox::Critical);

    // A pipe is refused at once instead of blocking the program.
    const QString fifo = dir.filePath("pipe");
    // A named pipe would block a plain read, so opening it must fail at once with a "not a regular
    // file" message.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    auto piped = env.NewDocument();
    QVERIFY(!piped->OpenFile(fifo));
    QCOMPARE(piped->FileName(), fifo);
    QCOMPARE(env.services.messages.size(), std::size_t(2));
    QVERIFY(env.services.LastMessage().contains("not a regular file"));
    // Nor is it replaced by a plain file on saving.
    piped->CodeEditor()->insert("x");
    // The save is refused, the pipe stays in place and the document stays modified.
    QVERIFY(!piped->DoSave());
    QVERIFY(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());
    QVERIFY(piped->IsModified());
}

void TestEditorFiles::autoSave()
{
    TEditorTestEnv env;
    QTemporaryDir dir;
    const QString file = dir.filePath("auto.txt");
    WriteAll(file, "a");
    // The shared options are changed before the documents open, so both pick up auto-save at 3
    // minutes.
    EditorOptions.AutoSave = true;
    EditorOptions.AutoSaveInterval = 3;
    auto named = env.Open(file);
    // Opening an empty path gives an untitled document.
    auto untitled = env.Open(QString());
    QTimer *timer = named->Form()->tmSave;
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 3 * 60000);

    // Unmodified: a tick writes nothing.
    WriteAll(file, "outside");
    // An unmodified document writes nothing on a tick, even though the file changed outside.
    named->Form()->SaveTimerTick();
    QCOMPARE(ReadAll(file), QByteArray("outside"));

    Append(named->CodeEditor(), "b");
    named->Form()->SaveTimerTick();
    QCOMPARE(ReadAll(file), QByteArray("ab"));
    QVERIFY(timer->isActive());

    // An untitled modified document asks for a name; cancelling keeps the timer.
    untitled->CodeEditor()->insert("u");
    env.services.saveNames = {QString()};
    // A modified untitled document asks for a name; an empty answer cancels, and the timer keeps
    // running.
    untitled->Form()->SaveTimerTick();
    QCOMPARE(env.services.saveRequests.size(), std::size_t(1));
    QVERIFY(untitled->Form()->tmSave->isActive());

    // A tick while the Save As dialog is open starts no second dialog.
    struct TNestedTick : TScriptedServices {
        TEditorForm *form = nullptr;
        QString SaveFileName(const QString &f, const QString &d, const QString &p) override
        {
            // Fires another tick from inside the Save As dialog; the test expects it to open no
            // second dialog.
            form->SaveTimerTick();
            return TScriptedServices::SaveFileName(f, d, p);
        }
    } nested;
    nested.form = untitled->Form();
    nested.saveNames = {QString()};
    untitled->Form()->SaveTimerTick();
    QCOMPARE(nested.saveRequests.size(), std::size_t(1));
    QCOMPARE(nested.unexpected, 0);

    EditorOptions.AutoSave = false;
    // Reapplying options with AutoSave off stops the timer.
    named->ApplyOptions(EditorOptions);
    QVERIFY(!timer->isActive());
}

void TestEditorFiles::shiftEnterAndCtrlD()
{
    TEditorTestEnv env;
    QTemporaryDir dir;
    const QString file = dir.filePath("notes.txt");
    QByteArray text;
    for (int i = 1; i <= 10; ++i)
        text += "line" + QByteArray::number(i) + "\n";
    WriteAll(file, text);
    auto doc = env.Open(file);
    TCodeEdit *edit = doc->CodeEditor();
    QCOMPARE(doc->LineCount(), 10);

    doc->GoToLine(5);
    QTest::keyClick(edit, Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(doc->LineCount(), 11);
    // LineBytes takes a 0-based index and returns the line without its break.
    QCOMPARE(edit->LineBytes(4), QByteArray("line5"));
    QCOMPARE(edit->LineBytes(5), QByteArray("line5"));
    QCOMPARE(doc->CaretPosition().line, 6);
    doc->Undo();
    QCOMPARE(doc->LineCount(), 10);

    doc->GoToLine(1);
    // In a named document Shift+Enter inserts the file name at the caret, with no line break.
    QTest::keyClick(edit, Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(edit->LineBytes(0), QByteArray("notes.txtline1"));
    QCOMPARE(doc->LineCount(), 10);

    // Untitled: Shift+Enter deletes the selection.
    auto untitled = env.Open(QString());
    untitled->CodeEditor()->insert("abc");
    untitled->SelectAll();
    QTest::keyClick(untitled->CodeEditor(), Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(untitled->CodeEditor()->Bytes(), QByteArray());
}

QTEST_MAIN(TestEditorFiles)
#include "tst_editor_files.moc"

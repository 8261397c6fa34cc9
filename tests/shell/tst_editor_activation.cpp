/*
 * Checks that the five global active references (document, edit, file, search and macro target)
 * follow an editor's focus and are cleared when it loses focus or closes. It also checks that a
 * document whose view was released answers neutrally and ignores every operation, that closing
 * reports recent files to the shell host, and that a drop of several files opens only the first.
 * Each test builds a TEditorTestEnv, creates documents through NewDocument or Open, and calls
 * Settle so that closes deferred to the event loop complete before the results are checked.
 */
#include "EditorTestEnv.h"

#include "app/ShellHost.h"

#include <QFocusEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// True only when each of the five active references points at doc, seen through the matching
// interface, so a partly switched activation fails the check.
bool AllName(const TEditor *doc)
{
    return ActiveDocument.get() == static_cast<const IDocument *>(doc)
           && ActiveEditTarget.get() == static_cast<const IEditTarget *>(doc)
           && ActiveFileTarget.get() == static_cast<const IFileTarget *>(doc)
           && ActiveSearchTarget.get() == static_cast<const ISearchTarget *>(doc)
           && ActiveMacroTarget.get() == static_cast<const IMacroTarget *>(doc);
}

// True only when all five active references are null, the state expected after the active editor
// loses focus or closes.
bool AllEmpty()
{
    return !ActiveDocument && !ActiveEditTarget && !ActiveFileTarget && !ActiveSearchTarget && !ActiveMacroTarget;
}

// Stands in for the shell: the constructor installs it as the shell host and the destructor
// uninstalls it. Every callback appends its argument, so tests can compare the exact sequence of
// calls.
struct TRecordingHost : IShellHost {
    QStringList dropped, recent, recentItems, captions;
    // Counts PageControlChanged calls; closing one tab is expected to add exactly one.
    int pageChanges = 0;
    TRecordingHost() { SetShellHost(this); }
    ~TRecordingHost() override { SetShellHost(nullptr); }
    void OpenDroppedFile(const QString &name) override { dropped << name; }
    void AddRecentFile(const QString &name) override { recent << name; }
    void AddRecentMenuItem(const QString &name) override { recentItems << name; }
    void SetCaptionFileName(const QString &name) override { captions << name; }
    void PageControlChanged(QTabWidget *) override { ++pageChanges; }
};

} // namespace

class TestEditorActivation : public QObject {
    Q_OBJECT
private slots:
    void referencesFollowFocus();
    void closingActiveDocument();
    void neutralAnswersWithoutView();
    void closeRecordsRecentFile();
    void droppedFilesOpenFirstOnly();
};

// Each new document becomes active and its tab becomes current, so with two documents the current
// index is 1.
void TestEditorActivation::referencesFollowFocus()
{
    TEditorTestEnv env;
    QVERIFY(AllEmpty());
    auto a = env.NewDocument();
    QVERIFY(AllName(a.get()));
    auto b = env.NewDocument();
    QVERIFY(AllName(b.get()));
    QCOMPARE(env.pages->currentIndex(), 1);

    // Choosing the tab alone is not what is checked; FocusEditor is what makes a active again.
    env.pages->setCurrentIndex(0);
    a->FocusEditor();
    QVERIFY(AllName(a.get()));

    // A menu popping up (by mouse or by Alt through the menu bar) or the window
    // losing activation leaves the document active...
    QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(a->CodeEditor(), &popup);
    QVERIFY(AllName(a.get()));
    QFocusEvent menuBar(QEvent::FocusOut, Qt::MenuBarFocusReason);
    QApplication::sendEvent(a->CodeEditor(), &menuBar);
    QVERIFY(AllName(a.get()));
    QFocusEvent deactivate(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(a->CodeEditor(), &deactivate);
    QVERIFY(AllName(a.get()));
    // ...a focus loss of another document does not touch it...
    QFocusEvent otherLoses(QEvent::FocusOut, Qt::OtherFocusReason);
    QApplication::sendEvent(b->CodeEditor(), &otherLoses);
    QVERIFY(AllName(a.get()));
    // ...while its own focus loss clears all five.
    QApplication::sendEvent(a->CodeEditor(), &otherLoses);
    QVERIFY(AllEmpty());

    // Activate selects b's tab, and FocusEditor then sets all five references to b.
    b->Activate();
    QCOMPARE(env.pages->currentIndex(), 1);
    b->FocusEditor();
    QVERIFY(AllName(b.get()));
}

void TestEditorActivation::closingActiveDocument()
{
    TEditorTestEnv env;
    TRecordingHost host;
    auto a = env.NewDocument();
    auto b = env.NewDocument();
    auto c = env.NewDocument();
    QVERIFY(AllName(c.get()));
    c->Close();
    // Released only once control is back in the event loop; no command
    // reaches it meanwhile.
    QVERIFY(c->HasView());
    QVERIFY(AllEmpty());
    QCOMPARE(DocumentFactory->DocumentCount(), 3);
    // Settle lets the deferred release run: the count drops from 3 to 2, the view and tab go away,
    // and b at index 1 becomes active after a single page change.
    env.Settle();
    QCOMPARE(DocumentFactory->DocumentCount(), 2);
    QVERIFY(!c->HasView());
    QCOMPARE(env.pages->count(), 2);
    QVERIFY(AllName(b.get()));
    QCOMPARE(env.pages->currentIndex(), 1);
    QCOMPARE(host.pageChanges, 1);

    // Closing the first tab while it is active shows the tab at index 0 afterwards.
    env.pages->setCurrentIndex(0);
    a->FocusEditor();
    a->Close();
    env.Settle();
    QVERIFY(AllName(b.get()));
    // With a gone, b is the only document left and sits first in the factory's list.
    QCOMPARE(DocumentFactory->DocumentAt(0).get(), static_cast<IDocument *>(b.get()));

    b->Close();
    env.Settle();
    QVERIFY(AllEmpty());
    QCOMPARE(DocumentFactory->DocumentCount(), 0);
    QCOMPARE(env.pages->count(), 0);
}

// The shared_ptr keeps the document object alive after its view is released, so every query below
// still runs and returns an empty or neutral value.
void TestEditorActivation::neutralAnswersWithoutView()
{
    TEditorTestEnv env;
    QTemporaryDir dir;
    const QString file = dir.filePath("kept.txt");
    WriteAll(file, "text\nmore\n");
    auto doc = env.Open(file);
    doc->SelectAll();
    doc->Close();
    env.Settle();
    QVERIFY(!doc->HasView());

    // Without a view, the caret reports -1 for both line and column.
    QCOMPARE(doc->CaretPosition().column, -1);
    QCOMPARE(doc->CaretPosition().line, -1);
    QCOMPARE(doc->CharCodeAtCaret(), QString());
    QCOMPARE(doc->ModeText(), QString());
    QCOMPARE(doc->FileName(), file);
    QCOMPARE(doc->ShortTitle(), QString("kept.txt"));
    QVERIFY(!doc->IsModified());
    // With nothing to save, asking about changes lets the close go ahead.
    QVERIFY(doc->AskSaveChanges());
    QVERIFY(!doc->Highlighter());
    QVERIFY(!doc->ShowsSpecialChars());
    QVERIFY(!doc->WordWrap());
    // The character set falls back to the option default.
    QCOMPARE(doc->Charset(), EditorOptions.FontCharset);
    QVERIFY(!doc->CanCopy() && !doc->CanCut() && !doc->CanDelete() && !doc->CanPaste());
    QVERIFY(!doc->CanUndo() && !doc->CanRedo() && !doc->CanSelectAll());
    QCOMPARE(doc->SelectionMode(), 0);
    QVERIFY(!doc->CanClose() && !doc->CanPrint(false) && !doc->CanPrint(true));
    QVERIFY(!doc->CanSave() && !doc->CanSaveAs());
    QVERIFY(!doc->CanFind() && !doc->CanFindNext() && !doc->CanFindPrevious() && !doc->CanReplace());
    QCOMPARE(doc->LineCount(), 0);
    QCOMPARE(doc->MacroState(), TMacroState::Stopped);
    QVERIFY(doc->MacroIsEmpty());

    // Operations do nothing: no dialogs, no writes, no crash.
    WriteAll(file, "outside");
    // The file has just been changed on disk; the final ReadAll shows that neither Save nor SaveAs
    // overwrote it.
    doc->Save();
    doc->SaveAs();
    doc->Copy(); doc->Cut(); doc->Paste(); doc->Delete(); doc->Undo(); doc->Redo(); doc->SelectAll();
    doc->InsertText(3, "x");
    doc->Indent(true);
    doc->SetSelectionMode(2);
    doc->GoToLine(3);
    doc->RecordMacro();
    doc->PlayMacro(true);
    doc->SetReadOnly(true);
    doc->SetWordWrap(true);
    doc->SetShowSpecialChars(true);
    doc->ApplyOptions(EditorOptions);
    doc->Activate();
    doc->FocusEditor();
    doc->Close();
    // OpenFile still reports success, and no message or save dialog is raised.
    QVERIFY(doc->OpenFile(file));
    QCOMPARE(ReadAll(file), QByteArray("outside"));
    QVERIFY(env.services.messages.empty());
    QVERIFY(env.services.saveRequests.empty());
    QVERIFY(AllEmpty());
}

void TestEditorActivation::closeRecordsRecentFile()
{
    TEditorTestEnv env;
    TRecordingHost host;
    QTemporaryDir dir;
    const QString file = dir.filePath("recent.txt");
    WriteAll(file, "r");
    auto doc = env.Open(file);
    doc->CodeEditor()->insert("x");

    // The document is modified, so Close asks first; Cancel keeps it open and nothing is recorded.
    env.services.answers = {QMessageBox::Cancel};
    doc->Close();
    env.Settle();
    QVERIFY(host.recent.isEmpty());
    QVERIFY(host.recentItems.isEmpty());

    // No discards the change: the file is added to the recent list at close time, but the menu
    // item appears only once Settle has run. The second Close and the CloseAll add no further
    // entries.
    env.services.answers = {QMessageBox::No};
    doc->Close();
    doc->Close(); // again before its tab is released: nothing more happens
    DocumentFactory->CloseAll();
    QCOMPARE(host.recent, QStringList{file});
    QVERIFY(host.recentItems.isEmpty());
    env.Settle();
    QCOMPARE(host.recentItems, QStringList{file});

    // An untitled document leaves no recent entry and frees its number.
    auto untitled = env.NewDocument();
    QCOMPARE(untitled->ShortTitle(), QString("Untitled1"));
    untitled->Close();
    untitled->Close(); // closing twice changes nothing
    // Closing gives up the untitled number at once, without waiting for Settle.
    QCOMPARE(untitled->UntitledNumber(), -1);
    env.Settle();
    QCOMPARE(host.recent.size(), 1);

    // Save As names the new file in the window caption; a plain save does not.
    auto named = env.NewDocument();
    named->CodeEditor()->insert("n");
    env.services.saveNames = {dir.filePath("named.txt")};
    named->SaveAs();
    QCOMPARE(host.captions, QStringList{dir.filePath("named.txt")});
    named->CodeEditor()->insert("m");
    named->Save();
    QCOMPARE(host.captions.size(), 1);
    // QScintilla's insert leaves the cursor where it was, so "m" lands before "n"; the file shows
    // that the plain save wrote the second edit.
    QCOMPARE(ReadAll(dir.filePath("named.txt")), QByteArray("mn"));
}

void TestEditorActivation::droppedFilesOpenFirstOnly()
{
    TEditorTestEnv env;
    TRecordingHost host;
    auto doc = env.NewDocument();
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile("/tmp/one.txt"), QUrl::fromLocalFile("/tmp/two.txt"),
                  QUrl::fromLocalFile("/tmp/three.txt")});
    QWidget *target = doc->CodeEditor()->viewport();
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // The drag is accepted because the mime data carries URLs.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    // Only the first of the three paths reaches the host, and the editor text stays empty, because
    // a drop opens a file rather than inserting text.
    QCOMPARE(host.dropped, QStringList{"/tmp/one.txt"});
    QCOMPARE(doc->CodeEditor()->Bytes(), QByteArray());
}

QTEST_MAIN(TestEditorActivation)
#include "tst_editor_activation.moc"

// The main window: tabs, caption, recent files, close query and the command
// actions' enable and check rules.

#include "MainFormTestEnv.h"
#include "ScriptedServices.h"

#include "app/CodeEdit.h"
#include "app/CommandTable.h"
#include "app/CommandsDataModule.h"
#include "app/EditAppIntfs.h"
#include "app/EditorForm.h"
#include "app/EditorOptions.h"
#include "app/HelpManual.h"
#include "app/TarvelMainForm.h"
#include "search/SearchState.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

// Each slot below runs against a main form that init starts and cleanup stops. The tests drive the
// form through its actions and keys, and through the scripted services: their queued inputs,
// answers and closeTabsAnswers are taken by the prompts and message boxes in turn, and their logs
// (messages, inputPrompts, closeTabsAsked) are checked afterwards.
class TestMainWindow : public TMainFormTest {
    Q_OBJECT

    TCommandsDataModule *dm() const { return form->CommandsModule(); }
    // Every action shows its rule, whether or not its work is in the program yet.
    void makeAllAvailable()
    {
        // Both lists are covered, because noDocumentRules and manualListsEveryKey walk the union
        // of the data module's list and the form's list.
        for (QAction *a : dm()->actlMain)
            dm()->SetAvailable(a, true);
        for (QAction *a : form->actlStandard)
            form->SetAvailable(a, true);
    }

private slots:
    // Qt Test runs this before every slot; a failed start fails that slot before its body runs.
    void init() { QVERIFY(StartMainForm()); }
    // Runs after every slot, so a slot that leaves the form in a state where StopMainForm returns
    // nonzero fails here, after its own checks have passed.
    void cleanup() { QCOMPARE(StopMainForm(), 0); }

    void untitledStart()
    {
        // With no files on the command line it reports false, and the caller then opens an
        // untitled tab itself.
        QVERIFY(!form->OpenCommandLineFiles({}));
        form->OpenDocument(QString(), false);
        settle();
        QCOMPARE(form->pctrlMain->count(), 1);
        QCOMPARE(form->pctrlMain->tabText(0), QStringLiteral("Untitled1"));
        QCOMPARE(form->windowTitle(), QStringLiteral("Tarvel - Untitled1"));
        QVERIFY(dm()->actFileSave->isEnabled()); // untitled, even unchanged
    }

    // Two files make exactly two tabs, in argument order and with no untitled tab beside them; the
    // caption names the last one, which ends up active.
    void commandLineFilesOpenInOrderWithoutUntitled()
    {
        const QString a = writeTestFile("a.txt"), b = writeTestFile("b.txt");
        QVERIFY(form->OpenCommandLineFiles({a, b}));
        QCOMPARE(form->pctrlMain->count(), 2);
        QCOMPARE(DocumentFactory->DocumentAt(0)->FileName(), a);
        QCOMPARE(DocumentFactory->DocumentAt(1)->FileName(), b);
        QCOMPARE(form->windowTitle(), QStringLiteral("Tarvel - ") + b);
    }

    // The rules are not updated at the moment the text changes: right after the select-all, Copy
    // is still disabled until the event loop has run.
    void rulesFollowWhenTheProgramIdles()
    {
        form->OpenDocument(QString(), false);
        ActiveEditTarget->InsertText(3, QStringLiteral("abc"));
        ActiveEditTarget->SelectAll();
        QVERIFY(!dm()->actEditCopy->isEnabled());
        QEventLoop loop; // waits for events, so the program goes idle
        // Quits the local loop after 50 ms; because the loop is the timer's context, the timer is
        // dropped if the loop goes first.
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
        loop.exec();
        QVERIFY(dm()->actEditCopy->isEnabled());
        // Status panel 1 carries the modified flag of the active document.
        QCOMPARE(form->StatusPanels[1]->text(), QStringLiteral("Modified"));
    }

    // With every action made available and no document open, an action must be enabled exactly
    // when it is in this list. A mismatch fails with the action's object name.
    void noDocumentRules()
    {
        makeAllAvailable();
        settle();
        QVERIFY(!ActiveDocument);
        const QList<QAction *> enabled = {form->actFileNew,         form->actFileOpen,
                                          form->actFileExit,        form->actToolsOptions,
                                          form->actParaMargins,     form->actViewToolbar,
                                          form->actViewStatusbar,   form->actHelpAbout,
                                          form->actHelpKeyword,     form->actUpdateStatusBarPanels};
        for (QAction *a : dm()->actlMain + form->actlStandard)
            QVERIFY2(a->isEnabled() == enabled.contains(a), qPrintable(a->objectName()));
        // Defaults shown without a document: the first syntax entry, horizontal block mode alone,
        // no encoding or charset checked, and blank status panels.
        QVERIFY(form->SyntaxActions.first()->isChecked());
        QVERIFY(dm()->actBlockHorz->isChecked());
        QVERIFY(!dm()->actBlockVert->isChecked() && !dm()->actBlockLine->isChecked());
        // Both lists are checked together; not one entry may be checked.
        for (QAction *a : form->EncodingActions + form->CharsetActions)
            QVERIFY(!a->isChecked());
        for (QLabel *panel : form->StatusPanels)
            QVERIFY(panel->text().isEmpty());
    }

    // A named file with a selection enables printing, options and copy.
    void printAndOptionsAreOffered()
    {
        form->OpenDocument(writeTestFile("p.txt", "one two\n"), false);
        ActiveEditTarget->SelectAll();
        settle();
        for (QAction *a : {dm()->actFilePrint, form->actToolsOptions})
            QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
        QVERIFY(dm()->actEditCopy->isEnabled());
    }

    // Find Next and Find Previous reach the document through the search
    // state the dialogs fill; with no search text they stay disabled.
    void findNextAndPreviousFollowTheSearchState()
    {
        // Cleared at the start and the end, so search text left by another slot can neither enable
        // Find Next here nor drive it.
        tarvel::SearchState().Clear();
        form->OpenDocument(writeTestFile("f.txt", "one two\ntwo three\n"), false);
        settle();
        QVERIFY(dm()->actSearchFind->isEnabled() && dm()->actSearchReplace->isEnabled());
        // With an empty search text both Find and Replace are offered, but Find Next is not.
        QVERIFY(!dm()->actSearchFindNext->isEnabled());
        tarvel::SearchState().SearchText = "two";
        settle();
        QVERIFY(dm()->actSearchFindNext->isEnabled() && dm()->actSearchFindPrev->isEnabled());
        // The active document is taken as a TEditor to reach its code editor and its form; the
        // static cast relies on that document being one.
        auto edit = std::static_pointer_cast<TEditor>(ActiveDocument)->CodeEditor();
        dm()->actSearchFindNext->trigger();
        QCOMPARE(edit->selectedText(), QStringLiteral("two"));
        int line = -1, index = -1, lineTo = -1, indexTo = -1;
        edit->getSelection(&line, &index, &lineTo, &indexTo);
        QCOMPARE(line, 0);
        // Without a dialog-started search the form's latch is off: the whole
        // document again, so the first occurrence again.
        dm()->actSearchFindNext->trigger();
        edit->getSelection(&line, &index, &lineTo, &indexTo);
        QCOMPARE(line, 0);
        std::static_pointer_cast<TEditor>(ActiveDocument)->Form()->SearchFromCaret = true;
        dm()->actSearchFindNext->trigger();
        edit->getSelection(&line, &index, &lineTo, &indexTo);
        QCOMPARE(line, 1);
        dm()->actSearchFindPrev->trigger();
        edit->getSelection(&line, &index, &lineTo, &indexTo);
        QCOMPARE(line, 0);
        tarvel::SearchState().Clear();
    }

    // Runs selectionRules twice, once on a writable document and once on a read-only one.
    void selectionRules_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("writable") << false;
        QTest::newRow("read-only") << true;
    }
    void selectionRules()
    {
        QFETCH(bool, readOnly);
        makeAllAvailable();
        form->OpenDocument(writeTestFile("s.txt", "b\na\n"), false);
        settle();
        QVERIFY(ActiveDocument);
        QVERIFY(!dm()->actEditCopy->isEnabled());
        QVERIFY(!dm()->actFileSave->isEnabled()); // named and unchanged
        // Read-only is set after the file is open, so the rules must follow the document's current
        // flag.
        ActiveDocument->SetReadOnly(readOnly);
        ActiveEditTarget->SelectAll();
        settle();
        // Commands that change the text follow the read-only flag.
        for (QAction *a : {dm()->actEditCut, dm()->actEditDelete, dm()->actBlockSort,
                           dm()->actParaJustify, dm()->actBlockIndent})
            QVERIFY2(a->isEnabled() == !readOnly, qPrintable(a->objectName()));
        // Commands that only read the selection stay enabled in both rows.
        for (QAction *a : {dm()->actEditCopy, dm()->actBlockCalcSum, dm()->actFilePrintBlock})
            QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
        QCOMPARE(form->StatusPanels[2]->text(),
                 readOnly ? QStringLiteral("Read Only") : QStringLiteral("Insert"));
    }

    void selectionModeChecks()
    {
        form->OpenDocument(QString(), false);
        settle();
        struct Case { QAction *action; int mode; };
        for (const Case &c : {Case{dm()->actBlockVert, 2}, Case{dm()->actBlockLine, 1},
                              Case{dm()->actBlockHorz, 0}}) {
            c.action->trigger();
            settle();
            QCOMPARE(ActiveEditTarget->SelectionMode(), c.mode);
            for (QAction *a : {dm()->actBlockHorz, dm()->actBlockVert, dm()->actBlockLine})
                QCOMPARE(a->isChecked(), a == c.action);
        }
    }

    void goToLine()
    {
        QByteArray text;
        for (int i = 1; i <= 10; ++i)
            text += "line " + QByteArray::number(i) + "\n";
        // Dropping the final line break keeps the count at ten lines, so the prompt reads "1 - 10"
        // and not 11.
        text.chop(1);
        form->OpenDocument(writeTestFile("ten.txt", text), false);
        settle();
        QVERIFY(dm()->actSearchGoTo->isEnabled());

        services->inputs = {QStringLiteral("12")};
        dm()->actSearchGoTo->trigger();
        QCOMPARE(services->inputPrompts.back(), QStringLiteral("Enter line number (1 - 10):"));
        QCOMPARE(ActiveDocument->CaretPosition().line, 10);
        QCOMPARE(ActiveDocument->CaretPosition().column, 1);

        services->inputs = {QStringLiteral("3")};
        dm()->actSearchGoTo->trigger();
        // The prompt is filled with the last text that was confirmed, here "12".
        QCOMPARE(services->inputValues.back(), QStringLiteral("12")); // the last confirmed text
        QCOMPARE(ActiveDocument->CaretPosition().line, 3);

        // Text that is not a number brings up a critical box, answered with Ok, and leaves the
        // caret where it was. The rejected text is still kept as the last entry.
        services->inputs = {QStringLiteral("abc")};
        services->answers = {QMessageBox::Ok};
        dm()->actSearchGoTo->trigger();
        QCOMPARE(services->LastMessage(), QStringLiteral("'abc' is not a valid integer value"));
        QCOMPARE(services->messages.back().icon, QMessageBox::Critical);
        QCOMPARE(ActiveDocument->CaretPosition().line, 3);
        QCOMPARE(dm()->LastGoToLineText, QStringLiteral("abc"));

        // An empty reply is a cancel: the stored text and the caret stay as they were.
        services->inputs = {QString()}; // cancel
        dm()->actSearchGoTo->trigger();
        QCOMPARE(dm()->LastGoToLineText, QStringLiteral("abc"));
        QCOMPARE(ActiveDocument->CaretPosition().line, 3);
    }

    // Play waits until something has been recorded. While recording, Record is disabled and Pause
    // and Stop are offered. The two keys typed into the focused widget become the recording.
    void macroCommands()
    {
        form->OpenDocument(QString(), false);
        settle();
        QVERIFY(dm()->actMacroRecord->isEnabled());
        QVERIFY(!dm()->actMacroPlay->isEnabled()); // nothing recorded yet
        dm()->actMacroRecord->trigger();
        settle();
        QVERIFY(!dm()->actMacroRecord->isEnabled());
        QVERIFY(dm()->actMacroPause->isEnabled() && dm()->actMacroStop->isEnabled());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ab"));
        dm()->actMacroStop->trigger();
        settle();
        QVERIFY(dm()->actMacroPlay->isEnabled() && dm()->actMacroPlayRepeatedly->isEnabled());

        // During repeated play only Stop is offered, and stopping returns the macro state to
        // Stopped.
        dm()->actMacroPlayRepeatedly->trigger();
        settle();
        QCOMPARE(ActiveMacroTarget->MacroState(), TMacroState::Playing);
        QVERIFY(!dm()->actMacroRecord->isEnabled());
        QVERIFY(!dm()->actMacroPlay->isEnabled());
        QVERIFY(dm()->actMacroStop->isEnabled());
        dm()->actMacroStop->trigger();
        QCOMPARE(ActiveMacroTarget->MacroState(), TMacroState::Stopped);
        settle();
        QVERIFY(dm()->actMacroRecord->isEnabled());
    }

    // Opening three files leaves the last one current at index 2. Ctrl+Tab from the last tab wraps
    // to the first, and Ctrl+Shift+Tab, which Qt delivers as Backtab, wraps from the first back to
    // the last.
    void ctrlTabWraps()
    {
        const QString a = writeTestFile("a.txt"), b = writeTestFile("b.txt"), c = writeTestFile("c.txt");
        form->OpenCommandLineFiles({a, b, c});
        settle();
        QCOMPARE(form->pctrlMain->currentIndex(), 2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        settle();
        QCOMPARE(form->pctrlMain->currentIndex(), 0);
        // Caption and active document must move with the tab index.
        QCOMPARE(form->windowTitle(), QStringLiteral("Tarvel - ") + a);
        QCOMPARE(ActiveDocument->FileName(), a);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab,
                        Qt::ControlModifier | Qt::ShiftModifier);
        settle();
        QCOMPARE(form->pctrlMain->currentIndex(), 2);
        QCOMPARE(form->windowTitle(), QStringLiteral("Tarvel - ") + c);
        QCOMPARE(ActiveDocument->FileName(), c);
    }

    void dataModuleShortcutsReachActionsFromTheEditor()
    {
        form->OpenDocument(writeTestFile("k.txt", "abc\n"), false);
        settle();
        // Cut starts disabled because nothing is selected yet.
        QVERIFY(!dm()->actEditCut->isEnabled());
        // Ctrl+A is also a key of the editing control; the command list gets it first.
        QSignalSpy spy(dm()->actEditSelectAll, &QAction::triggered);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        // Exactly one trigger: the command list takes Ctrl+A, and it is not handled a second time.
        QCOMPARE(spy.count(), 1);
        settle();
        QVERIFY(dm()->actEditCut->isEnabled());
    }

    // The manual's shortcut table, written when the program is built, names
    // every key of both action lists that works today with its category, and
    // the keys the documents and the window take themselves; a key whose
    // command is not built yet is left out.
    void manualListsEveryKey()
    {
        // The manual is read from the build output directory, where the build writes it.
        QFile file(QStringLiteral(TARVEL_BIN_DIR "/") + ManualRelativePath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString manual = QString::fromUtf8(file.readAll());
        // The build must have replaced the mark with the table.
        QVERIFY(!manual.contains(ManualShortcutsMark));
        // Each listed key must appear as an exact table row; the command text is HTML-escaped as
        // in the manual.
        auto listed = [&manual](const QString &command, const QString &category, const QString &keys) {
            return manual.contains(QStringLiteral("<tr><td>%1</td><td>%2</td><td><kbd>%3</kbd></td></tr>")
                                       .arg(command.toHtmlEscaped(), category, keys));
        };
        int keyed = 0;
        for (QAction *a : dm()->actlMain + form->actlStandard) {
            if (a->shortcuts().isEmpty())
                continue;
            bool built = false;
            // An action with no entry in the command table stays not built, so its key must be
            // left out of the manual.
            for (const TCommandDescriptor &c : CommandTable())
                if (a->objectName() == QLatin1String(c.Name))
                    built = c.Built;
            QStringList keys;
            // Several shortcuts of one action share one cell, joined by ", " in the platform's
            // native key names.
            for (const QKeySequence &k : a->shortcuts())
                keys << k.toString(QKeySequence::NativeText);
            // An action outside the menus is listed by what it does.
            QString caption = a->text() == a->objectName() ? a->statusTip() : a->text();
            // Menu mnemonics and trailing ellipses are stripped before the text is looked up in
            // the manual.
            caption.remove(QLatin1Char('&')).remove(QStringLiteral("..."));
            QVERIFY2(!caption.isEmpty(), qPrintable(a->objectName()));
            // Listed exactly when built: a key for an unbuilt command in the manual fails here,
            // and so does a built key that is missing from it.
            QVERIFY2(listed(caption, a->property("category").toString(), keys.join(QStringLiteral(", "))) == built,
                     qPrintable(a->objectName()));
            keyed += built;
        }
        // Keys the documents handle themselves, outside both action lists.
        const QString shiftEnter = QKeySequence(Qt::SHIFT | Qt::Key_Enter).toString(QKeySequence::NativeText);
        const QString ctrlD = QKeySequence(Qt::CTRL | Qt::Key_D).toString(QKeySequence::NativeText);
        QVERIFY(listed(QStringLiteral("Insert the file name"), QStringLiteral("Edit"), shiftEnter));
        QVERIFY(listed(QStringLiteral("Duplicate the line"), QStringLiteral("Edit"), ctrlD));
        // The manual has five rows beyond the built action keys; two of them are checked by name
        // above.
        QCOMPARE(int(manual.count(QStringLiteral("<td><kbd>"))), keyed + 5);
    }

    void alreadyOpenFileActivatesItsTab()
    {
        const QString a = writeTestFile("same.txt"), b = writeTestFile("other.txt");
        form->OpenCommandLineFiles({a, b});
        // "./same.txt" resolves to the first file, so no third tab opens and tab 0 is activated
        // instead.
        form->OpenDocument(dir.filePath("./same.txt"), false);
        settle();
        QCOMPARE(form->pctrlMain->count(), 2);
        QCOMPARE(form->pctrlMain->currentIndex(), 0);
        QCOMPARE(form->windowTitle(), QStringLiteral("Tarvel - ") + a);
        // On a case-sensitive file system another case is another file.
        const QString upper = writeTestFile("SAME.txt");
        form->OpenDocument(upper, false);
        QCOMPARE(form->pctrlMain->count(), 3);
    }

    // Eleven files are opened so that one more is closed than the recent list can hold.
    void recentFiles()
    {
        QStringList names;
        for (int i = 0; i < 11; ++i)
            names << writeTestFile(QStringLiteral("r%1.txt").arg(i));
        form->OpenCommandLineFiles(names);
        // Close from the first tab on; each closed file goes to the top.
        for (int i = 0; i < 11; ++i) {
            DocumentFactory->DocumentAt(0)->Close();
            // QTRY_COMPARE polls, since closing does not have to finish before Close returns.
            QTRY_COMPARE(DocumentFactory->DocumentCount(), 10 - i);
        }
        QCoreApplication::processEvents();
        // The list is capped at ten: the file closed first drops out, and the file closed last is
        // on top.
        QCOMPARE(dm()->RecentFiles().size(), 10);
        QCOMPARE(dm()->RecentFiles().first(), names[10]);
        QCOMPARE(dm()->RecentFiles().last(), names[1]);
        QCOMPARE(form->miRecentFiles->actions().size(), 10);
        QCOMPARE(form->miRecentFiles->actions().first()->text(), names[10]);

        // Opening from the menu removes the entry and its item.
        form->miRecentFiles->actions().at(3)->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(DocumentFactory->DocumentCount(), 1);
        QCOMPARE(ActiveDocument->FileName(), names[7]);
        QCOMPARE(dm()->RecentFiles().size(), 9);
        QVERIFY(!dm()->RecentFiles().contains(names[7]));
        QCOMPARE(form->miRecentFiles->actions().size(), 9);
    }

    // An empty name is ignored. Re-adding a name that differs only in case moves it to the top
    // with the new spelling, and removal matches without regard to case.
    void recentListIgnoresCase()
    {
        TCommandsDataModule module;
        module.AddRecentFile(QStringLiteral("/x/a.txt"));
        module.AddRecentFile(QStringLiteral("/x/b.txt"));
        module.AddRecentFile(QString());
        module.AddRecentFile(QStringLiteral("/X/A.TXT"));
        QCOMPARE(module.RecentFiles(), QStringList({"/X/A.TXT", "/x/b.txt"}));
        module.RemoveRecentFile(QStringLiteral("/x/B.txt"));
        QCOMPARE(module.RecentFiles(), QStringList({"/X/A.TXT"}));
    }

    // Each answer pair is (confirmed, box ticked). A ticked box only turns the close-all warning
    // off when the close is confirmed.
    void closeTabsQuestion()
    {
        form->OpenDocument(QString(), false);
        form->OpenDocument(QString(), false);
        QVERIFY(DocumentFactory->WarnOnCloseAll());

        services->closeTabsAnswers = {{false, true}}; // Cancel, box ticked
        QVERIFY(!form->close());
        QCOMPARE(services->closeTabsAsked, 1);
        QVERIFY(DocumentFactory->WarnOnCloseAll());

        services->closeTabsAnswers = {{true, true}}; // OK, box ticked
        QVERIFY(form->close());
        QCOMPARE(services->closeTabsAsked, 2);
        QVERIFY(!DocumentFactory->WarnOnCloseAll());
    }

    // A modified untitled tab asks to be saved. Cancel stops the whole close before the tabs
    // question is asked, and both tabs stay.
    void closeQueryStopsAtRefusedSave()
    {
        form->OpenDocument(QString(), false);
        form->OpenDocument(QString(), false);
        ActiveEditTarget->InsertText(3, QStringLiteral("changed"));
        services->answers = {QMessageBox::Cancel};
        QVERIFY(!form->close());
        QCOMPARE(services->messages.size(), size_t(1));
        QVERIFY(services->LastMessage().startsWith(QStringLiteral("File 'Untitled2' has been modified.")));
        QCOMPARE(services->closeTabsAsked, 0);
        QCOMPARE(form->pctrlMain->count(), 2);
    }

    // A single tab closes without the tabs question.
    void singleTabClosesWithoutTabsQuestion()
    {
        form->OpenDocument(QString(), false);
        QVERIFY(form->close());
        QCOMPARE(services->closeTabsAsked, 0);
    }

    // Escape closes the window; the close is confirmed without ticking the box, so the warning
    // stays on. QTRY waits, as the close may happen on a later turn.
    void escapeClosesWindow()
    {
        form->OpenDocument(QString(), false);
        form->OpenDocument(QString(), false);
        settle();
        services->closeTabsAnswers = {{true, false}};
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!form->isVisible());
        QCOMPARE(services->closeTabsAsked, 1);
        QVERIFY(DocumentFactory->WarnOnCloseAll());
    }

    // The page menu is shown so that its items' state can be checked. Closing the page removes the
    // active tab, Untitled2, and leaves Untitled1.
    void closePageClosesActiveTab()
    {
        form->OpenDocument(QString(), false);
        form->OpenDocument(QString(), false);
        settle();
        form->pmPage->popup(form->mapToGlobal(QPoint(10, 10)));
        QVERIFY(form->miClosePage->isEnabled());
        form->pmPage->hide();
        form->miClosePage->trigger();
        QTRY_COMPARE(form->pctrlMain->count(), 1);
        QCOMPARE(form->pctrlMain->tabText(0), QStringLiteral("Untitled1"));
    }

    // Word wrap and special characters are toggled once and must reach every open tab, not only
    // the active one.
    void wordWrapAndSpecialCharsReachEveryTab()
    {
        for (int i = 0; i < 3; ++i)
            form->OpenDocument(QString(), false);
        settle();
        form->actFormatWordWrap->trigger();
        form->actViewSpecialChars->trigger();
        settle();
        QVERIFY(form->actFormatWordWrap->isChecked());
        QVERIFY(form->actViewSpecialChars->isChecked());
        for (int i = 0; i < 3; ++i) {
            QVERIFY(DocumentFactory->DocumentAt(i)->WordWrap());
            QVERIFY(DocumentFactory->DocumentAt(i)->ShowsSpecialChars());
        }
    }

    // The file is given read permission only, which makes it a read-only file to the form.
    void readOnlyFileQuestion()
    {
        const QString name = writeTestFile("ro.txt");
        QFile::setPermissions(name, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
        QSignalSpy terminate(form, &TMainForm::applicationTerminateRequested);

        // Opened with true, Cancel leaves no tab and requests that the application terminate.
        services->answers = {QMessageBox::Cancel};
        form->OpenDocument(name, true);
        QCOMPARE(services->LastMessage(), QStringLiteral("ro.txt\r\nis a read-only file.\r\nDo you wish to edit it?"));
        QCOMPARE(services->messages.back().icon, QMessageBox::Warning);
        QCOMPARE(form->pctrlMain->count(), 0);
        QCOMPARE(terminate.count(), 1);

        // Opened with false, Cancel requests no further termination.
        services->answers = {QMessageBox::Cancel};
        form->OpenDocument(name, false);
        QCOMPARE(terminate.count(), 1);

        // With this option on and Ok answered, the file opens and its mode panel reads "Read
        // Only".
        EditorOptions.LockEditROFiles = true;
        services->answers = {QMessageBox::Ok};
        form->OpenDocument(name, false);
        QCOMPARE(form->pctrlMain->count(), 1);
        settle();
        QCOMPARE(ActiveDocument->ModeText(), QStringLiteral("Read Only"));
    }

    void filesDroppedOnTheWindowOpen()
    {
        const QString a = writeTestFile("d1.txt"), b = writeTestFile("d2.txt");
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)});
        // The drag must be accepted for the drop to be delivered with file URLs.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form, &drop);
        // Dropped files open in the order of their URLs; QTRY waits in case opening is deferred.
        QTRY_COMPARE(form->pctrlMain->count(), 2);
        QCOMPARE(DocumentFactory->DocumentAt(0)->FileName(), a);
        QCOMPARE(DocumentFactory->DocumentAt(1)->FileName(), b);
    }

    void encodingAndCharsetFollowTheDocument()
    {
        form->OpenDocument(writeTestFile("e.txt", "plain\n"), false);
        settle();
        // Encoding and charset actions carry their code in data(); the helper returns the codes of
        // the checked actions.
        auto checkedTags = [](const QList<QAction *> &actions) {
            QList<int> tags;
            for (QAction *a : actions)
                if (a->isChecked())
                    tags << a->data().toInt();
            return tags;
        };
        // Exactly one encoding is checked, and it is the document's.
        QCOMPARE(checkedTags(form->EncodingActions), QList<int>{ActiveDocument->Encoding()});
        form->actViewEncodingUTF8->trigger();
        settle();
        QCOMPARE(ActiveDocument->Encoding(), 65001);
        QCOMPARE(checkedTags(form->EncodingActions), QList<int>{65001});

        // The charset action is looked up by object name; triggering it sets both the global font
        // charset option and the document's charset.
        QAction *cyrillic = form->findChild<QAction *>(QStringLiteral("actCharset1251"));
        QVERIFY(cyrillic);
        QCOMPARE(cyrillic->text(), QStringLiteral("Cyrillic"));
        cyrillic->trigger();
        settle();
        QCOMPARE(EditorOptions.FontCharset, 1251);
        QCOMPARE(ActiveDocument->Charset(), 1251);
        QCOMPARE(checkedTags(form->CharsetActions), QList<int>{1251});
    }

    void statusBarPanels()
    {
        form->OpenDocument(writeTestFile("st.txt", "AB\n"), false);
        settle();
        // Panel 0 shows line and column, each padded to a fixed width.
        QCOMPARE(form->StatusPanels[0]->text(), QStringLiteral("      1:  1 "));
        QCOMPARE(form->StatusPanels[1]->text(), QString());
        QCOMPARE(form->StatusPanels[3]->text(), QStringLiteral("65"));
        // An edit marks the document modified in panel 1 and adds "*" to its tab text.
        ActiveEditTarget->InsertText(3, QStringLiteral("x"));
        settle();
        QCOMPARE(form->StatusPanels[1]->text(), QStringLiteral("Modified"));
        QCOMPARE(form->pctrlMain->tabText(0), QStringLiteral("st.txt*"));
    }
};

// Builds the application object and runs every private slot in turn; the moc include is needed
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"

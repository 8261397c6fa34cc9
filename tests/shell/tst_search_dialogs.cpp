/*
 * Drives the search, replace and replace-confirmation dialogs end to end against a real editing
 * control, answering each modal dialog from a zero-interval timer so the test can step through the
 * dialog's own event loop. TModalDriver holds a queue of answers and uses one each time a modal
 * widget is active. TFormEnv builds a shown form around a TCodeEdit, clears the process-wide
 * SearchState and offers selection helpers, plus Find, which runs ExecuteSearchDialog while a
 * driver answers it. Many tests set SearchState directly and call RunSearch to skip the dialog;
 * others check pure helpers such as ConfirmReplacePosition and the history lists.
 */
#include "ScriptedServices.h"
#include "app/CodeEdit.h"
#include "search/SearchState.h"
#include "search/ui/ConfirmReplaceDialog.h"
#include "search/ui/EditorSearch.h"
#include "search/ui/TextReplaceDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <deque>
#include <functional>
#include <memory>

using namespace tarvel;

namespace {

// Answers the modal dialogs of a run in turn, from inside their own event
// loops: each action gets the modal widget that is up when its turn comes.
class TModalDriver {
public:
    using Action = std::function<void(QWidget *)>;
    // Answers are used in the order the dialogs come up. An action still queued after a run means
    // its dialog never appeared, which Find checks.
    std::deque<Action> actions;
    std::vector<QPoint> positions; // where each dialog stood when answered

    TModalDriver()
    {
        // With a zero interval the timer fires whenever an event loop is idle, including the
        // nested loop of a dialog's exec, so answers reach dialogs that block the caller.
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget *w = QApplication::activeModalWidget();
            // Ticks with no modal widget up, or with the queue empty, do nothing, so the timer can
            // keep running for the driver's whole life.
            if (!w || actions.empty())
                return;
            positions.push_back(w->pos());
            // The action is taken off the queue before it runs, so a dialog it opens in turn is
            // answered by the next entry rather than by this one again.
            Action a = std::move(actions.front());
            actions.pop_front();
            a(w);
        });
        // The timer is a member, so answering stops when the driver goes out of scope.
        timer_.start();
    }

    // Finds the button by object name among the dialog's children; a missing one fails the test
    // with that name as the message.
    static Action Click(const QString &button)
    {
        return [button](QWidget *w) {
            auto *b = w->findChild<QPushButton *>(button);
            QVERIFY2(b, qPrintable(button));
            b->click();
        };
    }
    // Fills the search (and replace) dialog and confirms it.
    static Action Search(const QString &text, std::function<void(TTextSearchDialog *)> more = {})
    {
        return [text, more](QWidget *w) {
            // The replace dialog also passes this cast, because the tests use TTextReplaceDialog
            // through this same action.
            auto *d = qobject_cast<TTextSearchDialog *>(w);
            QVERIFY(d);
            d->SetSearchText(text);
            // Runs after the text is set and before OK, so it can set options or the replacement
            // text.
            if (more)
                more(d);
            d->btnOK->click();
        };
    }

private:
    QTimer timer_;
};

// An editor form: the editing control filling a shown widget.
struct TFormEnv {
    // The form owns the editing control through Qt parenting, so both go when the environment is
    // destroyed.
    std::unique_ptr<QWidget> form = std::make_unique<QWidget>();
    TCodeEdit *edit;
    // This flag is passed by reference to ExecuteSearchDialog and RunSearch. The tests show it is
    // set by a dialog search, and that while it is off the dialog searches the whole document.
    bool latch = false;
    // As the tests use it, this records every message box the search shows and answers them from
    // its answers queue.
    TScriptedServices services;

    explicit TFormEnv(const QByteArray &text, QSize size = {600, 400})
    {
        // SearchState is shared by every test in the process, so options from one case would
        // otherwise leak into the next.
        SearchState().Clear();
        auto *layout = new QVBoxLayout(form.get());
        layout->setContentsMargins(0, 0, 0, 0);
        edit = new TCodeEdit(form.get());
        layout->addWidget(edit);
        form->resize(size);
        // The form is shown so the editor has real on-screen geometry, which the confirmation
        // placement uses.
        form->show();
        edit->LoadBytes(text);
    }
    QByteArray Text() const { return edit->Bytes(); }
    // Scintilla returns start ≤ end whatever the direction, so Select(7, 2) reads back as (2, 7).
    QPair<int, int> Selection() const
    {
        return {int(edit->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART)),
                int(edit->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND))};
    }
    // Byte positions; a caret before the anchor gives a backward selection.
    void Select(int anchor, int caret) { edit->SendScintilla(QsciScintillaBase::SCI_SETSEL, anchor, caret); }
    void Find(std::deque<TModalDriver::Action> actions, bool replace = false)
    {
        // The driver lives only for this call, so no stray answers reach later dialogs.
        TModalDriver driver;
        driver.actions = std::move(actions);
        ExecuteSearchDialog(edit, form.get(), latch, replace, false);
        // Fails if actions remain, meaning fewer dialogs came up than were scripted.
        QVERIFY2(driver.actions.empty(), "a dialog was not shown");
    }
};

} // namespace

class TestSearchDialogs : public QObject {
    Q_OBJECT
private slots:
    void historyKeepsNewestTyping()
    {
        TTextSearchDialog dialog;
        QStringList items;
        for (int i = 1; i <= 12; ++i)
            items << QStringLiteral("item%1").arg(i);
        // This entry differs from the text typed below only in case, so accepting must drop it as
        // a duplicate.
        items[4] = QStringLiteral("Слово");
        dialog.SetSearchTextHistory(items.join(QStringLiteral("\r\n")));
        dialog.SetSearchText(QStringLiteral("СЛОВО"));
        dialog.accept();
        // The combo box keeps twelve entries, while the history string read below is cut to ten.
        QCOMPARE(dialog.cbSearchText->count(), 12);
        QCOMPARE(dialog.SearchText(), QStringLiteral("СЛОВО"));
        const QStringList history = dialog.SearchTextHistory().split(QStringLiteral("\r\n"));
        // Newest first, then item1–item4 and item6–item10: the duplicate is gone and item11 and
        // item12 fall off the end.
        QCOMPARE(history.size(), 10);
        QCOMPARE(history[0], QStringLiteral("СЛОВО"));
        QCOMPARE(history[1], QStringLiteral("item1"));
        QVERIFY(!history.contains(QStringLiteral("Слово")));
    }

    void replaceDialogKeepsBothHistories()
    {
        TTextReplaceDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Replace text"));
        dialog.SetReplaceTextHistory(QStringLiteral("b\r\nB2"));
        dialog.SetSearchText(QStringLiteral("a"));
        dialog.SetReplaceText(QStringLiteral("b2"));
        dialog.accept();
        QCOMPARE(dialog.SearchTextHistory(), QStringLiteral("a"));
        // "B2" matches the typed "b2" apart from case, so it is dropped and the new text goes
        // first, ahead of "b".
        QCOMPARE(dialog.ReplaceTextHistory(), QStringLiteral("b2\r\nb"));
    }

    void dialogSelectsAndFindNextGoesOn()
    {
        TFormEnv env("one two one two one");
        // "one" stands at 0..3, 8..11 and 16..19; the caret at 10 lies inside the middle one.
        env.Select(10, 10);
        // Backward in the dialog, but the whole document: the latch was off.
        env.Find({TModalDriver::Search(QStringLiteral("one"),
                                       [](TTextSearchDialog *d) { d->SetSearchBackwards(true); })});
        // A backward search over the whole document starts from its end, so it finds 16..19 rather
        // than 8..11, the match before the caret.
        QCOMPARE(env.Selection(), qMakePair(16, 19));
        QVERIFY(env.latch);
        QVERIFY(SearchState().Backwards);
        // Find Next searches forward whatever the dialog's direction.
        env.Select(4, 4);
        // The last argument is the direction. Forward from 4, the next "one" is at 8..11, and the
        // return value is the number of occurrences found.
        QCOMPARE(RunSearch(env.edit, env.form.get(), env.latch, false, false), 1);
        QCOMPARE(env.Selection(), qMakePair(8, 11));
        // Backward from the selection 8..11, the previous match is at the start.
        QCOMPARE(RunSearch(env.edit, env.form.get(), env.latch, false, true), 1);
        QCOMPARE(env.Selection(), qMakePair(0, 3));
        QCOMPARE(env.services.messages.size(), std::size_t(0));
    }

    void latchBelongsToTheForm()
    {
        TFormEnv a("x target");
        // Position 8 is the end of "x target", so a search from the caret has nothing left to
        // find.
        a.edit->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 8);
        a.Find({TModalDriver::Search(QStringLiteral("target"),
                                     [](TTextSearchDialog *d) { d->SetSearchFromCursor(true); })});
        QVERIFY(SearchState().FromCaret);
        // From the caret at the end there is nothing more in the first form.
        QVERIFY(a.latch);
        // Queued answer for the "not found" box this search raises.
        a.services.answers.push_back(QMessageBox::Ok);
        QCOMPARE(RunSearch(a.edit, a.form.get(), a.latch, false, false), 0);

        TFormEnv b("target at the start");
        SearchState().SearchText = "target";
        SearchState().FromCaret = true;
        b.edit->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 10);
        // This form's own latch is still off, so the search covers the whole document despite
        // FromCaret and the caret at 10.
        QCOMPARE(RunSearch(b.edit, b.form.get(), b.latch, false, false), 1);
        QCOMPARE(b.Selection(), qMakePair(0, 6));
    }

    void notFoundCollapsesTheSelection_data()
    {
        QTest::addColumn<bool>("backwards");
        QTest::addColumn<int>("caret");
        QTest::newRow("forward to the end") << false << 7;
        QTest::newRow("backward to the start") << true << 2;
    }
    void notFoundCollapsesTheSelection()
    {
        QFETCH(bool, backwards);
        QFETCH(int, caret);
        TFormEnv env("abcdefghij");
        SearchState().SearchText = "zz";
        // Anchor 7 and caret 2 give a backward selection. A failed forward search leaves the caret
        // at its end (7), and a failed backward one at its start (2).
        env.Select(7, 2);
        env.services.answers.push_back(QMessageBox::Ok);
        QCOMPARE(RunSearch(env.edit, env.form.get(), true, false, backwards), 0);
        QCOMPARE(env.services.LastMessage(), QStringLiteral("Text not found\r\n\"zz\""));
        QCOMPARE(env.services.messages.back().icon, QMessageBox::Warning);
        QCOMPARE(env.Selection(), qMakePair(caret, caret));
        QCOMPARE(int(env.edit->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS)), caret);
    }

    void badExpressionIsAnErrorNotNotFound()
    {
        TFormEnv env("abc");
        env.services.answers.push_back(QMessageBox::Ok);
        env.Find({TModalDriver::Search(QStringLiteral("a(b"), [](TTextSearchDialog *d) {
            d->SetSearchRegularExpression(true);
            d->SetSearchWholeWords(true);
        })});
        // Exactly one box: the expression error, with no "Text not found" after it.
        QCOMPARE(env.services.messages.size(), std::size_t(1));
        QCOMPARE(env.services.messages[0].icon, QMessageBox::Critical);
        // Offset 3 is just past the last of the pattern's three characters, where the unclosed
        // group is found.
        QVERIFY(env.services.LastMessage().contains(QStringLiteral("offset 3")));
        QVERIFY(SearchState().WholeWords);
        // The dialog's text and options are kept in SearchState even though the search failed.
        QCOMPARE(SearchState().SearchText, std::string("a(b"));
    }

    void searchTextAtCaret_data()
    {
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("shown");
        // Byte positions in "ab слово\nnext  z".
        QTest::newRow("selection on one line") << 3 << 11 << QStringLiteral("слов");
        QTest::newRow("selection over two lines: word at caret") << 0 << 16 << QStringLiteral("next");
        // Caret 19 sits between the two spaces with no word touching it, so the dialog opens empty
        // rather than with the remembered "old".
        QTest::newRow("caret between words") << 19 << 19 << QString();
    }
    void searchTextAtCaret()
    {
        QFETCH(int, anchor);
        QFETCH(int, caret);
        QFETCH(QString, shown);
        TFormEnv env("ab слово\nnext  z");
        SearchState().SearchText = "old";
        env.Select(anchor, caret);
        TModalDriver driver;
        // A sentinel that tells a dialog that never opened apart from one that showed an empty
        // text.
        QString seen = QStringLiteral("<not shown>");
        driver.actions.push_back([&seen](QWidget *w) {
            seen = static_cast<TTextSearchDialog *>(w)->SearchText();
            static_cast<TTextSearchDialog *>(w)->btnCancel->click();
        });
        ExecuteSearchDialog(env.edit, env.form.get(), env.latch, false, true);
        QCOMPARE(seen, shown);
        // Cancelling leaves the shared search text untouched.
        QCOMPARE(SearchState().SearchText, std::string("old"));
    }

    void confirmationPlacement_data()
    {
        QTest::addColumn<QRect>("editor");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("top");
        QTest::addColumn<QPoint>("expected");
        const QRect editor(100, 100, 600, 300); // two thirds down: y 300
        // The line spans 200..216, inside the upper part, so the dialog goes 4 pixels below it, at
        // 220.
        QTest::newRow("upper part: below the line") << editor << 150 << 200 << QPoint(150, 220);
        // The line ends at 306, past y 300, so the dialog goes above: 290 - 80 (its height) - 4 =
        // 206.
        QTest::newRow("lower third: above the line") << editor << 150 << 290 << QPoint(150, 290 - 80 - 4);
        // The line bottom is exactly 300, which is not past the border, so the dialog goes below,
        // at 300 + 4.
        QTest::newRow("line ending on the border: below") << editor << 150 << 284 << QPoint(150, 304);
        // At x 650, a 200-wide dialog would reach 850, past the editor's right edge at 700, so it
        // is shifted back to 500.
        QTest::newRow("kept inside on the right") << editor << 650 << 200 << QPoint(700 - 200, 220);
        // The dialog is wider than the 151-pixel editor, so it is centred: 100 + (151 - 200) / 2 =
        // 100 - 24 with integer division.
        QTest::newRow("narrow editor: centred") << QRect(100, 100, 151, 300) << 120 << 200
                                                << QPoint(100 - 24, 220);
    }
    void confirmationPlacement()
    {
        QFETCH(QRect, editor);
        QFETCH(int, x);
        QFETCH(int, top);
        QFETCH(QPoint, expected);
        const int lineHeight = 16;
        // Arguments: the editor rectangle, the match's x, the line's top and bottom, and the
        // dialog size.
        QCOMPARE(ConfirmReplacePosition(editor, x, top, top + lineHeight, QSize(200, 80)), expected);
    }

    void yesToAllIsOneUndoStep()
    {
        const QByteArray before = "ivan@mail, petr@post\nanna@home\n";
        TFormEnv env(before);
        env.Find({TModalDriver::Search(QStringLiteral("(\\w+)@(\\w+)"),
                                       [](TTextSearchDialog *d) {
                                           d->SetSearchRegularExpression(true);
                                           static_cast<TTextReplaceDialog *>(d)->SetReplaceText(
                                               QStringLiteral("$2 at $1"));
                                       }),
                  TModalDriver::Click(QStringLiteral("btnReplaceAll"))},
                 true);
        // Every address is rewritten using both captured groups.
        QCOMPARE(env.Text(), QByteArray("mail at ivan, post at petr\nhome at anna\n"));
        // No confirmation dialog is left behind once the run has ended.
        QVERIFY(!ConfirmReplaceDialog);
        // The replacement template, not the expanded text, goes into the history.
        QCOMPARE(SearchState().ReplaceHistory, std::string("$2 at $1"));
        env.edit->undo();
        QCOMPARE(env.Text(), before);
        // One undo restores everything and nothing is left to undo, so all the replacements formed
        // a single step.
        QVERIFY(!env.edit->isUndoAvailable());
    }

    void cyrillicIgnoringCase()
    {
        TFormEnv env("Слово, СЛОВО; словом\nслОво");
        env.Find({TModalDriver::Search(QStringLiteral("слово"),
                                       [](TTextSearchDialog *d) {
                                           static_cast<TTextReplaceDialog *>(d)->SetReplaceText(
                                               QStringLiteral("речь"));
                                       }),
                  TModalDriver::Click(QStringLiteral("btnSkip")),
                  TModalDriver::Click(QStringLiteral("btnReplaceAll"))},
                 true);
        // Case is ignored for Cyrillic too: the first match is skipped and the rest replaced,
        // including inside a longer word, since whole words is off.
        QCOMPARE(env.Text(), QByteArray("Слово, речь; речьм\nречь"));
    }

    // The selection's end follows the replacements made before it.
    void selectedOnlyScope_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::newRow("one by one") << QStringList{"btnReplace", "btnReplace"};
        QTest::newRow("yes to all") << QStringList{"btnReplaceAll"};
        QTest::newRow("backward, yes to all") << QStringList{"btnReplaceAll", "backward"};
    }
    void selectedOnlyScope()
    {
        QFETCH(QStringList, answers);
        // The selection 2..5 covers the second and third "a". Each replacement grows the text by
        // two bytes, so the scope's end must move from 5 to 7 to reach the third "a", while the
        // "a" after it stays outside.
        TFormEnv env("a a a a");
        SearchState().SearchText = "a";
        SearchState().ReplaceText = "bbb";
        SearchState().SelectedOnly = true;
        // The direction marker is taken out of the list, so only button names remain to be queued.
        const bool backwards = answers.removeAll(QStringLiteral("backward")) > 0;
        env.Select(2, 5);
        TModalDriver driver;
        for (const QString &a : answers)
            driver.actions.push_back(TModalDriver::Click(a));
        // Both occurrences in the selection are counted, whichever way the run goes.
        QCOMPARE(RunSearch(env.edit, env.form.get(), false, true, backwards), 2);
        QVERIFY(driver.actions.empty());
        QCOMPARE(env.Text(), QByteArray("a bbb bbb a"));
    }

    void cancelKeepsWhatWasReplaced()
    {
        TFormEnv env("a a a");
        SearchState().SearchText = "a";
        SearchState().ReplaceText = "b";
        TModalDriver driver;
        driver.actions = {TModalDriver::Click(QStringLiteral("btnReplace")),
                          TModalDriver::Click(QStringLiteral("btnCancel"))};
        // Two were found: the first was replaced, and the second was shown and then cancelled.
        QCOMPARE(RunSearch(env.edit, env.form.get(), false, true, false), 2);
        QCOMPARE(env.Text(), QByteArray("b a a"));
        QCOMPARE(env.services.messages.size(), std::size_t(0));
    }

    // Only what would change is asked about; a run whose every occurrence
    // is left alone still found them, so no "Text not found".
    void equalReplacementNeverAsks_data()
    {
        QTest::addColumn<bool>("regex");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("replace");
        QTest::addColumn<int>("asked");
        // Replacing "a" with "a" changes nothing, so the dialog never comes up.
        QTest::newRow("plain, same text") << false << QStringLiteral("a") << QStringLiteral("a") << 0;
        QTest::newRow("group put back") << true << QStringLiteral("(a)") << QStringLiteral("$1") << 0;
        // "$0$0" turns each "a" into "aa", so both occurrences are asked about, and both are
        // skipped.
        QTest::newRow("whole match doubled") << true << QStringLiteral("a") << QStringLiteral("$0$0") << 2;
    }
    void equalReplacementNeverAsks()
    {
        QFETCH(bool, regex);
        QFETCH(QString, search);
        QFETCH(QString, replace);
        QFETCH(int, asked);
        TFormEnv env("a-a");
        SearchState().SearchText = search.toStdString();
        SearchState().ReplaceText = replace.toStdString();
        SearchState().RegularExpression = regex;
        TModalDriver driver;
        driver.actions = {TModalDriver::Click(QStringLiteral("btnSkip")),
                          TModalDriver::Click(QStringLiteral("btnSkip"))};
        QCOMPARE(RunSearch(env.edit, env.form.get(), false, true, false), 2);
        // The number of answers used equals the number of times the dialog asked.
        QCOMPARE(2 - int(driver.actions.size()), asked);
        QCOMPARE(env.services.messages.size(), std::size_t(0));
        // Skipping or never asking leaves the text as it was.
        QCOMPARE(env.Text(), QByteArray("a-a"));
    }

    void confirmationStandsClearOfTheLine()
    {
        // Twenty blank lines push the match into the lower third of the 400-pixel form.
        QByteArray text(20, '\n');
        text += "   hit";
        TFormEnv env(text);
        SearchState().SearchText = "hit";
        SearchState().ReplaceText = "miss";
        TModalDriver driver;
        QRect dialog;
        driver.actions = {[&dialog](QWidget *w) {
            dialog = QRect(w->pos(), w->size());
            static_cast<TConfirmReplaceDialog *>(w)->btnSkip->click();
        }};
        RunSearch(env.edit, env.form.get(), false, true, false);
        QVERIFY(driver.actions.empty());
        // The byte offset where "hit" starts, three bytes before the end.
        const long pos = long(text.size()) - 3;
        const QPoint corner = env.edit->viewport()->mapToGlobal(
            QPoint(int(env.edit->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, pos)),
                   int(env.edit->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, pos))));
        const QRect form(env.form->mapToGlobal(QPoint(0, 0)), env.form->size());
        QVERIFY2(corner.y() > form.top() + form.height() * 2 / 3, "the line must be in the lower third");
        // Above the line with a 4-pixel gap, as ConfirmReplacePosition places it for the lower
        // third.
        QCOMPARE(dialog.top(), corner.y() - dialog.height() - 4);
        QCOMPARE(dialog.left(), corner.x());
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestSearchDialogs)
#include "tst_search_dialogs.moc"

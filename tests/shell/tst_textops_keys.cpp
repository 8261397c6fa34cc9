// The text commands reached through their keys in a shown main window.

#include "MainFormTestEnv.h"

#include "app/CodeEdit.h"
#include "app/CommandsDataModule.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QTemporaryDir>

namespace {

using Sci = QsciScintillaBase;

// Gives back the file's bytes, or a marker text when the file can't be opened, so a failed read
// fails the string compare instead of passing on empty input.
QByteArray ReadBytes(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

class TestTextKeys : public TMainFormTest {
    Q_OBJECT

    QTemporaryDir dir;

    // Writes content to keys.txt in the test's temporary folder, opens it in the main window and
    // gives back its code editor; each call overwrites the same file, and a short write or a
    // missing editor gives null.
    TCodeEdit *open(const QByteArray &content)
    {
        const QString name = dir.filePath(QStringLiteral("keys.txt"));
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return nullptr;
        file.close();
        form->OpenDocument(name, false);
        settle();
        // After settling, the active document is taken to be the one just opened.
        auto editor = std::static_pointer_cast<TEditor>(std::shared_ptr<IDocument>(ActiveDocument));
        return editor ? editor->CodeEditor() : nullptr;
    }
    void press(TCodeEdit *edit, Qt::Key key, Qt::KeyboardModifiers mods)
    {
        // Settling before each key lets the events from the previous key finish first, so the keys
        // take effect in the order pressed.
        settle();
        QTest::keyClick(edit, key, mods);
    }
    // Vertical Selection, then the keys a user would press to cover the
    // lines from the first to lastLine and width columns.
    void selectWholeLines(TCodeEdit *edit, int lastLine, int width)
    {
        // Vertical selection is switched on before the caret moves; Ctrl+Home starts at the first
        // column of the first line, and each Shift+Down and Shift+Right widens the block by one
        // line or one column.
        form->CommandsModule()->actBlockVert->trigger();
        press(edit, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < lastLine; ++i)
            press(edit, Qt::Key_Down, Qt::ShiftModifier);
        for (int i = 0; i < width; ++i)
            press(edit, Qt::Key_Right, Qt::ShiftModifier);
    }

private slots:
    // Each test gets a fresh main window, and closing it must return 0.
    void init() { QVERIFY(StartMainForm()); }
    void cleanup() { QCOMPARE(StopMainForm(), 0); }

    void upperCaseAndSave()
    {
        TCodeEdit *edit = open("съешь же ещё этих булок\n");
        QVERIFY(edit);
        // Ctrl+A selects everything, Ctrl+Alt+Up upper-cases it and Ctrl+S saves; reading the file
        // back checks the saved bytes, Ё included, not just the screen.
        press(edit, Qt::Key_A, Qt::ControlModifier);
        press(edit, Qt::Key_Up, Qt::ControlModifier | Qt::AltModifier);
        press(edit, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(QString::fromUtf8(ReadBytes(dir.filePath(QStringLiteral("keys.txt")))),
                 QStringLiteral("СЪЕШЬ ЖЕ ЕЩЁ ЭТИХ БУЛОК\n"));
    }

    void sortInRussianOrderAndUndo()
    {
        // LC_ALL is saved first; a null value means it was unset, so it is removed again rather
        // than set to an empty value.
        const QByteArray saved = qgetenv("LC_ALL");
        qputenv("LC_ALL", "ru_RU.UTF-8");
        const QByteArray text = "жук\nЯблоко\nёжик\nгруша\n";
        TCodeEdit *edit = open(text);
        QVERIFY(edit);
        selectWholeLines(edit, 3, 6);
        // Alt+Shift+A sorts the selected lines; the expected order puts ё between г and ж and the
        // capital Я last, and a single Ctrl+Z must undo the whole sort.
        press(edit, Qt::Key_A, Qt::AltModifier | Qt::ShiftModifier);
        QCOMPARE(QString::fromUtf8(edit->Bytes()), QStringLiteral("груша\nёжик\nжук\nЯблоко\n"));
        press(edit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(edit->Bytes(), text);
        if (saved.isNull())
            qunsetenv("LC_ALL");
        else
            qputenv("LC_ALL", saved);
    }

    void sumToTheClipboard()
    {
        // The decimal point comes from the system locale, so the summed text parses whichever sign
        // it uses: 10 + 2.5 + (-1) gives 11.5 on the clipboard.
        const QString point = QLocale::system().decimalPoint();
        TCodeEdit *edit = open(QString("10\n2" + point + "5\n-1\n").toUtf8());
        QVERIFY(edit);
        // Three lines and four columns, one more than the widest line, 2.5.
        selectWholeLines(edit, 2, 4);
        press(edit, Qt::Key_S, Qt::AltModifier | Qt::ShiftModifier);
        QCOMPARE(QApplication::clipboard()->text(), "11" + point + "5");
    }

    void justifyToTheMargins()
    {
        // With margins 1 and 12, " aaa bbb ccc" ends exactly at column 12, so adding " ddd" would
        // pass the right margin and it wraps; each line starts with the one space of the left
        // margin.
        EditorOptions.LeftMargin = 1;
        EditorOptions.RightMargin = 12;
        EditorOptions.Paragraph = 0;
        TCodeEdit *edit = open("aaa bbb ccc ddd eee\n");
        QVERIFY(edit);
        press(edit, Qt::Key_A, Qt::ControlModifier);
        press(edit, Qt::Key_J, Qt::ControlModifier);
        QCOMPARE(edit->Bytes(), QByteArray(" aaa bbb ccc\n ddd eee\n"));
    }
};

QTEST_MAIN(TestTextKeys)
#include "tst_textops_keys.moc"

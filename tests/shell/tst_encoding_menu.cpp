// The Encoding and Character Set entries of the View menu on the active document.

#include "MainFormTestEnv.h"
#include "ScriptedServices.h"

#include "app/CodeEdit.h"
#include "app/EditAppIntfs.h"
#include "app/EditorForm.h"
#include "app/EditorOptions.h"
#include "app/TarvelMainForm.h"
#include "encoding/CharsetInfo.h"

#include <QAction>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Each test starts a fresh main form in init, and cleanup requires StopMainForm to return 0.
class TestEncodingMenu : public TMainFormTest {
    Q_OBJECT

    QTemporaryDir dir;

    QString writeFile(const QString &name, const QByteArray &content)
    {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(content);
        // The full path is returned because OpenDocument and readFile take full paths.
        return f.fileName();
    }
    QByteArray readFile(const QString &name)
    {
        QFile f(name);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    QString activeText() const
    {
        // The comparisons below rely on the editor holding UTF-8 bytes whatever encoding the file
        // was read with.
        return QString::fromUtf8(static_cast<TEditor *>(ActiveDocument.get())->CodeEditor()->Bytes());
    }

private slots:
    void init() { QVERIFY(StartMainForm()); }
    void cleanup() { QCOMPARE(StopMainForm(), 0); }

    void menusFollowTheActiveDocument()
    {
        // The character set entries mirror tarvel::CharsetInfos one for one and in the same order,
        // and each action carries its code page as data.
        QCOMPARE(form->EncodingActions.size(), 8);
        QCOMPARE(form->CharsetActions.size(), int(tarvel::CharsetInfos.size()));
        for (int i = 0; i < form->CharsetActions.size(); ++i) {
            QCOMPARE(form->CharsetActions[i]->text(), QString::fromLatin1(tarvel::CharsetInfos[i].Name));
            QCOMPARE(form->CharsetActions[i]->data().toInt(), tarvel::CharsetInfos[i].CodePage);
        }
        form->OpenDocument(writeFile("u16.txt", QByteArray::fromHex("fffe41000a00")), false);
        settle();
        QVERIFY(ActiveDocument);
        // Once a document is open, every entry must be enabled, and the checked entries reflect
        // that document's encoding and character set.
        for (QAction *a : form->EncodingActions + form->CharsetActions)
            QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
        QVERIFY(form->actViewEncodingUnicode->isChecked());
        QVERIFY(!form->actViewEncodingWin->isChecked());
        QVERIFY(form->CharsetActions.last()->isChecked()); // Western European, the default 1252
    }

    // KOI8-R text opened as Windows text reads correctly after "&KOI8R" and
    // saves back unchanged.
    void encodingEntryReinterprets()
    {
        const QByteArray koi = QByteArray::fromHex("f0d2c9d7c5d42c20cdc9d20a"); // "Привет, мир\n"
        const QString file = writeFile("koi.txt", koi);
        form->OpenDocument(file, false);
        settle();
        // The document reports 0 when it is read as Windows text; the KOI8R entry then
        // reinterprets the same bytes.
        QCOMPARE(ActiveDocument->Encoding(), 0);
        form->actViewEncodingKOI8R->trigger();
        settle();
        // 20866 is the value the KOI8R entry stores on the document, and its menu entry becomes
        // the checked one.
        QCOMPARE(ActiveDocument->Encoding(), 20866);
        QVERIFY(form->actViewEncodingKOI8R->isChecked());
        QCOMPARE(activeText(), QStringLiteral("Привет, мир\n"));
        TCodeEdit *edit = static_cast<TEditor *>(ActiveDocument.get())->CodeEditor();
        edit->insert("!");
        ActiveFileTarget->Save();
        // Saving encodes with the chosen code page, so the file comes back as the inserted
        // character followed by the original bytes unchanged.
        QCOMPARE(readFile(file), "!" + koi);
    }

    // A character set entry sets the option and reads Windows text again.
    void characterSetEntryRereads()
    {
        const QByteArray cp1251 = QByteArray::fromHex("cff0e8e2e5f20a"); // "Привет\n"
        form->OpenDocument(writeFile("w.txt", cp1251), false);
        settle();
        QAction *cyrillic = nullptr;
        // The entry is found by its code page rather than its position, so the test does not
        // depend on the order of the list.
        for (QAction *a : form->CharsetActions)
            if (a->data().toInt() == 1251)
                cyrillic = a;
        QVERIFY(cyrillic);
        cyrillic->trigger();
        settle();
        QCOMPARE(EditorOptions.FontCharset, 1251);
        QCOMPARE(ActiveDocument->Charset(), 1251);
        QVERIFY(cyrillic->isChecked());
        QCOMPARE(activeText(), QStringLiteral("Привет\n"));
        // Rereading under a new character set is not counted as an edit.
        QVERIFY(!ActiveDocument->IsModified());
    }
};

QTEST_MAIN(TestEncodingMenu)
#include "tst_encoding_menu.moc"

#include "EditorTestEnv.h"
#include "app/DocumentEncoding.h"
#include "encoding/Convert.h"
#include "encoding/Encodings.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

const QString Phrase = QStringLiteral("Съешь же ещё этих мягких французских булок, да выпей чаю.\nЁлка в лесу\n");

QByteArray encoded(const QString &text, int encoding, int ansi)
{
    std::string out(tarvel::ByteOrderMark(encoding, false));
    const QByteArray utf8 = text.toUtf8();
    tarvel::EncodeText(std::string_view(utf8.constData(), std::size_t(utf8.size())), encoding, ansi, false, out);
    return QByteArray::fromStdString(out);
}

QString textOf(const std::shared_ptr<TEditor> &doc)
{
    return QString::fromUtf8(doc->CodeEditor()->Bytes());
}

// An edit and its undo, so that Save really writes the control's text.
void touch(const std::shared_ptr<TEditor> &doc)
{
    doc->CodeEditor()->insert("z");
    doc->CodeEditor()->SendScintilla(QsciScintillaBase::SCI_DELETERANGE, 0UL, 1L);
    QVERIFY(doc->IsModified());
}

} // namespace

class TestDocumentEncoding : public QObject {
    Q_OBJECT
private slots:
    // A Russian text stored in each encoding opens as detection decides, reads
    // correctly once the right encoding is chosen, and saves back unchanged.
    void russianTextInEachEncoding_data()
    {
        QTest::addColumn<int>("encoding");
        QTest::addColumn<int>("detected");
        QTest::newRow("windows") << 0 << 0;
        QTest::newRow("dos") << 1 << 1;
        QTest::newRow("koi8-r") << 20866 << 1;
        QTest::newRow("koi8-u") << 21866 << 1;
        QTest::newRow("iso 8859-5") << 28595 << 1;
        QTest::newRow("mac") << 10007 << 0;
        QTest::newRow("unicode") << 1200 << 1200;
        QTest::newRow("utf-8") << 65001 << 65001;
    }
    void russianTextInEachEncoding()
    {
        QFETCH(int, encoding);
        QFETCH(int, detected);
        TEditorTestEnv env;
        EditorOptions.FontCharset = 1251;
        QTemporaryDir dir;
        const QString file = dir.filePath("ru.txt");
        const QByteArray bytes = encoded(Phrase, encoding, 1251);
        WriteAll(file, bytes);

        auto doc = env.Open(file);
        QCOMPARE(doc->Encoding(), detected);
        doc->SetEncoding(encoding);
        QCOMPARE(doc->Encoding(), encoding);
        QCOMPARE(textOf(doc), Phrase);
        QVERIFY(!doc->IsModified());

        touch(doc);
        QVERIFY(doc->DoSave());
        QCOMPARE(ReadAll(file).toHex(), bytes.toHex());
        QCOMPARE(env.services.messages.size(), std::size_t(0));
    }

    // Undo takes the encoding back with the text, and redo brings it again:
    // a save after either writes the file's own bytes, never the former text
    // in the new encoding.
    void undoTakesTheEncodingBack()
    {
        TEditorTestEnv env;
        EditorOptions.FontCharset = 1251;
        QTemporaryDir dir;
        const QString file = dir.filePath("koi.txt");
        const QByteArray bytes = encoded(Phrase, 20866, 1251);
        WriteAll(file, bytes);
        auto doc = env.Open(file);
        const int opened = doc->Encoding();
        QVERIFY(opened != 20866);
        doc->SetEncoding(20866);
        QCOMPARE(textOf(doc), Phrase);

        doc->Undo();
        QCOMPARE(doc->Encoding(), opened);
        QVERIFY(textOf(doc) != Phrase);
        QVERIFY(doc->DoSave());
        QCOMPARE(ReadAll(file).toHex(), bytes.toHex());

        doc->Redo();
        QCOMPARE(doc->Encoding(), 20866);
        QCOMPARE(textOf(doc), Phrase);
        QVERIFY(doc->DoSave());
        QCOMPARE(ReadAll(file).toHex(), bytes.toHex());
        QCOMPARE(env.services.messages.size(), std::size_t(0));
    }

    // Every byte value, undefined ones included, comes back from an unchanged
    // document in each single-byte encoding.
    void allByteValuesSurviveASave()
    {
        TEditorTestEnv env;
        EditorOptions.FontCharset = 1253; // leaves D2 and FF undefined
        QTemporaryDir dir;
        const QString file = dir.filePath("bytes.bin");
        QByteArray bytes;
        for (int b = 0; b < 256; ++b)
            bytes += char(b);
        WriteAll(file, bytes);
        auto doc = env.Open(file);
        for (int encoding : {0, 1, 20866, 21866, 28595, 10007, 0}) {
            doc->SetEncoding(encoding);
            touch(doc);
            QVERIFY(doc->DoSave());
            QCOMPARE(ReadAll(file).toHex(), bytes.toHex());
        }
        QCOMPARE(env.services.messages.size(), std::size_t(0));
    }

    void reinterpretKeepsSelectionAndUsesCurrentText()
    {
        TEditorTestEnv env;
        EditorOptions.FontCharset = 1251;
        QTemporaryDir dir;
        const QString file = dir.filePath("koi.txt");
        QByteArray bytes;
        for (int i = 0; i < 200; ++i)
            bytes += encoded(QStringLiteral("строка %1\n").arg(i), 20866, 1251);
        WriteAll(file, bytes);
        auto doc = env.Open(file);
        QCOMPARE(doc->Encoding(), 0); // KOI8-R without DOS markers reads as Windows text
        TCodeEdit *edit = doc->CodeEditor();
        edit->setSelection(50, 2, 50, 7); // 5 characters on line 51
        edit->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, 40UL);
        doc->SetEncoding(20866);
        QCOMPARE(edit->selectedText(), QStringLiteral("рока "));
        QCOMPARE(int(edit->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE)), 40);

        // A modified document is read again from its current text, not its file.
        edit->setCursorPosition(0, 0);
        edit->insert(QStringLiteral("Новое "));
        doc->SetEncoding(0);
        doc->SetEncoding(20866);
        QVERIFY(textOf(doc).startsWith(QStringLiteral("Новое строка 0\n")));
        QVERIFY(doc->IsModified());
    }

    // An unchanged document whose file can no longer be read keeps its text
    // and encoding, with the error shown; UTF-16 is only recorded, silently.
    void unreadableFileEndsTheSwitch()
    {
        TEditorTestEnv env;
        QTemporaryDir dir;
        const QString file = dir.filePath("gone.txt");
        WriteAll(file, "text\n");
        auto doc = env.Open(file);
        QVERIFY(QFile::remove(file));
        QVERIFY(QDir().mkdir(file)); // exists, but cannot be read as a file
        doc->SetEncoding(20866);
        QCOMPARE(doc->Encoding(), 0);
        QCOMPARE(env.services.messages.size(), std::size_t(1));
        QCOMPARE(env.services.messages.back().icon, QMessageBox::Critical);
        QCOMPARE(textOf(doc), QStringLiteral("text\n"));
        doc->SetEncoding(1200);
        QCOMPARE(doc->Encoding(), 1200);
        QCOMPARE(env.services.messages.size(), std::size_t(1));
        QCOMPARE(textOf(doc), QStringLiteral("text\n"));
        env.services.unexpected = 0;
    }

    void switchingToUtf8WritesTheByteOrderMark()
    {
        TEditorTestEnv env;
        QTemporaryDir dir;
        const QString file = dir.filePath("plain.txt");
        WriteAll(file, "caf\xe9\nline\n");
        auto doc = env.Open(file);
        QCOMPARE(doc->Encoding(), 0);
        doc->SetEncoding(65001);
        QVERIFY(doc->HasUtf8Bom());
        doc->SetEncoding(0);
        QCOMPARE(textOf(doc), QStringLiteral("café\nline\n"));
        doc->SetEncoding(65001);
        touch(doc);
        QVERIFY(doc->DoSave());
        QCOMPARE(ReadAll(file), QByteArray("\xEF\xBB\xBF" "caf\xe9\nline\n"));
    }

    void newDocumentTakesAnEncoding()
    {
        TEditorTestEnv env;
        auto doc = env.NewDocument();
        doc->ApplyOptions(EditorOptions);
        doc->SetEncoding(1200);
        QCOMPARE(doc->Encoding(), 1200);
        doc->CodeEditor()->insert(QStringLiteral("Ω\n"));
        QTemporaryDir dir;
        env.services.saveNames.push_back(dir.filePath("new.txt"));
        QVERIFY(doc->DoSave());
        QCOMPARE(ReadAll(dir.filePath("new.txt")).toHex(), QByteArray("fffea9030a00"));
        QCOMPARE(env.services.messages.size(), std::size_t(0));
    }

    // Choosing a character set reads Windows and DOS bytes again in its code
    // page; other encodings only record it.
    void characterSetRereadsWindowsAndDosText()
    {
        TEditorTestEnv env;
        QTemporaryDir dir;
        const QString file = dir.filePath("greek.txt");
        const QByteArray greek = encoded(QStringLiteral("Καλημέρα\n"), 0, 1253);
        WriteAll(file, greek);
        auto doc = env.Open(file);
        QCOMPARE(doc->Charset(), 1252);
        QVERIFY(textOf(doc) != QStringLiteral("Καλημέρα\n"));
        doc->SetCharset(1253);
        QCOMPARE(doc->Charset(), 1253);
        QCOMPARE(textOf(doc), QStringLiteral("Καλημέρα\n"));
        QVERIFY(!doc->IsModified());
        touch(doc);
        QVERIFY(doc->DoSave());
        QCOMPARE(ReadAll(file), greek);

        // DOS text follows the OEM page of the character set: 866 for Cyrillic.
        const QString dos = dir.filePath("dos.txt");
        WriteAll(dos, encoded(QStringLiteral("привет\n"), 1, 1251));
        auto dosDoc = env.Open(dos);
        QCOMPARE(dosDoc->Encoding(), 1);
        dosDoc->SetCharset(1251);
        QCOMPARE(textOf(dosDoc), QStringLiteral("привет\n"));

        const QString u8 = dir.filePath("u8.txt");
        WriteAll(u8, "привет\n");
        auto u8Doc = env.Open(u8);
        u8Doc->SetCharset(1253);
        QCOMPARE(u8Doc->Charset(), 1253);
        QCOMPARE(textOf(u8Doc), QStringLiteral("привет\n"));
    }

    // Text the encoding cannot hold is never written in silence.
    void unencodableTextAsksFirst()
    {
        TEditorTestEnv env;
        EditorOptions.FontCharset = 1251;
        QTemporaryDir dir;
        const QString file = dir.filePath("koi.txt");
        const QByteArray bytes = encoded(QStringLiteral("цена\n"), 20866, 1251);
        WriteAll(file, bytes);
        auto doc = env.Open(file);
        doc->SetEncoding(20866);
        doc->CodeEditor()->setCursorPosition(0, 4);
        doc->CodeEditor()->insert(QStringLiteral(" 5€"));

        env.services.answers.push_back(QMessageBox::Cancel);
        QVERIFY(!doc->DoSave());
        QCOMPARE(env.services.messages.size(), std::size_t(1));
        QVERIFY(env.services.LastMessage().contains(QStringLiteral("KOI8-R")));
        QCOMPARE(env.services.messages.back().icon, QMessageBox::Question);
        QCOMPARE(ReadAll(file), bytes);
        QVERIFY(doc->IsModified());

        env.services.answers.push_back(QMessageBox::Yes);
        QVERIFY(doc->DoSave());
        QCOMPARE(ReadAll(file), encoded(QStringLiteral("цена 5?\n"), 20866, 1251));
        QVERIFY(!doc->IsModified());
        QCOMPARE(env.services.unexpected, 0);
    }

    // Text past what the control can hold is refused for every page, the
    // double-byte ones (no size hint) included, and the control stays empty.
    void tooLargeTextIsRefused_data()
    {
        QTest::addColumn<int>("encoding");
        for (int cp : {932, 936, 949, 950, 20866, 65001, 1200})
            QTest::newRow(std::to_string(cp).c_str()) << cp;
    }
    void tooLargeTextIsRefused()
    {
        QFETCH(int, encoding);
        TEditorTestEnv env;
        QTemporaryDir dir;
        const QString file = dir.filePath("big.txt");
        WriteAll(file, encoded(QStringLiteral("some text\n").repeated(10000), encoding, 1251));
        auto doc = env.NewDocument();
        TFileEncoding found;
        QString error;
        QVERIFY(!LoadFileIntoEditor(doc->CodeEditor(), file, encoding, 1251, found, error, 50000));
        QCOMPARE(error, QStringLiteral("\"%1\" is too large to open.").arg(file));
        QCOMPARE(doc->CodeEditor()->SendScintilla(QsciScintillaBase::SCI_GETLENGTH), 0L);
        QVERIFY(LoadFileIntoEditor(doc->CodeEditor(), file, encoding, 1251, found, error, 100000));
        QCOMPARE(doc->CodeEditor()->SendScintilla(QsciScintillaBase::SCI_GETLENGTH), 100000L);
    }

    // The text can change while the "cannot hold" question is open (a
    // repeated macro runs in the event loop): what is saved is the text after
    // the change, never the buffer as it was before the question.
    void textChangedDuringTheQuestionIsWhatIsSaved()
    {
        TEditorTestEnv env;
        EditorOptions.FontCharset = 1251;
        QTemporaryDir dir;
        const QString file = dir.filePath("koi.txt");
        WriteAll(file, encoded(QStringLiteral("цена\n"), tarvel::cpKoi8R, 1251));
        auto doc = env.Open(file);
        doc->SetEncoding(tarvel::cpKoi8R);
        doc->CodeEditor()->setCursorPosition(0, 4);
        doc->CodeEditor()->insert(QStringLiteral(" 5€"));

        // Large enough that the control moves its buffer.
        const QString grown = QString(1 << 20, QLatin1Char('a')) + QStringLiteral("€ ёж\n");
        env.services.whileAsking = [&](const QString &) { doc->CodeEditor()->setText(grown); };
        env.services.answers.push_back(QMessageBox::Yes);
        QVERIFY(doc->DoSave());
        QCOMPARE(env.services.messages.size(), std::size_t(1));
        const QByteArray expected = encoded(QString(1 << 20, QLatin1Char('a')) + QStringLiteral("? ёж\n"),
                                            tarvel::cpKoi8R, 1251);
        const QByteArray saved = ReadAll(file);
        QCOMPARE(saved.size(), expected.size());
        QVERIFY(saved == expected);
        QVERIFY(!doc->IsModified());
        QCOMPARE(env.services.unexpected, 0);
    }
};

QTEST_MAIN(TestDocumentEncoding)
#include "tst_document_encoding.moc"

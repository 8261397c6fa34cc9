// Large files load and save beside the window: here with small files and
// small blocks, so a load takes many steps of the event loop.
#include "EditorTestEnv.h"

#include "app/DocumentLoader.h"
#include "app/DocumentSaver.h"
#include "app/HighlighterLexer.h"
#include "encoding/Convert.h"
#include "encoding/Encodings.h"
#include "highlighters/HighlighterCpp.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

QByteArray NumberedLines(int count, const char *lineBreak)
{
    QByteArray text;
    for (int i = 1; i <= count; ++i)
        text += "line " + QByteArray::number(i) + " of the text" + lineBreak;
    return text;
}

// Non-ASCII lines, so the bytes change when the text is converted to another encoding.
QByteArray CyrillicLines(int count)
{
    QByteArray text;
    for (int i = 1; i <= count; ++i)
        text += "строка " + QByteArray::number(i) + " текста\n";
    return text;
}

// Counts characters, not bytes, up to the caret, so caret places can be compared across encodings
// whose byte offsets differ.
long CharsBeforeCaret(TCodeEdit *edit)
{
    return edit->SendScintilla(QsciScintillaBase::SCI_COUNTCHARACTERS, 0UL,
                               edit->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
}

// Runs the event loop until the document's load is done; the worker's
// blocks wake it, so no waiting on a clock.
void FinishLoad(const std::shared_ptr<TEditor> &doc, QStringList *progress = nullptr)
{
    while (doc->IsLoading()) {
        // A step is recorded only when the progress text changes, so the list holds distinct
        // stages rather than one entry per pass.
        if (progress && (progress->isEmpty() || progress->constLast() != doc->Progress()))
            progress->append(doc->Progress());
        // Blocks until some event arrives, so the loop sleeps between the worker's blocks instead
        // of spinning.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

bool IsReadOnly(TCodeEdit *edit)
{
    return edit->SendScintilla(QsciScintillaBase::SCI_GETREADONLY) != 0;
}

// Identifies which Scintilla document the control shows; a different value means another document
// has taken the shown one's place.
long DocumentPointer(TCodeEdit *edit)
{
    return edit->SendScintilla(QsciScintillaBase::SCI_GETDOCPOINTER);
}

// Sets the loader and saver thresholds for one scope and puts them back afterwards; the tests use
// 1 to send their files through the background and 1 << 40 to keep them at once.
struct TBackgroundSizes {
    TBackgroundSizes(std::uint64_t load, std::size_t block, std::uint64_t save)
    {
        TDocumentLoader::BackgroundSize = load;
        TDocumentLoader::BlockSize = block;
        // One block per turn of the event loop.
        TDocumentLoader::SliceMilliseconds = 0;
        TDocumentLoader::FillAheadBlocks = 1;
        TDocumentSaver::BackgroundSize = save;
    }
    ~TBackgroundSizes()
    {
        TDocumentLoader::BackgroundSize = savedLoad;
        TDocumentLoader::BlockSize = savedBlock;
        TDocumentLoader::SliceMilliseconds = savedSlice;
        TDocumentLoader::FillAheadBlocks = savedAhead;
        TDocumentSaver::BackgroundSize = savedSave;
    }
    // Member initialisers run before the constructor body, so these capture the former values
    // before the body overwrites them.
    const std::uint64_t savedLoad = TDocumentLoader::BackgroundSize;
    const std::size_t savedBlock = TDocumentLoader::BlockSize;
    const int savedSlice = TDocumentLoader::SliceMilliseconds;
    const std::size_t savedAhead = TDocumentLoader::FillAheadBlocks;
    const std::uint64_t savedSave = TDocumentSaver::BackgroundSize;
};

// A file opened in many small blocks, its load under way.
struct TLoadingFile {
    // Declared first so the thresholds are set before the window and the Open call, and restored
    // only after the document and window are gone. 3000 numbered lines are 64893 bytes, about 507
    // blocks of 128.
    TBackgroundSizes sizes{1, 128, std::uint64_t(1) << 40};
    TEditorTestEnv env;
    QTemporaryDir dir;
    QString file = dir.filePath("big.txt");
    QByteArray text = NumberedLines(3000, "\n");
    std::shared_ptr<TEditor> doc;

    TLoadingFile()
    {
        // If the write fails, doc stays null and each test checks it before use.
        if (WriteAll(file, text))
            doc = env.Open(file);
    }
};

// A document on a file holding "old\n", every save of it in the background.
struct TSavingFile {
    // Opening "old\n" stays at once, while the save threshold of 1 sends every save to the
    // background.
    TBackgroundSizes sizes{std::uint64_t(1) << 40, 128, 1};
    TEditorTestEnv env;
    QTemporaryDir dir;
    QString file = dir.filePath("save.txt");
    std::shared_ptr<TEditor> doc;

    TSavingFile()
    {
        if (WriteAll(file, "old\n"))
            doc = env.Open(file);
    }
};

} // namespace

class TestBackgroundFiles : public QObject {
    Q_OBJECT
private slots:
    void loadComesInStepsReadOnly_data();
    void loadComesInStepsReadOnly();
    void escapeStopsLoadAndClosesTab();
    void smallFileLoadsAtOnce();
    void filledDocumentWorksAsLoadedAtOnce();
    void blankFirstBlockIsNoEmptyText();
    void reloadAndReencodeGoThroughBackground();
    void escapeDuringReloadKeepsFormerText();
    void saveInBackgroundWritesSameBytes();
    void escapeStopsSaveAndKeepsFile();
    void saveRefusedWhileLoading();
    void largeTextConvertsInSteps_data();
    void largeTextConvertsInSteps();
    void undoAndRedoCrossConversion();
    void savedAcrossConversionShowsModified();
    void conversionsInARowUndoOneByOne();
    void escapeDuringConversionRestoresAll_data();
    void escapeDuringConversionRestoresAll();
    void unencodableTextAsksBeforeConverting();
    void closingTabDuringConversion();
    void savingOnCloseDuringConversion();
    void charsetRereadGoesThroughBackground();
};

namespace {

// An untitled document holding a Cyrillic text with one change made to it
// (or none), read in Windows-1251.
struct TConvertingText {
    // Blocks of 256 bytes, with no background saving.
    TBackgroundSizes sizes{1, 256, std::uint64_t(1) << 40};
    TEditorTestEnv env;
    std::shared_ptr<TEditor> doc;
    TCodeEdit *edit = nullptr;
    QByteArray original;
    QByteArray before;

    // The font charset is set on the global options after the member environment has reset them,
    // so it holds only for this fixture's documents.
    TConvertingText(bool changed, const QByteArray &text = CyrillicLines(1500))
    {
        EditorOptions.FontCharset = 1251;
        doc = env.NewDocument();
        doc->ApplyOptions(EditorOptions);
        edit = doc->CodeEditor();
        edit->LoadBytes(text);
        original = text;
        if (changed)
            edit->insert(QStringLiteral("Ж"));
        // A selection spanning a line break, to check that both ends survive the conversion.
        edit->setSelection(40, 3, 41, 5);
        before = edit->Bytes();
    }
    // Byte positions of both selection ends, as Scintilla reports them.
    static std::pair<long, long> Selection(TCodeEdit *edit)
    {
        return {edit->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART),
                edit->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND)};
    }
    std::pair<long, long> selectionAtOnce;
    // What the Encoding entry gives at once, for a text below the size.
    QByteArray ConvertedAtOnce(int encoding, QMessageBox::StandardButton answer = QMessageBox::NoButton)
    {
        // The same bytes and selection in a second document, converted with a threshold no text
        // reaches, give the reference result the background conversion must match.
        auto other = env.NewDocument();
        other->ApplyOptions(EditorOptions);
        other->CodeEditor()->LoadBytes(before);
        other->CodeEditor()->setSelection(40, 3, 41, 5);
        const std::uint64_t saved = TDocumentLoader::BackgroundSize;
        TDocumentLoader::BackgroundSize = std::uint64_t(1) << 40;
        // An answer is queued only when the caller expects a question during the conversion.
        if (answer != QMessageBox::NoButton)
            env.services.answers.push_back(answer);
        other->SetEncoding(encoding);
        TDocumentLoader::BackgroundSize = saved;
        // Kept so tests can compare the selection left by the background path with the one left by
        // the immediate path.
        selectionAtOnce = Selection(other->CodeEditor());
        return other->CodeEditor()->Bytes();
    }
};

} // namespace

void TestBackgroundFiles::largeTextConvertsInSteps_data()
{
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("encoding");
    // The encoding values are kept as ints because that is what SetEncoding and Encoding take.
    QTest::newRow("changed, to KOI8-R") << true << int(tarvel::cpKoi8R);
    QTest::newRow("unchanged, to UTF-16") << false << int(tarvel::cpUtf16);
    QTest::newRow("changed, to UTF-8") << true << int(tarvel::cpUtf8);
}

void TestBackgroundFiles::largeTextConvertsInSteps()
{
    QFETCH(bool, changed);
    QFETCH(int, encoding);
    TConvertingText t(changed);
    // The reference is computed before this document's conversion starts, while the background
    // threshold is still 1.
    const QByteArray expected = t.ConvertedAtOnce(encoding);
    // Without a difference in bytes, the test could not tell the converted text from the former
    // one.
    QVERIFY(expected != t.before);
    const long caretChars = CharsBeforeCaret(t.edit);
    const int former = t.doc->Encoding();
    const long shownDocument = DocumentPointer(t.edit);

    // Starts the conversion; the control turns read-only and saving is refused until it ends.
    t.doc->SetEncoding(encoding);
    QVERIFY(t.doc->IsLoading());
    QVERIFY(IsReadOnly(t.edit));
    QVERIFY(!t.doc->CanSave());
    QStringList progress;
    // Typing is refused at every stage; the shown text stays as it was until
    // the converted one takes its place.
    for (int i = 0; i < 300 && t.doc->IsLoading(); ++i) {
        if (progress.isEmpty() || progress.constLast() != t.doc->Progress())
            progress.append(t.doc->Progress());
        QCOMPARE(DocumentPointer(t.edit), shownDocument);
        QVERIFY(t.edit->Bytes() == t.before);
        // Typing is tried on every 50th turn, that is at several stages of the same conversion.
        if (i % 50 == 0) {
            // The worker may be reading the text in place: unlocking it waits.
            t.doc->SetReadOnly(false);
            QTest::keyClicks(t.edit, "typed");
            // The modified flag keeps its former value, which shows the typed keys did not reach
            // the text.
            QCOMPARE(t.doc->IsModified(), changed);
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    FinishLoad(t.doc, &progress);
    // A new document pointer shows the converted text arrived as a document of its own instead of
    // being written into the shown one.
    QVERIFY(DocumentPointer(t.edit) != shownDocument);
    QVERIFY(!t.edit->Bytes().contains("typed"));
    // Over ten distinct progress texts show the conversion came in many steps, not all at once.
    QVERIFY(progress.size() > 10);
    for (const QString &shown : std::as_const(progress))
        QVERIFY2(shown.startsWith(QLatin1String("Converting ")) || shown.isEmpty(), qPrintable(shown));
    QVERIFY(t.edit->Bytes() == expected);
    QCOMPARE(t.doc->Encoding(), encoding);
    QCOMPARE(t.doc->IsModified(), changed);
    QVERIFY(!IsReadOnly(t.edit));
    QVERIFY(t.doc->Progress().isEmpty());
    // Compared in characters, since the byte offset of the caret differs between the encodings.
    QCOMPARE(CharsBeforeCaret(t.edit), caretChars);
    QCOMPARE(TConvertingText::Selection(t.edit), t.selectionAtOnce);
    // Plain text in a fresh document is styled already: a view far down in a
    // huge text costs no pass from its start.
    QCOMPARE(t.edit->SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED),
             t.edit->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));

    // One undo step brings the former text back with its encoding, redo the
    // new ones, and the history before it is still there.
    t.doc->Undo();
    QVERIFY(t.edit->Bytes() == t.before);
    QCOMPARE(t.doc->Encoding(), former);
    t.doc->Redo();
    QVERIFY(t.edit->Bytes() == expected);
    QCOMPARE(t.doc->Encoding(), encoding);
    // With the change, a second undo takes back the inserted letter as well, giving the bytes as
    // loaded.
    t.doc->Undo();
    if (changed) {
        t.doc->Undo();
        QVERIFY(t.edit->Bytes() == t.original);
    }
    QCOMPARE(t.env.services.unexpected, 0);
}

// The converted text is a document of its own: one undo shows the former
// document with its own history and encoding, redo the converted one, and the
// control's settings and colours follow each.
void TestBackgroundFiles::undoAndRedoCrossConversion()
{
    using Sci = QsciScintillaBase;
    tarvel::TCppHighlighter cpp; // outlives the documents
    TConvertingText t(true);
    const QByteArray expected = t.ConvertedAtOnce(tarvel::cpKoi8R);
    // A setting made on the control itself, later checked to follow the control when undo and redo
    // swap documents.
    t.edit->SendScintilla(Sci::SCI_SETTABWIDTH, 5UL);
    t.edit->SetHighlighter(&cpp);
    t.doc->SetEncoding(tarvel::cpKoi8R);
    FinishLoad(t.doc);
    QVERIFY(t.edit->Bytes() == expected);
    const long converted = DocumentPointer(t.edit);
    const auto undoKey = [&] { QTest::keyClick(t.edit, Qt::Key_Z, Qt::ControlModifier); };
    // The control's own redo key; the window's Ctrl+Shift+Z is the command.
    const auto redoKey = [&] { QTest::keyClick(t.edit, Qt::Key_Y, Qt::ControlModifier); };

    // By the keys, as a user does it, and by the commands.
    for (int byKeys = 0; byKeys < 2; ++byKeys) {
        // The first pass uses the commands, the second the keys.
        byKeys ? undoKey() : t.doc->Undo();
        QVERIFY(t.edit->Bytes() == t.before);
        QVERIFY(DocumentPointer(t.edit) != converted);
        // The fixture's documents start in the Windows code page, so undo must bring that encoding
        // back.
        QCOMPARE(t.doc->Encoding(), int(tarvel::cpWindows));
        QVERIFY(t.doc->IsModified());
        QVERIFY(t.doc->CanRedo());
        QCOMPARE(t.edit->SendScintilla(Sci::SCI_GETTABWIDTH), 5L);
        // The former document must come back with its text, not as an empty control.
        QVERIFY(!t.edit->AllLinesEmpty());
        byKeys ? redoKey() : t.doc->Redo();
        QVERIFY(t.edit->Bytes() == expected);
        QCOMPARE(DocumentPointer(t.edit), converted);
        QCOMPARE(t.doc->Encoding(), int(tarvel::cpKoi8R));
        QVERIFY(t.doc->IsModified());
    }
    QCOMPARE(TConvertingText::Selection(t.edit), t.selectionAtOnce);
    // Coloured as the text converted at once, to the last line.
    auto atOnce = t.env.NewDocument();
    atOnce->ApplyOptions(EditorOptions);
    atOnce->CodeEditor()->LoadBytes(expected);
    atOnce->CodeEditor()->SetHighlighter(&cpp);
    // Styling both texts in full first, so the comparison does not depend on how far each has been
    // styled.
    for (TCodeEdit *edit : {atOnce->CodeEditor(), t.edit})
        edit->Lexer()->StyleNow(-1);
    // Positions at the start, a little way in and five bytes from the end, so the whole text is
    // covered.
    for (unsigned long pos : {0UL, 30UL, static_cast<unsigned long>(expected.size() - 5)})
        QCOMPARE(t.edit->SendScintilla(Sci::SCI_GETSTYLEAT, pos),
                 atOnce->CodeEditor()->SendScintilla(Sci::SCI_GETSTYLEAT, pos));

    // An edit in the converted text is undone there; one more undo goes back
    // past the conversion, and one more takes back the edit made before it.
    t.edit->SendScintilla(Sci::SCI_DOCUMENTEND);
    QTest::keyClicks(t.edit, "x");
    undoKey();
    QVERIFY(t.edit->Bytes() == expected);
    undoKey();
    QVERIFY(t.edit->Bytes() == t.before);
    t.doc->Undo();
    QVERIFY(t.edit->Bytes() == t.original);
    // Back at the bytes as loaded, so the document counts as unmodified.
    QVERIFY(!t.doc->IsModified());
    t.doc->Redo();
    QVERIFY(t.edit->Bytes() == t.before);

    // An edit here drops the converted document, as any edit drops redo.
    QCOMPARE(t.edit->KeptDocumentCount(), std::size_t(1));
    QTest::keyClicks(t.edit, "y");
    QCOMPARE(t.edit->KeptDocumentCount(), std::size_t(0));
    QVERIFY(!t.doc->CanRedo());
    // Nothing is left to redo, so the encoding stays the former one and the text keeps the new
    // edit.
    t.doc->Redo();
    QCOMPARE(t.doc->Encoding(), int(tarvel::cpWindows));
    QVERIFY(t.edit->Bytes().contains('y') && !t.edit->Bytes().contains('x'));
    QCOMPARE(t.env.services.unexpected, 0);
}

// A save on either side of a conversion: the other side's text is not the
// file's, and a save writes the shown text in the shown encoding.
void TestBackgroundFiles::savedAcrossConversionShowsModified()
{
    TConvertingText t(false);
    QTemporaryDir dir;
    const QString file = dir.filePath("saved.txt");
    // Encodes the shown text with the 1251 charset into the given code page, the bytes a save in
    // that encoding must write.
    const auto encoded = [&](int codePage) {
        std::string bytes;
        const QByteArray text = t.edit->Bytes();
        tarvel::EncodeText(std::string_view(text.constData(), std::size_t(text.size())), codePage, 1251, false,
                           bytes);
        return QByteArray::fromStdString(bytes);
    };
    t.doc->SetEncoding(tarvel::cpKoi8R);
    FinishLoad(t.doc);
    QVERIFY(!t.doc->IsModified());
    // The document is untitled, so the first save asks for a name.
    t.env.services.saveNames.push_back(file);
    QVERIFY(t.doc->DoSave());
    QCOMPARE(ReadAll(file), encoded(tarvel::cpKoi8R));

    // The text before the conversion differs from what was just saved, so it counts as modified
    // and the tab shows a star.
    t.doc->Undo();
    QVERIFY(t.edit->Bytes() == t.before);
    QVERIFY(t.doc->IsModified());
    QCOMPARE(t.env.TabText(0), QStringLiteral("saved.txt*"));
    // The document has a name now, so this save asks nothing and writes the shown text in the
    // Windows page.
    QVERIFY(t.doc->DoSave());
    QCOMPARE(ReadAll(file), encoded(tarvel::cpWindows));
    QCOMPARE(t.env.TabText(0), QStringLiteral("saved.txt"));

    // Redo brings back the KOI8-R text, whose bytes on disk are no longer the file's.
    t.doc->Redo();
    QCOMPARE(t.doc->Encoding(), int(tarvel::cpKoi8R));
    QVERIFY(t.doc->IsModified());
    QCOMPARE(t.env.TabText(0), QStringLiteral("saved.txt*"));
    t.doc->Undo();
    QVERIFY(!t.doc->IsModified());
    QCOMPARE(t.env.TabText(0), QStringLiteral("saved.txt"));
    QCOMPARE(t.env.services.unexpected, 0);
}

// Each conversion keeps the document before it: undo goes back through all
// of them, redo forward again, and closing the tab lets them all go.
void TestBackgroundFiles::conversionsInARowUndoOneByOne()
{
    TConvertingText t(true);
    const int encodings[] = {tarvel::cpKoi8R, tarvel::cpUtf8, tarvel::cpIso8859_5};
    // Index 0 holds the text before any conversion and index i + 1 the text after the i-th, so
    // undo can be checked against index i - 1.
    QByteArray texts[std::size(encodings) + 1] = {t.before};
    for (std::size_t i = 0; i < std::size(encodings); ++i) {
        t.doc->SetEncoding(encodings[i]);
        FinishLoad(t.doc);
        texts[i + 1] = t.edit->Bytes();
        QVERIFY(texts[i + 1] != texts[i]);
    }
    // One kept document per conversion, three in all.
    QCOMPARE(t.edit->KeptDocumentCount(), std::size(encodings));
    for (std::size_t i = std::size(encodings); i > 0; --i) {
        t.doc->Undo();
        QVERIFY(t.edit->Bytes() == texts[i - 1]);
        // Going back from the last conversion, i = 3 expects the UTF-8 encoding of the second one
        // and i = 1 the Windows page of the start.
        QCOMPARE(t.doc->Encoding(), i > 1 ? encodings[i - 2] : int(tarvel::cpWindows));
    }
    // One more undo takes back the inserted letter made before any conversion.
    t.doc->Undo();
    QVERIFY(t.edit->Bytes() == t.original);
    // Redoes the letter first, then each conversion in the order it was made.
    t.doc->Redo();
    for (std::size_t i = 0; i < std::size(encodings); ++i) {
        t.doc->Redo();
        QVERIFY(t.edit->Bytes() == texts[i + 1]);
        QCOMPARE(t.doc->Encoding(), encodings[i]);
    }
    QVERIFY(!t.doc->CanRedo());
    // Deleting the form closes the tab; Settle lets the posted release run before the document is
    // checked.
    delete t.doc->Form();
    t.env.Settle();
    QVERIFY(!t.doc->HasView());
    QCOMPARE(t.env.services.unexpected, 0);
}

void TestBackgroundFiles::escapeDuringConversionRestoresAll_data()
{
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("escapeAtPercent");
    QTest::newRow("changed, early") << true << 20;
    QTest::newRow("changed, late") << true << 80;
    QTest::newRow("unchanged, late") << false << 80;
}

void TestBackgroundFiles::escapeDuringConversionRestoresAll()
{
    QFETCH(bool, changed);
    QFETCH(int, escapeAtPercent);
    TConvertingText t(changed);
    const long caretChars = CharsBeforeCaret(t.edit);
    const auto selection = TConvertingText::Selection(t.edit);
    const long shownDocument = DocumentPointer(t.edit);
    t.doc->SetEncoding(tarvel::cpKoi8R);
    // Reads the second space-separated word of the progress text as a number.
    const auto percent = [&] { return t.doc->Progress().section(QLatin1Char(' '), 1, 1).toInt(); };
    // Waits until the conversion passes the given share, so Esc comes early or late in it.
    while (t.doc->IsLoading() && percent() < escapeAtPercent)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QVERIFY(t.doc->IsLoading());
    QTest::keyClick(t.edit, Qt::Key_Escape);
    // Esc ends the conversion at once, without waiting for the worker.
    QVERIFY(!t.doc->IsLoading());
    t.env.Settle();
    QCOMPARE(DocumentPointer(t.edit), shownDocument);
    // Nothing half-converted is kept for redo.
    QCOMPARE(t.edit->KeptDocumentCount(), std::size_t(0));
    QVERIFY(t.edit->Bytes() == t.before);
    QCOMPARE(t.doc->Encoding(), int(tarvel::cpWindows));
    QCOMPARE(t.doc->IsModified(), changed);
    QVERIFY(!IsReadOnly(t.edit));
    QCOMPARE(t.doc->Progress(), QString());
    QCOMPARE(t.doc->Notice(), QStringLiteral("The text was not converted."));
    QCOMPARE(CharsBeforeCaret(t.edit), caretChars);
    QCOMPARE(TConvertingText::Selection(t.edit), selection);
    // No half-read text to redo; the history before is whole.
    t.doc->Redo();
    QVERIFY(t.edit->Bytes() == t.before);
    // Two undos: with the change, they go back to the bytes as loaded; without it, nothing is left
    // to undo and the text stays the same.
    t.doc->Undo();
    t.doc->Undo();
    QVERIFY(t.edit->Bytes() == (changed ? t.original : t.before));
    t.doc->Redo();
    t.doc->Redo();
    QVERIFY(t.edit->Bytes() == t.before);
    QCOMPARE(t.env.services.unexpected, 0);
}

void TestBackgroundFiles::unencodableTextAsksBeforeConverting()
{
    // Japanese text that KOI8-R cannot hold is added to the Cyrillic lines, so the conversion must
    // ask first.
    TConvertingText t(true, CyrillicLines(1500) + "日本\n");
    const QByteArray replaced = t.ConvertedAtOnce(tarvel::cpKoi8R, QMessageBox::Yes);
    QVERIFY(replaced.contains("??"));
    // Cleared so the counts below take in only the questions of the background conversions.
    t.env.services.messages.clear();

    // Declined: nothing changes.
    t.env.services.answers.push_back(QMessageBox::Cancel);
    t.doc->SetEncoding(tarvel::cpKoi8R);
    FinishLoad(t.doc);
    QCOMPARE(t.env.services.messages.size(), std::size_t(1));
    QVERIFY(t.env.services.LastMessage().contains(QStringLiteral("cannot hold")));
    QVERIFY(t.edit->Bytes() == t.before);
    QCOMPARE(t.doc->Encoding(), int(tarvel::cpWindows));
    QVERIFY(t.doc->IsModified());
    QVERIFY(!IsReadOnly(t.edit));
    t.doc->Undo();
    QVERIFY(t.edit->Bytes() == t.original);
    t.doc->Redo();

    // Accepted: read again with replacement characters, as at once.
    t.env.services.answers.push_back(QMessageBox::Yes);
    t.doc->SetEncoding(tarvel::cpKoi8R);
    FinishLoad(t.doc);
    QVERIFY(t.edit->Bytes() == replaced);
    // Two messages: the declined question and this accepted one.
    QCOMPARE(t.env.services.messages.size(), std::size_t(2));
    QCOMPARE(t.doc->Encoding(), int(tarvel::cpKoi8R));
    QCOMPARE(t.env.services.unexpected, 0);
}

void TestBackgroundFiles::closingTabDuringConversion()
{
    TConvertingText t(true);
    t.doc->SetEncoding(tarvel::cpKoi8R);
    // At most 20 turns, so the conversion is still under way when the tab goes.
    for (int i = 0; i < 20 && t.doc->IsLoading(); ++i)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QVERIFY(t.doc->IsLoading());
    // Deleting the form mid-conversion must stop the worker and release the document.
    delete t.doc->Form();
    t.env.Settle();
    QVERIFY(!t.doc->HasView());
    QVERIFY(!t.doc->IsLoading());
}

// Closing asks about the text the conversion started from, and Yes saves
// that text, in its own encoding, instead of being refused.
void TestBackgroundFiles::savingOnCloseDuringConversion()
{
    TConvertingText t(true);
    QTemporaryDir dir;
    const QString file = dir.filePath("kept.txt");
    std::string expected;
    // The expected file is the text from before the conversion, encoded in the Windows page with
    // charset 1251.
    QVERIFY(tarvel::EncodeText(std::string_view(t.before.constData(), std::size_t(t.before.size())), tarvel::cpWindows,
                               1251, false, expected)
                .Ok);
    t.doc->SetEncoding(tarvel::cpKoi8R);
    for (int i = 0; i < 20 && t.doc->IsLoading(); ++i)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QVERIFY(t.doc->IsLoading());
    // Yes to the save question, then a name for the untitled document's Save As.
    t.env.services.answers.push_back(QMessageBox::Yes);
    t.env.services.saveNames.push_back(file);
    // Stops the conversion and saves the former text instead of refusing because a conversion is
    // running.
    QVERIFY(t.doc->AskSaveChanges());
    QVERIFY(!t.doc->IsLoading());
    QVERIFY(!t.doc->IsModified());
    QCOMPARE(t.doc->Encoding(), int(tarvel::cpWindows));
    QCOMPARE(ReadAll(file), QByteArray::fromStdString(expected));
    QCOMPARE(t.env.services.unexpected, 0);
}

void TestBackgroundFiles::loadComesInStepsReadOnly_data()
{
    QTest::addColumn<bool>("userReadOnly");
    QTest::newRow("editable file") << false;
    QTest::newRow("locked by the user") << true;
}

void TestBackgroundFiles::loadComesInStepsReadOnly()
{
    QFETCH(bool, userReadOnly);
    const TBackgroundSizes sizes(1, 256, std::uint64_t(1) << 40);
    TEditorTestEnv env;
    QTemporaryDir dir;
    const QString file = dir.filePath("big.txt");
    // Windows line breaks, so the detected end-of-line mode can be checked after the load.
    const QByteArray text = NumberedLines(2000, "\r\n");
    QVERIFY(WriteAll(file, text));

    auto doc = env.NewDocument();
    doc->ApplyOptions(EditorOptions);
    // The user's lock is set before opening and must still hold once the load ends.
    doc->SetReadOnly(userReadOnly);
    QVERIFY(doc->OpenFile(file));
    TCodeEdit *edit = doc->CodeEditor();
    QVERIFY(doc->IsLoading());
    QVERIFY(doc->Progress().startsWith(QLatin1String("Loading ")));
    QVERIFY(!doc->CanSave());

    // Let a few blocks in, then try to type while the rest comes.
    for (int i = 0; i < 5 && edit->Bytes().size() < 2000; ++i)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QVERIFY(doc->IsLoading());
    QVERIFY(edit->Bytes().size() > 0);
    QVERIFY(edit->Bytes().size() < text.size());
    QVERIFY(IsReadOnly(edit));
    // The mode shows read-only while the load runs, whatever the user's own setting.
    QCOMPARE(doc->ModeText(), QStringLiteral("Read Only"));
    QTest::keyClicks(edit, "typed");
    QVERIFY(!edit->Bytes().contains("typed"));
    QVERIFY(!doc->IsModified());

    QStringList progress;
    FinishLoad(doc, &progress);
    QCOMPARE(edit->Bytes(), text);
    // The rest fills on the worker at its own pace: how many steps the
    // window sees of it is not fixed.
    QVERIFY(!progress.isEmpty() && progress.first().startsWith(QLatin1String("Loading ")));
    QVERIFY(doc->Progress().isEmpty());
    QCOMPARE(IsReadOnly(edit), userReadOnly);
    QVERIFY(!doc->IsModified());
    // A freshly loaded text has no undo history.
    QVERIFY(!edit->isUndoAvailable());
    QCOMPARE(doc->Encoding(), int(tarvel::cpWindows));
    QCOMPARE(edit->eolMode(), QsciScintilla::EolWindows);
    QCOMPARE(env.TabText(0), QStringLiteral("big.txt"));
    QCOMPARE(env.services.unexpected, 0);
}

void TestBackgroundFiles::escapeStopsLoadAndClosesTab()
{
    TLoadingFile loading;
    TEditorTestEnv &env = loading.env;
    const QString &file = loading.file;
    const QByteArray &text = loading.text;
    const QTemporaryDir &dir = loading.dir;
    auto doc = loading.doc;
    QVERIFY(doc && doc->IsLoading());
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

    // On a first load there is no former text to go back to, so Esc closes the tab.
    QTest::keyClick(doc->CodeEditor(), Qt::Key_Escape);
    QVERIFY(!doc->IsLoading());
    env.Settle();
    QCOMPARE(env.pages->count(), 0);
    QVERIFY(!doc->HasView());
    // Nothing asked, nothing written.
    QVERIFY(env.services.messages.empty());
    QCOMPARE(ReadAll(file), text);
    // Only the test file is in the folder: the stopped load left nothing beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("big.txt")});
}

void TestBackgroundFiles::smallFileLoadsAtOnce()
{
    // With a 1 MiB threshold, 100 numbered lines of 1992 bytes load at once.
    const TBackgroundSizes sizes(1 << 20, 128, std::uint64_t(1) << 40);
    TEditorTestEnv env;
    QTemporaryDir dir;
    const QString file = dir.filePath("small.txt");
    const QByteArray text = NumberedLines(100, "\n");
    QVERIFY(WriteAll(file, text));
    auto doc = env.Open(file);
    QVERIFY(!doc->IsLoading());
    QCOMPARE(doc->CodeEditor()->Bytes(), text);
    QVERIFY(doc->Progress().isEmpty());
}

// A large file fills a document of its own beside the window, which then
// takes the shown one's place: it must behave as a text loaded at once.
void TestBackgroundFiles::filledDocumentWorksAsLoadedAtOnce()
{
    using Sci = QsciScintillaBase;
    TEditorTestEnv env;
    QTemporaryDir dir;
    const QString file = dir.filePath("big.cpp");
    QByteArray text;
    for (int i = 0; i < 1500; ++i)
        text += "int value" + QByteArray::number(i) + " = 1; // Привет\r\n";
    QVERIFY(WriteAll(file, text));
    // A tab size other than the default, to check it reaches the document filled in the
    // background.
    EditorOptions.TabSize = 3;
    std::shared_ptr<TEditor> docs[2];
    for (int background = 0; background < 2; ++background) {
        // Scoped to one pass: the first document loads at once, the second in the background, and
        // each pass restores the thresholds as it ends.
        const TBackgroundSizes sizes(background ? 1 : std::uint64_t(1) << 40, 256, std::uint64_t(1) << 40);
        docs[background] = env.NewDocument();
        docs[background]->ApplyOptions(EditorOptions);
        const long shown = docs[background]->CodeEditor()->SendScintilla(Sci::SCI_GETDOCPOINTER);
        QVERIFY(docs[background]->OpenFile(file));
        QCOMPARE(docs[background]->IsLoading(), bool(background));
        FinishLoad(docs[background]);
        // Only the background load swaps in a new document; the immediate one fills the shown
        // document.
        QCOMPARE(docs[background]->CodeEditor()->SendScintilla(Sci::SCI_GETDOCPOINTER) != shown, bool(background));
    }
    // Puts the global option back for whatever runs afterwards.
    EditorOptions.TabSize = TEditorOptions().TabSize;
    TCodeEdit *atOnce = docs[0]->CodeEditor();
    TCodeEdit *filled = docs[1]->CodeEditor();
    QCOMPARE(filled->Bytes(), text);
    // Each Scintilla setting of the filled document must match the one loaded at once.
    for (unsigned message : {Sci::SCI_GETCODEPAGE, Sci::SCI_GETTABWIDTH, Sci::SCI_GETUSETABS, Sci::SCI_GETINDENT,
                             Sci::SCI_GETEOLMODE, Sci::SCI_GETLEXER, Sci::SCI_GETREADONLY, Sci::SCI_GETLINECOUNT,
                             Sci::SCI_GETMODIFY, Sci::SCI_CANUNDO})
        QCOMPARE(filled->SendScintilla(message), atOnce->SendScintilla(message));
    QCOMPARE(filled->SendScintilla(Sci::SCI_GETTABWIDTH), 3L);
    char wordsFilled[256] = {}, wordsAtOnce[256] = {};
    filled->SendScintilla(Sci::SCI_GETWORDCHARS, 0UL, wordsFilled);
    atOnce->SendScintilla(Sci::SCI_GETWORDCHARS, 0UL, wordsAtOnce);
    QCOMPARE(QByteArray(wordsFilled), QByteArray(wordsAtOnce));
    // Highlighted the same, to the last line.
    for (TCodeEdit *edit : {atOnce, filled})
        edit->Lexer()->StyleNow(-1);
    const unsigned long last = static_cast<unsigned long>(filled->SendScintilla(Sci::SCI_GETLENGTH) - 10);
    // In the first line, position 0 falls on "int", 4 on "value0" and 22 inside the comment after
    // the 19 bytes "int value0 = 1; // ".
    for (unsigned long pos : {0UL, 4UL, 22UL, last})
        QCOMPARE(filled->SendScintilla(Sci::SCI_GETSTYLEAT, pos), atOnce->SendScintilla(Sci::SCI_GETSTYLEAT, pos));
    // Edited, undone and saved as any text.
    filled->SendScintilla(Sci::SCI_DOCUMENTEND);
    QTest::keyClicks(filled, "end");
    QVERIFY(docs[1]->IsModified());
    QVERIFY(filled->Bytes().endsWith("end"));
    docs[1]->Undo();
    QCOMPARE(filled->Bytes(), text);
    QVERIFY(!docs[1]->IsModified());
    QTest::keyClicks(filled, "x");
    // The document has a file name, so this save writes straight to it.
    docs[1]->Save();
    QCOMPARE(ReadAll(file), text + "x");
    QCOMPARE(env.services.unexpected, 0);
}

// Only the first block is shown while the rest fills elsewhere: the text's
// other figures must come from the whole of it.
void TestBackgroundFiles::blankFirstBlockIsNoEmptyText()
{
    const TBackgroundSizes sizes(1, 256, std::uint64_t(1) << 40);
    TEditorTestEnv env;
    QTemporaryDir dir;
    const QString file = dir.filePath("blank.txt");
    // The first 256-byte block is all line breaks; the rest of the text comes later.
    QVERIFY(WriteAll(file, QByteArray(1000, '\n') + "text\n"));
    auto doc = env.Open(file);
    FinishLoad(doc);
    // Empty and findable are judged on the whole text, not on the blank first block.
    QVERIFY(!doc->IsEmpty());
    QVERIFY(doc->CanFind());
}

void TestBackgroundFiles::reloadAndReencodeGoThroughBackground()
{
    TEditorTestEnv env;
    QTemporaryDir dir;
    const QString file = dir.filePath("big.txt");
    QVERIFY(WriteAll(file, NumberedLines(500, "\n")));
    auto doc = env.Open(file);
    TCodeEdit *edit = doc->CodeEditor();
    edit->GoToLine(300);

    // Set after the first open, so that open uses the thresholds already in force and only the
    // reloads go to the background.
    const TBackgroundSizes sizes(1, 256, std::uint64_t(1) << 40);
    // Another program rewrites it: the reload comes in the background and
    // keeps the caret line.
    const QByteArray changed = NumberedLines(600, "\n").replace("line", "LINE");
    QVERIFY(WriteAll(file, changed));
    doc->FileChangedOnDisk();
    QVERIFY(doc->IsLoading());
    FinishLoad(doc);
    QCOMPARE(edit->Bytes(), changed);
    QCOMPARE(doc->Notice(), QStringLiteral("Reloaded: the file changed on disk."));
    int line = 0, index = 0;
    edit->getCursorPosition(&line, &index);
    QCOMPARE(line, 299);

    // Another encoding rereads the file's own bytes the same way.
    const QByteArray koi8 = "\xF3\xEC\xEF\xF7\xEF\n"; // "СЛОВО" in KOI8-R
    QVERIFY(WriteAll(file, koi8.repeated(200)));
    doc->FileChangedOnDisk();
    FinishLoad(doc);
    // Reads the file's own bytes again under another encoding, through the background as well.
    doc->SetEncoding(20866);
    QVERIFY(doc->IsLoading());
    FinishLoad(doc);
    QCOMPARE(doc->Encoding(), 20866);
    QCOMPARE(edit->Bytes(), QByteArray("СЛОВО\n").repeated(200));
    // Rereading in another encoding is no edit of the text.
    QVERIFY(!doc->IsModified());
    QCOMPARE(env.services.unexpected, 0);
}

void TestBackgroundFiles::escapeDuringReloadKeepsFormerText()
{
    TEditorTestEnv env;
    QTemporaryDir dir;
    const QString file = dir.filePath("big.txt");
    const QByteArray before = NumberedLines(100, "\n");
    QVERIFY(WriteAll(file, before));
    auto doc = env.Open(file);

    // Set after the first open, so only the reload goes to the background.
    const TBackgroundSizes sizes(1, 128, std::uint64_t(1) << 40);
    QVERIFY(WriteAll(file, NumberedLines(3000, "\n")));
    doc->FileChangedOnDisk();
    QVERIFY(doc->IsLoading());
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QTest::keyClick(doc->CodeEditor(), Qt::Key_Escape);
    QVERIFY(!doc->IsLoading());
    env.Settle();
    QVERIFY(doc->HasView());
    // Esc during a reload keeps the former text and tab, unlike Esc during a first load.
    QCOMPARE(doc->CodeEditor()->Bytes(), before);
    QVERIFY(!IsReadOnly(doc->CodeEditor()));
    QVERIFY(doc->Progress().isEmpty());
}

void TestBackgroundFiles::saveInBackgroundWritesSameBytes()
{
    TSavingFile saving;
    TEditorTestEnv &env = saving.env;
    const QString &file = saving.file;
    auto doc = saving.doc;
    QVERIFY(doc);
    // UTF-16 encoding, so the written bytes differ clearly from the shown text.
    doc->SetEncoding(tarvel::cpUtf16);
    const QByteArray text = NumberedLines(1000, "\n");
    doc->CodeEditor()->LoadBytes(text);
    doc->CodeEditor()->SetModified(true);

    // Runs inside the save: posted before it starts, so first in its loop.
    bool sawSaving = false, sawReadOnly = false;
    // Queued before DoSave, so it runs in the save's own event loop while the save is under way.
    QMetaObject::invokeMethod(
        env.pages.get(),
        [&] {
            sawSaving = doc->IsSaving() && doc->Progress().startsWith(QLatin1String("Saving "));
            sawReadOnly = IsReadOnly(doc->CodeEditor());
        },
        Qt::QueuedConnection);
    QVERIFY(doc->DoSave());
    QVERIFY(sawSaving);
    QVERIFY(sawReadOnly);
    QVERIFY(!IsReadOnly(doc->CodeEditor()));
    QVERIFY(!doc->IsModified());
    QVERIFY(doc->Progress().isEmpty());
    const QByteArray written = ReadAll(file);
    // The first two bytes are the little-endian UTF-16 byte order mark; the rest is decoded as
    // UTF-16 and compared with the text.
    QCOMPARE(written.left(2), QByteArray("\xFF\xFE"));
    QCOMPARE(QString::fromUtf16(reinterpret_cast<const char16_t *>(written.constData() + 2), (written.size() - 2) / 2),
             QString::fromUtf8(text));
}

void TestBackgroundFiles::escapeStopsSaveAndKeepsFile()
{
    TSavingFile saving;
    TEditorTestEnv &env = saving.env;
    const QString &file = saving.file;
    auto doc = saving.doc;
    QVERIFY(doc);
    // Large enough that the worker is still at it when Esc comes.
    doc->CodeEditor()->LoadBytes(NumberedLines(1500000, "\n"));
    doc->CodeEditor()->SetModified(true);
    // The queued Esc runs inside the save's loop.
    QMetaObject::invokeMethod(
        env.pages.get(), [&] { QTest::keyClick(doc->CodeEditor(), Qt::Key_Escape); }, Qt::QueuedConnection);
    // A stopped save reports failure and leaves the text modified.
    QVERIFY(!doc->DoSave());
    QVERIFY(doc->IsModified());
    QVERIFY(env.services.messages.empty());
    QCOMPARE(ReadAll(file), QByteArray("old\n"));
    // No temporary file is left beside the kept one.
    QCOMPARE(QDir(saving.dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("save.txt")});
    QVERIFY(!IsReadOnly(doc->CodeEditor()));
}

void TestBackgroundFiles::saveRefusedWhileLoading()
{
    TLoadingFile loading;
    const QString &file = loading.file;
    const QByteArray &text = loading.text;
    auto doc = loading.doc;
    QVERIFY(doc && doc->IsLoading());
    // Saving is refused while the load runs; the file on disk must stay as written.
    QVERIFY(!doc->DoSave());
    FinishLoad(doc);
    QCOMPARE(ReadAll(file), text);
}

// Another ANSI page reads a large Windows text again the same way; the page
// is the document's only once the text is in.
void TestBackgroundFiles::charsetRereadGoesThroughBackground()
{
    TConvertingText t(true);
    auto other = t.env.NewDocument();
    other->ApplyOptions(EditorOptions);
    other->CodeEditor()->LoadBytes(t.before);
    TDocumentLoader::BackgroundSize = std::uint64_t(1) << 40;
    // With the threshold raised, a second document rereads the same bytes in the new charset at
    // once, giving the reference result.
    other->SetCharset(1252);
    // Back to 1, the fixture's value, so this document's reread goes through the background.
    TDocumentLoader::BackgroundSize = 1;
    const QByteArray expected = other->CodeEditor()->Bytes();
    QVERIFY(expected != t.before);

    const int formerCharset = t.doc->Charset();
    t.doc->SetCharset(1252);
    QVERIFY(t.doc->IsLoading());
    // The charset does not change until the reread text is in.
    QCOMPARE(t.doc->Charset(), formerCharset);
    FinishLoad(t.doc);
    QVERIFY(t.edit->Bytes() == expected);
    QCOMPARE(t.doc->Charset(), 1252);
    // Only the charset changes; the encoding stays the Windows page.
    QCOMPARE(t.doc->Encoding(), int(tarvel::cpWindows));
    t.doc->Undo();
    QVERIFY(t.edit->Bytes() == t.before);
}

// Builds the application object and runs every private slot as a test.
QTEST_MAIN(TestBackgroundFiles)
#include "tst_background_files.moc"

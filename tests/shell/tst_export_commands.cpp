// The four export commands: the save dialog they ask, the file they write
// and the three formats they put on the clipboard.

#include "MainFormTestEnv.h"
#include "ScriptedServices.h"

#include "app/CodeEdit.h"
#include "app/CommandsDataModule.h"
#include "app/TarvelMainForm.h"

#include <QAction>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Scripted services that record every export dialog request and answer from a queue of names. An
// empty queue answers with an empty name, which the command takes as a cancel, as the first
// trigger in toFileAsksAndWrites shows.
class TExportServices : public TScriptedServices {
public:
    struct TRequest {
        QString title, filter, suffix, folder, proposed;
    };
    std::vector<TRequest> requests;
    std::deque<QString> exportNames;
    std::unique_ptr<QMimeData> clipboard;

    QString ExportFileName(const QString &title, const QString &filter, const QString &suffix, const QString &folder,
                           const QString &proposed) override
    {
        requests.push_back({title, filter, suffix, folder, proposed});
        if (exportNames.empty())
            return {};
        QString name = exportNames.front();
        exportNames.pop_front();
        return name;
    }
    // Takes ownership of the data and deletes any earlier clipboard contents, so the test can read
    // the formats after the command returns.
    void SetClipboardData(QMimeData *data) override { clipboard.reset(data); }
};

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened gives an empty array, so a missing export fails the content
    // checks that follow.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestExportCommands : public TMainFormTest {
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<TExportServices> exports;

    TCommandsDataModule *dm() const { return form->CommandsModule(); }
    TCodeEdit *openFile(const QString &name, const QByteArray &content)
    {
        return OpenWrittenFile(dir.filePath(name), content);
    }

private slots:
    void init()
    {
        QVERIFY(StartMainForm());
        exports = std::make_unique<TExportServices>();
    }
    void cleanup()
    {
        // Checked before the services are destroyed and the form is stopped.
        QCOMPARE(exports->unexpected, 0);
        exports.reset();
        QCOMPARE(StopMainForm(), 0);
    }

    void toFileAsksAndWrites()
    {
        QVERIFY(openFile("report.cpp", "/* Жук */\nint x;\n"));
        QVERIFY(dm()->actFileExportHTMLFile->isEnabled());
        dm()->actFileExportHTMLFile->trigger(); // cancelled
        QCOMPARE(exports->requests.size(), std::size_t(1));
        const auto &asked = exports->requests[0];
        QCOMPARE(asked.title, QStringLiteral("Export to HTML"));
        QCOMPARE(asked.filter, QStringLiteral("HTML Documents (*.htm;*.html)|*.htm;*.html"));
        QCOMPARE(asked.suffix, QStringLiteral("htm"));
        // The proposed name is the document's base name with .html, even though the dialog's
        // default suffix is htm; the folder is the document's own folder.
        QCOMPARE(asked.proposed, QStringLiteral("report.html"));
        QCOMPARE(asked.folder, dir.path());
        QVERIFY(!QFile::exists(dir.filePath("report.html")));

        const QString html = dir.filePath("out.html"), rtf = dir.filePath("out.rtf");
        // The two queued names answer the next two triggers in order: HTML first, then RTF.
        exports->exportNames = {html, rtf};
        dm()->actFileExportHTMLFile->trigger();
        dm()->actFileExportRTFFile->trigger();
        QCOMPARE(exports->requests.back().proposed, QStringLiteral("report.rtf"));
        const QByteArray page = readAll(html);
        QVERIFY(page.startsWith("<!DOCTYPE html"));
        QVERIFY(page.contains("<span class=\"cpp1-comment\">/* Жук */"));
        QVERIFY(readAll(rtf).contains("\\u1046?\\u1091?\\u1082?"));
    }

    void clipboardCarriesTheFormats()
    {
        TCodeEdit *edit = openFile("c.cpp", "int a;\n/* one\ntwo */ b;\n");
        QVERIFY(edit);
        // From inside the comment on its second line.
        const long from = edit->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, 2L);
        edit->SendScintilla(QsciScintilla::SCI_SETSEL, from, from + 6);
        settle();
        dm()->actFileExportHTMLClipbrd->trigger();
        QVERIFY(exports->clipboard);
        const QString plain = exports->clipboard->text();
        QVERIFY2(plain.startsWith("<pre>"), qPrintable(plain));
        // Exported lines end in CR LF. The plain text holds only the pre fragment, while the html
        // format holds a full page with its style sheet.
        QVERIFY(plain.contains("<span class=\"cpp1-comment\">two */\r\n</span>"));
        const QByteArray page = exports->clipboard->data("text/html");
        QVERIFY(page.startsWith("<!DOCTYPE html"));
        QVERIFY(page.contains(".cpp1-comment {"));
        QVERIFY(page.contains("<span class=\"cpp1-comment\">two */\r\n</span>"));

        // An empty selection is set before the RTF command runs.
        edit->SendScintilla(QsciScintilla::SCI_SETSEL, 0L, 0L);
        settle();
        dm()->actFileExportRTFClipbrd->trigger();
        const QByteArray rtf = exports->clipboard->data("text/rtf");
        QVERIFY(rtf.startsWith("{\\rtf1"));
        QCOMPARE(exports->clipboard->data("application/rtf"), rtf);
        // The same RTF bytes go out under text/rtf, application/rtf and plain text.
        QCOMPARE(exports->clipboard->text().toUtf8(), rtf);
    }
};

QTEST_MAIN(TestExportCommands)
#include "tst_export_commands.moc"

/*
 * Runs the print-to-PDF command: RunPrintPdfCommand checks the argument count, sets up an
 * offscreen application and a message filter, then calls PrintFile. PrintFile sets up console UI
 * services and a highlighter host as the global services before it loads options or builds the
 * editor form, and clears them again after the form and engine are gone. Between those steps it
 * opens FILE in a form, loads the print engine from it, points the printer at a PDF file and maps
 * the print result to an exit code.
 */
#include "print/PrintPdfCommand.h"

#include "app/CodeEdit.h"
#include "app/EditorForm.h"
#include "app/EditorOptions.h"
#include "app/Services.h"
#include "app/ShellHost.h"
#include "highlighters/HighlighterCatalogue.h"
#include "print/DocumentPrint.h"
#include "print/EditPrint.h"
#include "settings/ui/SettingsStore.h"

#include <QApplication>
#include <QFileInfo>
#include <QPageLayout>

#include <cstdio>
#include <cstring>

namespace {

// Matched against the first argument only, by exact string comparison.
constexpr const char *Option = "--print-pdf";
constexpr int ArgumentCount = 4; // program, option, OUT, FILE
// Exit codes of the command: written, failed to read or print, wrong command line.
constexpr int ExitWritten = 0;
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;

// Each report is one line on standard error with the program's prefix; line breaks inside the
// message become spaces.
void Report(const QString &text)
{
    QString line = text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    std::fprintf(stderr, "tarvel: %s\n", line.toLocal8Bit().constData());
}

// No one to ask: a message goes to standard error, a question is declined.
class TConsoleServices final : public IUiServices {
public:
    int reported = 0;
    // Every message is printed; the answer declines where it can, choosing Cancel when offered,
    // otherwise No, otherwise Ok.
    QMessageBox::StandardButton MessageBox(const QString &text, QMessageBox::Icon,
                                           QMessageBox::StandardButtons buttons) override
    {
        Report(text);
        ++reported;
        return buttons.testFlag(QMessageBox::Cancel) ? QMessageBox::Cancel
               : buttons.testFlag(QMessageBox::No)   ? QMessageBox::No
                                                     : QMessageBox::Ok;
    }
    // File pickers, input and the print dialog all decline: an empty name or false.
    QString OpenFileName(const QString &, int &, const QString &) override { return {}; }
    QString SaveFileName(const QString &, const QString &, const QString &) override { return {}; }
    bool InputQuery(const QString &, const QString &, QString &) override { return false; }
    bool PrintDialog(QPrinter &, int) override { return false; }
};

// The highlighters a document picks by its name, with their stored settings.
class TCatalogueHost final : public IShellHost {
public:
    // Stored highlighter settings are loaded into the catalogue once, when the host is built.
    TCatalogueHost() { TSettingsStore::LoadHighlighterSettings(catalogue_); }
    tarvel::TCustomHighlighter *HighlighterForFile(const QString &fileName) override
    {
        return catalogue_.PickHighlighterByName(fileName.toStdString());
    }

private:
    tarvel::THighlighterCatalogue catalogue_;
};

// Standard error carries one line for a failure, not the toolkit's chatter.
void DropQtNotes(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Only critical and fatal messages get through, formatted by Qt's own pattern; all others are
    // dropped.
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, message).toLocal8Bit().constData());
}

int PrintFile(const QString &out, const QString &file)
{
    const QFileInfo info(file);
    // A missing, non-regular or unreadable FILE fails before anything is set up.
    if (!info.isFile() || !info.isReadable()) {
        Report(QStringLiteral("cannot read %1").arg(file));
        return ExitFailed;
    }
    TConsoleServices console;
    SetUiServices(&console);
    TCatalogueHost host;
    SetShellHost(&host);
    TSettingsStore().LoadOptions(EditorOptions);

    int result = ExitFailed;
    {
        TEditorForm form;
        const std::shared_ptr<TEditor> document = form.Document();
        document->ApplyOptions(EditorOptions);
        const QString path = info.absoluteFilePath();
        // When the file does not open, result stays ExitFailed and nothing is reported here.
        if (document->OpenFile(path)) {
            TEditPrint engine;
            LoadPrintEngine(engine, form.CodeEditor, path);
            // The paper Print would use: the default printer's, when there is one.
            QPrinter &printer = engine.Printer();
            // The layout is read before the output format changes and set again after it, so the
            // PDF keeps the paper size and margins the printer had.
            const QPageLayout paper = printer.pageLayout();
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setPageLayout(paper);
            printer.setOutputFileName(out);
            QString error;
            switch (engine.Print(printer, 0, 0, error)) {
            case TPrintResult::Failed: Report(error); break;
            case TPrintResult::Printed: result = ExitWritten; break;
            // An empty result and a cancelled one both count as a failure, with the same message.
            case TPrintResult::Nothing:
            case TPrintResult::Cancelled: Report(QStringLiteral("nothing to print in %1").arg(file)); break;
            }
        }
    }
    SetShellHost(nullptr);
    SetUiServices(nullptr);
    return result;
}

} // namespace

bool IsPrintPdfCommand(int argc, char **argv)
{
    return argc > 1 && std::strcmp(argv[1], Option) == 0;
}

int RunPrintPdfCommand(int argc, char **argv)
{
    // Exactly OUT and FILE must follow the option; any other count prints usage and returns 2.
    if (argc != ArgumentCount) {
        std::fprintf(stderr, "usage: tarvel %s OUT.pdf FILE\n", Option);
        return ExitUsage;
    }
    // Chosen before the application object exists: no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Installed before the application object exists, so messages from its startup are filtered
    // too.
    qInstallMessageHandler(DropQtNotes);
    QApplication app(argc, argv);
    QApplication::setApplicationName(AppTitle);
    // Paths are decoded with the local 8-bit encoding, the same one Report uses for output.
    return PrintFile(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
}

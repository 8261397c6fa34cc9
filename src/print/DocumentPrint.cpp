/*
 * Sets up a TEditPrint from an editor control and drives three paths. LoadPrintEngine copies the
 * editor's font, the control and the file name into the engine. PrintDocument lays the text out to
 * bound the print dialog, then hands over to RunPrintJob. PreviewDocument opens the modal preview
 * on the whole text. RunPrintJob reads the copies and page range the dialog left on the engine's
 * printer, and passes them to Print with a progress dialog.
 */
#include "print/DocumentPrint.h"

#include "app/CodeEdit.h"
#include "app/EditorFont.h"
#include "app/EditorOptions.h"
#include "app/Services.h"
#include "print/EditPrint.h"
#include "print/PreviewForm.h"
#include "print/PrintProgressDialog.h"

#include <QApplication>

namespace {

// What an unset font size gives, as for the editor.
constexpr int DefaultFontPointSize = 10;

} // namespace

void LoadPrintEngine(TEditPrint &engine, TCodeEdit *edit, const QString &fileName)
{
    // A FontSize of zero or below falls back to 10 points.
    const int size = EditorOptions.FontSize > 0 ? EditorOptions.FontSize : DefaultFontPointSize;
    engine.Load(edit, EditorFont(EditorOptions.FontName, size));
    engine.DocTitle = fileName;
}

void RunPrintJob(TEditPrint &engine, QWidget *parent)
{
    QPrinter &printer = engine.Printer();
    engine.Copies = printer.copyCount();
    int first = 0, last = 0;
    // Only a page range with both ends positive narrows the job; otherwise first and last stay 0,
    // which Print reads as no bound.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0 && printer.toPage() > 0) {
        first = printer.fromPage();
        last = printer.toPage();
    }
    TPrintProgressDialog progress(parent, QStringLiteral("Printing..."));
    QString error;
    if (engine.Print(printer, first, last, error, progress.Callback()) == TPrintResult::Failed)
        ShowError(error);
}

void PrintDocument(TEditPrint &engine, TCodeEdit *edit, const QString &fileName, bool selectedOnly)
{
    if (!edit)
        return;
    // Laid out before the dialog, which then offers only pages that exist.
    const bool lastSelectedOnly = engine.SelectedOnly;
    LoadPrintEngine(engine, edit, fileName);
    engine.SelectedOnly = selectedOnly;
    // Counted with SelectedOnly already set, so a block print offers only the pages the selection
    // fills.
    const int pages = engine.PageCount(engine.Printer());
    if (!UiServices().PrintDialog(engine.Printer(), pages)) {
        // When PrintDialog returns false, the flag goes back to what it was before this call.
        engine.SelectedOnly = lastSelectedOnly;
        return;
    }
    RunPrintJob(engine, edit->window());
}

void PreviewDocument(TEditPrint &engine, TCodeEdit *edit, const QString &fileName)
{
    if (!edit)
        return;
    LoadPrintEngine(engine, edit, fileName);
    // The preview shows, and prints, the whole text even after a block print.
    engine.SelectedOnly = false;
    TPreviewForm form(engine, edit->window());
    form.exec();
}

#pragma once
// Print, Print block and Print preview of a document.

#include <QString>

class QWidget;
class TCodeEdit;
class TEditPrint;

// Takes the editor's face and size, tab width and highlighter from the
// control; DocTitle becomes the document's full file name (empty untitled).
void LoadPrintEngine(TEditPrint &engine, TCodeEdit *edit, const QString &fileName);

// The print dialog, bounded by the pages the text fills, then the print of
// the whole text or exactly the selected characters.
void PrintDocument(TEditPrint &engine, TCodeEdit *edit, const QString &fileName, bool selectedOnly);

// The whole text in the preview window, shown modally.
void PreviewDocument(TEditPrint &engine, TCodeEdit *edit, const QString &fileName);

// Prints on the engine's printer what its last dialog chose (range and
// copies), with progress; a failure is shown.
void RunPrintJob(TEditPrint &engine, QWidget *parent);

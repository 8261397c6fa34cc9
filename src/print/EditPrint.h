#pragma once
// The print engine of a document: the editing control's printer fed with a
// copy of the text to print (the whole text or exactly the selected
// characters) in a hidden control of its own, with the document's styles on a
// white page, no line numbers, and our page margins.

#include "app/CodeEdit.h"

#include <Qsci/qsciprinter.h>

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QPageLayout;
class QPagedPaintDevice;
class QPainter;
class QsciScintilla;
class THighlighterLexer;
namespace tarvel { class TCustomHighlighter; }

// Millimetres around the text, from the paper's edges. Header and footer
// distances are kept for completeness; no header or footer lines are printed.
struct TPrintMargins {
    double Left = 25;
    double Right = 15;
    double Top = 25;
    double Bottom = 25;
    double Header = 15;
    double Footer = 15;
    bool MirrorMargins = false;
};

// Told after each page with the pages done and the pages to do (0 when not
// known); false cancels.
using TPrintProgress = std::function<bool(int done, int total)>;

enum class TPrintResult { Printed, Nothing, Cancelled, Failed };

class TEditPrint {
public:
    TEditPrint();
    ~TEditPrint();
    TEditPrint(const TEditPrint &) = delete;
    TEditPrint &operator=(const TEditPrint &) = delete;

    int Copies = 1;
    TPrintMargins Margins;
    QFont Font;          // replaced by the editor's at each load
    bool Colors = true;  // false prints black on white
    int TabWidth = 8;    // replaced by the editor's at each load
    QColor Color = Qt::white;
    bool Wrap = true;
    bool Highlight = true;
    bool LineNumbers = false;
    bool SelectedOnly = false;
    QString DocTitle;    // names the print job; the Title of a PDF
    tarvel::TCustomHighlighter *Highlighter = nullptr;

    // Takes the control to print from: its text, styles and selection are
    // read when pages are laid out, its tab width now.
    void Load(TCodeEdit *source, const QFont &font);
    TCodeEdit *Source() const { return source_; }

    // The printer the print dialogs work on, on the default paper.
    QsciPrinter &Printer() { return *printer_; }

    // Pages the text fills on the printer's paper; lays out, draws nothing.
    int PageCount(QPrinter &printer);
    // Draws every page once on the printer, as the preview shows them. The
    // pages drawn, or -1 when cancelled.
    int Render(QPrinter &printer, const TPrintProgress &progress = {});
    // The whole job on the printer: the range Copies times (or once, with the
    // printer making the copies when it can), in the printer's page order and
    // collation, named after DocTitle. A PDF
    // file goes through the atomic writer: a failed or cancelled job leaves
    // the file that was there. error gets the message of Failed.
    TPrintResult Print(QPrinter &printer, int first, int last, QString &error,
                       const TPrintProgress &progress = {});
    // The hidden control holding the text as it was last laid out.
    const QsciScintilla *Control() const { return control_.get(); }
    // Pages the last Render or Print drew, copies counted.
    int PagesPrinted() const { return pagesPrinted_; }

private:
    void Prepare();
    // Lays out pages first to last (0: no bound) on a painter whose origin is
    // the paper's corner, drawing them when device is given; pages after the
    // first drawn one (counted in drawn) start with a new page. The pages
    // laid out, or -1 when cancelled.
    int Paginate(QPainter &painter, const QRect &area, int first, int last, QPagedPaintDevice *device,
                 int &drawn, const TPrintProgress &progress, int total);
    // Pages in reverse order or copies not collated: the range laid out
    // first, then drawn in that order. False when cancelled.
    bool PrintInOrder(QPainter &painter, const QRect &area, int first, int last, QPrinter &printer, int copies,
                      bool reverse, bool uncollated, const TPrintProgress &progress);
    QRect TextArea(const QPageLayout &layout, int resolution) const;
    TPrintResult PrintJob(QPrinter &printer, int first, int last, QString &error, const TPrintProgress &progress);

    QPointer<TCodeEdit> source_;
    std::unique_ptr<QsciPrinter> printer_;
    std::unique_ptr<QsciScintilla> control_; // the text to print, never shown
    THighlighterLexer *lexer_ = nullptr;     // owned by control_
    int pagesPrinted_ = 0;
};

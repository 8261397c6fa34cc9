/*
 * Prints a document's text through a hidden Scintilla control. Prepare copies the source control's
 * styled cells (all text, or the selected rows) into the hidden control, merges styles that look
 * alike and applies the print settings. Paginate walks SCI_FORMATRANGE from position 0, either
 * only measuring or also drawing pages. PageCount measures on an in-memory PDF writer, Render
 * draws every page for the preview, and Print runs PrintJob, which makes copies and page order
 * with one pass per copy or through PrintInOrder. PageCount, Render and Print call Prepare first,
 * so the hidden control is refilled from the source at each call; PrintJob and PrintInOrder rely
 * on that.
 */
#include "print/EditPrint.h"

#include "app/CodeEdit.h"
#include "app/HighlighterLexer.h"
#include "base/AtomicFile.h"
#include "textops/ui/ColumnBlock.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryFile>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

using Sci = QsciScintillaBase;

constexpr double MillimetresPerInch = 25.4;
// Scintilla's margins: line numbers, symbols, folding (and two spare).
constexpr int ControlMargins = 5;
constexpr int StyleCount = 256;
// Width of the line-number margin when it is printed.
const char *const LineNumberSample = "00000";

// What a light desktop gives: a printout never takes a dark theme's colours.
QPalette LightDesktopPalette()
{
    QPalette p(Qt::black, QColor(0xF0, 0xF0, 0xF0), Qt::white, QColor(0xA0, 0xA0, 0xA0),
               QColor(0xC0, 0xC0, 0xC0), Qt::black, Qt::white, Qt::white, Qt::white);
    p.setColor(QPalette::Highlight, QColor(0x00, 0x78, 0xD7));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xE1));
    p.setColor(QPalette::ToolTipText, Qt::black);
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x6D, 0x6D, 0x6D));
    return p;
}

// The text and styles of [from, to) of the control as Scintilla's cells: a
// byte, then its style. The control styles what is not styled yet.
std::string StyledCells(QsciScintilla *edit, long from, long to)
{
    // An empty or reversed range gives no cells.
    if (to <= from)
        return {};
    // The window on screen would style a long text over later turns.
    if (auto *lexer = edit->findChild<THighlighterLexer *>(QString(), Qt::FindDirectChildrenOnly))
        lexer->StyleNow(to);
    else if (const long styled = edit->SendScintilla(Sci::SCI_GETENDSTYLED); styled < to)
        edit->SendScintilla(Sci::SCI_COLOURISE, static_cast<unsigned long>(styled), to);
    // SCI_GETSTYLEDTEXT writes two bytes per character plus two closing zero bytes, so the buffer
    // has room for them and is trimmed after; from 10 to 13 gives an 8-byte buffer of which 6
    // bytes are kept.
    std::string cells(std::size_t(to - from) * 2 + 2, '\0');
    edit->SendScintilla(Sci::SCI_GETSTYLEDTEXT, from, to, cells.data());
    cells.resize(std::size_t(to - from) * 2);
    return cells;
}

// For each style, the lowest style that prints the same: Scintilla draws a
// run of one style with one call, and each call costs a PDF text object, so
// neighbours that look alike (a word, the space after it) go out as one.
std::array<char, StyleCount> AlikeStyles(const QsciScintilla *c, const THighlighterLexer &lexer)
{
    using TLook = std::array<long, 7>;
    // Seven values per style: foreground, background, bold, italic, underline, fractional size and
    // the lexer's strike-out flag.
    std::array<TLook, StyleCount> looks{};
    std::array<char, StyleCount> alike{};
    for (int s = 0; s < StyleCount; ++s) {
        const auto style = static_cast<unsigned long>(s);
        looks[s] = {c->SendScintilla(Sci::SCI_STYLEGETFORE, style), c->SendScintilla(Sci::SCI_STYLEGETBACK, style),
                    c->SendScintilla(Sci::SCI_STYLEGETBOLD, style), c->SendScintilla(Sci::SCI_STYLEGETITALIC, style),
                    c->SendScintilla(Sci::SCI_STYLEGETUNDERLINE, style),
                    c->SendScintilla(Sci::SCI_STYLEGETSIZEFRACTIONAL, style), lexer.IsStruckOut(s) ? 1L : 0L};
        alike[s] = static_cast<char>(s);
        // The first equal look found among lower styles wins, so every style maps to the smallest
        // index that looks the same; if styles 3 and 7 match, alike[7] is 3.
        for (int t = 0; t < s; ++t) {
            if (looks[t] == looks[s]) {
                alike[s] = static_cast<char>(t);
                break;
            }
        }
    }
    return alike;
}

} // namespace

// Full page puts the painter's origin at the paper's corner, so TextArea measures the margins from
// the edge.
TEditPrint::TEditPrint() : printer_(std::make_unique<QsciPrinter>(QPrinter::HighResolution))
{
    printer_->setFullPage(true);
}

TEditPrint::~TEditPrint() = default;

void TEditPrint::Load(TCodeEdit *source, const QFont &font)
{
    source_ = source;
    Font = font;
    if (source) {
        TabWidth = source->tabWidth();
        Highlighter = source->Highlighter();
    }
}

void TEditPrint::Prepare()
{
    // The hidden control is made once and reused; undo collection is off because its text is
    // replaced at each Prepare, and every margin starts at zero width.
    if (!control_) {
        control_ = std::make_unique<QsciScintilla>();
        control_->setUtf8(true);
        control_->SendScintilla(Sci::SCI_SETUNDOCOLLECTION, 0UL);
        for (int m = 0; m < ControlMargins; ++m)
            control_->setMarginWidth(m, 0);
        // Parented to the control, which owns it; the fixed light palette keeps a dark desktop's
        // colours off the page.
        lexer_ = new THighlighterLexer(control_.get());
        lexer_->SetSystemPalette(LightDesktopPalette());
    }
    QsciScintilla *c = control_.get();
    c->setFont(Font);
    c->setColor(Qt::black);
    c->setPaper(Color);
    // A tab width below 1 is raised to 1.
    c->setTabWidth(std::max(1, TabWidth));
    c->setMarginLineNumbers(0, LineNumbers);
    if (LineNumbers)
        c->setMarginWidth(0, QString::fromLatin1(LineNumberSample));
    else
        c->setMarginWidth(0, 0);
    c->SendScintilla(Sci::SCI_SETPRINTCOLOURMODE, Colors ? Sci::SC_PRINT_NORMAL : Sci::SC_PRINT_BLACKONWHITE);
    c->SendScintilla(Sci::SCI_SETPRINTWRAPMODE, Wrap ? Sci::SC_WRAP_WORD : Sci::SC_WRAP_NONE);
    c->SendScintilla(Sci::SCI_SETPRINTMAGNIFICATION, printer_->magnification());
    // With Highlight off the lexer gets no highlighter.
    lexer_->SetHighlighter(Highlight ? Highlighter : nullptr);
    lexer_->RefreshStyles();

    // The text is cleared first; returning with no source or no cells leaves the control empty,
    // which PrintJob reports as Nothing.
    c->SendScintilla(Sci::SCI_CLEARALL);
    if (!source_)
        return;
    std::string cells;
    if (!SelectedOnly) {
        cells = StyledCells(source_, 0, source_->SendScintilla(Sci::SCI_GETLENGTH));
    } else {
        // Exactly the selected characters: the rows of a column block, or the
        // part of each line a stream selection covers, coloured as the
        // document colours them.
        const TColumnBlock block(source_);
        // One styled read over the hull, from the first row's start to the last row's end, is then
        // sliced per row; this relies on the rows running in document order.
        const auto &rows = block.Rows();
        if (!rows.empty()) {
            const long hull = rows.front().start;
            const std::string all = StyledCells(source_, hull, rows.back().end);
            for (std::size_t i = 0; i < rows.size(); ++i) {
                if (i > 0)
                    cells.append({'\n', static_cast<char>(THighlighterLexer::PlainStyle)});
                cells.append(all, std::size_t(rows[i].start - hull) * 2, std::size_t(rows[i].end - rows[i].start) * 2);
            }
        }
    }
    if (cells.empty())
        return;
    const std::array<char, StyleCount> alike = AlikeStyles(c, *lexer_);
    // Odd bytes are styles; each is replaced by its representative, read through unsigned char so
    // styles above 127 index the table correctly.
    for (std::size_t i = 1; i < cells.size(); i += 2)
        cells[i] = alike[static_cast<unsigned char>(cells[i])];
    c->SendScintilla(Sci::SCI_ADDSTYLEDTEXT, static_cast<uintptr_t>(cells.size()), cells.data());
    // Styled already: nothing is asked of the lexer while pages are laid out.
    const long length = c->SendScintilla(Sci::SCI_GETLENGTH);
    c->SendScintilla(Sci::SCI_STARTSTYLING, static_cast<unsigned long>(length), 0L);
    // One style per byte of text, taken from the odd positions of cells; after SCI_CLEARALL the
    // control's length equals half of cells.size().
    std::vector<char> styles(static_cast<std::size_t>(length));
    for (std::size_t i = 0; i < styles.size(); ++i)
        styles[i] = cells[2 * i + 1];
    lexer_->DrawStrikeOut(0, styles.data(), styles.size());
}

QRect TEditPrint::TextArea(const QPageLayout &layout, int resolution) const
{
    // Millimetres become device pixels as mm × resolution / 25.4; a 25 mm margin at 1200 dpi is
    // 1181 px. Width and height are kept at least 1, so oversized margins still leave an area.
    const QSize paper = layout.fullRectPixels(resolution).size();
    const auto px = [resolution](double mm) { return qRound(mm * resolution / MillimetresPerInch); };
    const int left = px(Margins.Left), right = px(Margins.Right);
    const int top = px(Margins.Top), bottom = px(Margins.Bottom);
    return QRect(left, top, std::max(1, paper.width() - left - right), std::max(1, paper.height() - top - bottom));
}

int TEditPrint::Paginate(QPainter &painter, const QRect &area, int first, int last, QPagedPaintDevice *device,
                         int &drawn, const TPrintProgress &progress, int total)
{
    const long end = control_->SendScintilla(Sci::SCI_GETLENGTH);
    long pos = 0;
    int page = 0;
    // Runs until the text is used up or page last is reached; last of 0 or less means no bound.
    while (pos < end && (last <= 0 || page < last)) {
        ++page;
        // Pages before first are laid out only, to find where first starts; newPage comes only
        // between drawn pages, since the device already has one open.
        const bool draw = device && page >= first;
        if (draw && drawn > 0 && !device->newPage())
            return -1;
        // With the draw flag 0, FORMATRANGE only measures and returns the position after the last
        // character that fits.
        const long next = control_->SendScintilla(Sci::SCI_FORMATRANGE, draw ? 1UL : 0UL, &painter, area, pos, end);
        // A page that makes no progress stops the loop instead of spinning.
        if (next <= pos)
            break; // not even one line fits on a page
        pos = next;
        if (draw)
            ++drawn;
        // Progress gets the pages drawn when drawing, and the pages laid out when only measuring.
        if (progress && !progress(device ? drawn : page, total))
            return -1;
    }
    // The pages laid out, which is more than the pages drawn when first skips some.
    return page;
}

int TEditPrint::PageCount(QPrinter &printer)
{
    Prepare();
    // Laid out on a PDF writer with the printer's paper and resolution, so
    // no job starts and no file is written.
    QBuffer sink;
    // The PDF bytes go to memory and are dropped.
    sink.open(QIODevice::WriteOnly);
    QPdfWriter writer(&sink);
    writer.setResolution(printer.resolution());
    writer.setPageLayout(printer.pageLayout());
    QPainter painter(&writer);
    int drawn = 0;
    // No device and no progress: nothing is drawn and nothing can cancel.
    const int pages = Paginate(painter, TextArea(printer.pageLayout(), printer.resolution()), 0, 0, nullptr, drawn, {}, 0);
    painter.end();
    return std::max(0, pages);
}

int TEditPrint::Render(QPrinter &printer, const TPrintProgress &progress)
{
    Prepare();
    pagesPrinted_ = 0;
    // Set again because the preview may pass a printer other than printer_.
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer))
        return 0;
    const int pages = Paginate(painter, TextArea(printer.pageLayout(), printer.resolution()), 0, 0, &printer,
                               pagesPrinted_, progress, 0);
    painter.end();
    return pages < 0 ? -1 : pagesPrinted_;
}

TPrintResult TEditPrint::PrintJob(QPrinter &printer, int first, int last, QString &error,
                                  const TPrintProgress &progress)
{
    pagesPrinted_ = 0;
    // An empty control returns Nothing before a painter opens, so no empty job starts.
    if (control_->SendScintilla(Sci::SCI_GETLENGTH) == 0)
        return TPrintResult::Nothing;
    printer.setFullPage(true);
    printer.setDocName(DocTitle);
    // Either the print system makes the copies or we do, never both.
    const int copies = std::max(1, Copies);
    const bool printerCopies = printer.supportsMultipleCopies();
    printer.setCopyCount(printerCopies ? copies : 1);
    const int runs = printerCopies ? 1 : copies;
    const bool reverse = printer.pageOrder() == QPrinter::LastPageFirst;
    // Collation matters here only when the runs make the copies.
    const bool uncollated = runs > 1 && !printer.collateCopies();

    QPainter painter;
    if (!painter.begin(&printer)) {
        error = QStringLiteral("Unable to start printing on \"%1\".").arg(printer.printerName());
        return TPrintResult::Failed;
    }
    const QRect area = TextArea(printer.pageLayout(), printer.resolution());
    // Reverse order or uncollated copies that the runs make need the whole range measured first;
    // otherwise each run draws straight through.
    if (!printerCopies && (reverse || uncollated)) {
        const bool done = PrintInOrder(painter, area, first, last, printer, runs, reverse, uncollated, progress);
        if (!done)
            printer.abort();
        painter.end();
        if (!done)
            return TPrintResult::Cancelled;
        return pagesPrinted_ > 0 ? TPrintResult::Printed : TPrintResult::Nothing;
    }
    int total = 0;
    for (int run = 0; run < runs; ++run) {
        const int laidOut = Paginate(painter, area, first, last, &printer, pagesPrinted_, progress, total);
        if (laidOut < 0) {
            printer.abort();
            painter.end();
            return TPrintResult::Cancelled;
        }
        // The total is unknown during the first run (0), then becomes its pages times the runs; 4
        // pages and 3 runs give 12.
        if (run == 0)
            total = pagesPrinted_ * runs;
        // pagesPrinted_ accumulates across runs, so 0 after the first run means later runs would
        // draw nothing either.
        if (pagesPrinted_ == 0)
            break; // the range lies beyond the last page
    }
    painter.end();
    return pagesPrinted_ > 0 ? TPrintResult::Printed : TPrintResult::Nothing;
}

bool TEditPrint::PrintInOrder(QPainter &painter, const QRect &area, int first, int last, QPrinter &printer,
                              int copies, bool reverse, bool uncollated, const TPrintProgress &progress)
{
    // Where each page of the range starts, laid out once; then the pages in
    // the order asked for.
    const long end = control_->SendScintilla(Sci::SCI_GETLENGTH);
    std::vector<long> starts;
    long pos = 0;
    // A measuring pass records where each page from first to last starts.
    for (int page = 1; pos < end && (last <= 0 || page <= last); ++page) {
        if (page >= first)
            starts.push_back(pos);
        const long next = control_->SendScintilla(Sci::SCI_FORMATRANGE, 0UL, &painter, area, pos, end);
        if (next <= pos)
            break;
        pos = next;
    }
    if (reverse)
        std::reverse(starts.begin(), starts.end());
    std::vector<long> sequence;
    // Collated copies repeat the whole list; uncollated copies repeat each page in place. Pages A,
    // B with 2 copies give A B A B or A A B B; with reverse applied first, collated gives B A B A.
    for (int c = 0; c < (uncollated ? 1 : copies); ++c)
        for (long start : starts)
            sequence.insert(sequence.end(), static_cast<std::size_t>(uncollated ? copies : 1), start);
    const int total = static_cast<int>(sequence.size());
    for (long start : sequence) {
        // newPage comes only between pages; a failure returns false, and PrintJob then aborts the
        // job.
        if (pagesPrinted_ > 0 && !printer.newPage())
            return false;
        // Each page is drawn from its recorded start with the same painter and area as the
        // measuring pass.
        control_->SendScintilla(Sci::SCI_FORMATRANGE, 1UL, &painter, area, start, end);
        ++pagesPrinted_;
        if (progress && !progress(pagesPrinted_, total))
            return false;
    }
    return true;
}

TPrintResult TEditPrint::Print(QPrinter &printer, int first, int last, QString &error,
                               const TPrintProgress &progress)
{
    Prepare();
    // Without PDF output to a named file, the job goes to the printer directly.
    const QString target = printer.outputFileName();
    if (printer.outputFormat() != QPrinter::PdfFormat || target.isEmpty())
        return PrintJob(printer, first, last, error, progress);

    // A PDF is made beside the temporary files, then written in one piece.
    QTemporaryFile temp(QDir(QDir::tempPath()).filePath(QStringLiteral("tarvel-print-XXXXXX.pdf")));
    if (!temp.open()) {
        error = QStringLiteral("Unable to write to %1").arg(temp.fileName());
        return TPrintResult::Failed;
    }
    // The printer is pointed at the temporary file and then restored, whatever the result, so it
    // keeps the user's target; a result other than Printed never touches the target.
    printer.setOutputFileName(temp.fileName());
    const TPrintResult result = PrintJob(printer, first, last, error, progress);
    printer.setOutputFileName(target);
    if (result != TPrintResult::Printed)
        return result;
    // Read back through the open temporary file from its start.
    temp.seek(0);
    const QByteArray pdf = temp.readAll();
    std::string message;
    // An empty PDF counts as a failure; WriteFileBytes' message is used when it gives one.
    if (pdf.isEmpty() ||
        !tarvel::WriteFileBytes(QFile::encodeName(target).toStdString(), std::string_view(pdf.constData(), std::size_t(pdf.size())), message)) {
        error = message.empty() ? QStringLiteral("Unable to write to %1").arg(target) : QString::fromStdString(message);
        return TPrintResult::Failed;
    }
    return TPrintResult::Printed;
}

/*
 * Exports a document's text as HTML or RTF, either to a file or to the clipboard. Export chooses
 * the format data and the exporter, asks for a path when writing a file, sets the highlighter,
 * font and background, and turns the selection into a range with SelectionRange. RunExport then
 * runs the exporter over the control's buffer in place, and the output is either saved or placed
 * on the clipboard as MIME data. Both exporters belong to TDocumentExporters, so state they keep
 * lasts from one export to the next.
 */
#include "app/DocumentExport.h"

#include "app/CodeEdit.h"
#include "app/EditorOptions.h"
#include "app/HighlighterLexer.h"
#include "app/Services.h"
#include "export/ExportHTML.h"
#include "export/ExportRTF.h"

#include <QFileInfo>
#include <QMimeData>

#include <optional>
#include <string_view>

using namespace tarvel;

namespace {

struct TFormatInfo {
    const char *Extension;
    const char *DefaultSuffix;
    const char *DialogTitle;
    // HTML uses only the first entry; RTF is offered under both types.
    const char *MimeTypes[2];
};

const TFormatInfo kHtmlInfo{".html", "htm", "Export to HTML", {"text/html", nullptr}};
const TFormatInfo kRtfInfo{".rtf", "rtf", "Export to RTF", {"text/rtf", "application/rtf"}};

// What the export covers, in the exporter's (byte, line) positions from 1.
struct TExportRange {
    bool Whole = true;
    TExportPosition Start, Stop;
    std::optional<TLineState> StartState;
};

TExportRange SelectionRange(TCodeEdit *edit)
{
    TExportRange range;
    const long from = edit->SendScintilla(QsciScintilla::SCI_GETSELECTIONSTART);
    const long to = edit->SendScintilla(QsciScintilla::SCI_GETSELECTIONEND);
    if (to <= from)
        return range;
    range.Whole = false;
    const auto position = [edit](long pos) {
        const long line = edit->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, pos);
        const long start = edit->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line);
        return TExportPosition{pos - start + 1, line + 1};
    };
    range.Start = position(from);
    range.Stop = position(to);
    // A selection below the first line starts from the lexer's state for its first line, so
    // highlighting continues as it would in the whole text.
    if (range.Start.Line > 1 && edit->Lexer())
        range.StartState = edit->Lexer()->StartStateOfLine(int(range.Start.Line - 1));
    return range;
}

bool RunExport(TCustomExporter &exporter, std::string_view text, const TExportRange &range)
{
    // The start state is set on every run, so an empty state from a whole-text export replaces a
    // state left by an earlier selection.
    exporter.SetStartState(range.StartState);
    return range.Whole ? exporter.ExportLines(text) : exporter.ExportLineRange(text, range.Start, range.Stop);
}

} // namespace

TDocumentExporters::TDocumentExporters()
    : html_(std::make_unique<TExporterHTML>()), rtf_(std::make_unique<TExporterRTF>())
{
}

TDocumentExporters::~TDocumentExporters() = default;

void TDocumentExporters::Export(TCodeEdit *edit, TExportFormat format, bool toFile, const QString &displayName,
                                const QString &folder)
{
    if (!edit)
        return;
    const TFormatInfo &info = format == TExportFormat::Html ? kHtmlInfo : kRtfInfo;
    TCustomExporter &exporter = format == TExportFormat::Html ? static_cast<TCustomExporter &>(*html_) : *rtf_;

    QString path;
    if (toFile) {
        // Only the last extension is removed, and only when the dot is not at index 0: "notes.txt"
        // becomes "notes.html", and ".bashrc" becomes ".bashrc.html".
        QString proposed = QFileInfo(displayName).fileName();
        const int dot = proposed.lastIndexOf(QLatin1Char('.'));
        if (dot > 0)
            proposed.truncate(dot);
        proposed += QLatin1String(info.Extension);
        path = UiServices().ExportFileName(QString::fromLatin1(info.DialogTitle),
                                           QString::fromStdString(exporter.DefaultFilter()),
                                           QString::fromLatin1(info.DefaultSuffix), folder, proposed);
        // An empty path means the dialog was cancelled.
        if (path.isEmpty())
            return;
    }

    exporter.SetHighlighter(edit->Lexer() ? edit->Lexer()->Highlighter() : nullptr);
    const TExportFont font{EditorOptions.FontName.toStdString(), EditorOptions.FontSize, clWindowText};
    exporter.SetFont(&font);
    if (format == TExportFormat::Rtf)
        exporter.SetUseBackground(true);
    // The control's own UTF-8 buffer, read in place.
    const auto *bytes = reinterpret_cast<const char *>(edit->SendScintilla(QsciScintilla::SCI_GETCHARACTERPOINTER));
    const std::string_view text(bytes ? bytes : "", std::size_t(edit->SendScintilla(QsciScintilla::SCI_GETLENGTH)));
    const TExportRange range = SelectionRange(edit);
    // A selection is exported as an HTML fragment, the whole text as a full document.
    html_->SetCreateHTMLFragment(!range.Whole);
    if (!RunExport(exporter, text, range))
        return; // nothing to export: no highlighter or an empty text

    if (toFile) {
        std::string error;
        if (!exporter.SaveOutputToFile(path.toStdString(), error))
            ShowError(QString::fromStdString(error));
        return;
    }

    // The exporter's output also goes onto the clipboard as plain text.
    auto *data = new QMimeData;
    const QByteArray output = QByteArray::fromStdString(exporter.Output());
    data->setText(QString::fromUtf8(output));
    if (format == TExportFormat::Html) {
        // A paste into a rich editor needs the style sheet the fragment lacks.
        QByteArray document = output;
        // The fragment stays as the plain text. A second run makes the full document for
        // text/html, and the fragment is used if that run fails.
        if (!range.Whole) {
            html_->SetCreateHTMLFragment(false);
            if (RunExport(*html_, text, range))
                document = QByteArray::fromStdString(html_->Output());
        }
        data->setData(QString::fromLatin1(info.MimeTypes[0]), document);
    } else {
        for (const char *mime : info.MimeTypes)
            data->setData(QString::fromLatin1(mime), output);
    }
    UiServices().SetClipboardData(data);
}

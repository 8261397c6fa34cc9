#pragma once
// The export commands of a document: HTML or RTF of the selection, or of the
// whole text, to a file the user names or to the clipboard.
#include <QString>

#include <memory>

class TCodeEdit;
namespace tarvel {
class TExporterHTML;
class TExporterRTF;
}

enum class TExportFormat { Html, Rtf };

// A document's two exporters, kept with it: the RTF colour table lasts
// across its exports.
class TDocumentExporters {
public:
    TDocumentExporters();
    ~TDocumentExporters();

    // displayName proposes the file name; folder is where the dialog opens.
    void Export(TCodeEdit *edit, TExportFormat format, bool toFile, const QString &displayName,
                const QString &folder);

private:
    std::unique_ptr<tarvel::TExporterHTML> html_;
    std::unique_ptr<tarvel::TExporterRTF> rtf_;
};

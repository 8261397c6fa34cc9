#pragma once
#include "export/ExportBase.h"

namespace tarvel {

// Rich Text Format: one font, a table of the colours the text uses, and one
// paragraph per line. Characters outside ASCII go as \uN escapes.
class TExporterRTF : public TCustomExporter {
public:
    TExporterRTF();

    // The colours used so far, in order of first use; kept across exports
    // until the highlighter changes.
    const std::vector<TColor> &ColorList() const { return fColorList; }

protected:
    void CloseRun(bool backgroundChanged, bool foregroundChanged, TFontStyles removed) override;
    void OpenRun(bool backgroundChanged, bool foregroundChanged, TFontStyles added) override;
    void CloseLastRun() override {}
    void OpenFirstRun(bool backgroundChanged, bool foregroundChanged, TFontStyles styles) override;
    std::string_view LineBreak() const override;
    std::string BuildFooter() override { return "}"; }
    std::string BuildHeader() override;
    void ResetOutput() override;
    void PrepareStreamHeader() override;

private:
    // \uN escapes: N a signed 16-bit value, a surrogate pair beyond 16 bits.
    static std::size_t WriteCodePoint(char32_t cp, char *out);
    std::size_t ColorIndex(TColor color);
    void AppendNumber(long value);

    bool fCodesWritten = false;
    std::vector<TColor> fColorList;
};

} // namespace tarvel

#pragma once
#include "export/ExportBase.h"

namespace tarvel {

// XHTML 1.0 Strict: a style sheet with one class per attribute, the text in
// a pre block with one span per run. The text goes out as UTF-8.
class TExporterHTML : public TCustomExporter {
public:
    TExporterHTML();

    bool CreateHTMLFragment() const { return fCreateHTMLFragment; }
    void SetCreateHTMLFragment(bool value) { fCreateHTMLFragment = value; }

    // "Pas1.Reserved Word" of TPasHighlighter as a class: pas1-reservedword.
    static std::string AttributeClassName(std::string_view highlighterClass, std::string_view attributeName);
    // The highlighter's class name without namespace, as the class names use it.
    static std::string HighlighterClassName(const TCustomHighlighter &highlighter);

protected:
    void CloseRun(bool backgroundChanged, bool foregroundChanged, TFontStyles removed) override;
    void OpenRun(bool backgroundChanged, bool foregroundChanged, TFontStyles added) override;
    void CloseLastRun() override;
    void OpenFirstRun(bool backgroundChanged, bool foregroundChanged, TFontStyles styles) override;
    std::string_view LineBreak() const override;
    std::string BuildFooter() override;
    std::string BuildHeader() override;
    void ApplyTokenAttribute(int attribute) override;
    void PrepareExport() override;

private:
    std::string StyleSheet() const;

    int fCurrentAttribute = -1;
    bool fCreateHTMLFragment = false;
    std::vector<std::string> fSpanOpen; // by attribute index + 1
};

} // namespace tarvel

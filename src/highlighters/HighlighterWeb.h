#pragma once
// HTML and XHTML with the style sheets, scripts and PHP embedded in them.
// The highlighter holds the per-document options and the scan state; the
// attributes, tables and scanners belong to its engine, which several
// highlighters may share.
#include "highlight/HighlighterBase.h"
#include "highlighters/web/WebEngine.h"
#include "highlighters/web/WebOptions.h"
#include "highlighters/web/WebScan.h"

#include <array>

namespace tarvel {

class TWebBase : public TCustomHighlighter {
public:
    ~TWebBase() override;

    TWebEngine *Engine() const { return fEngine; }
    // Attaching registers with the engine; without one nothing is coloured.
    void SetEngine(TWebEngine *engine);
    bool ActiveHighlighterSwitch() const { return fActiveHighlighterSwitch; }
    void SetActiveHighlighterSwitch(bool value);
    TWebHtmlOptions &Options() { return fOptions; }
    const TWebHtmlOptions &Options() const { return fOptions; }
    // The options a scan runs under: the highlighter's, or the engine's
    // versions when UseEngineOptions is on.
    const web::TWebScanOptions &ScanOptions() const { return fScan.Options; }
    void RefreshOptions();

    int AttributeCount() const override;
    THighlighterAttributes *AttributeAt(int index) const override;
    THighlighterAttributes *DefaultAttribute(int kind) const override;
    TCharSet IdentifierCharacters() const override;

    bool AtLineEnd() const override { return fScan.Kind == web::tkNull; }
    TLineState LineState() const override { return TLineState(fScan.State); }
    void SetLineState(TLineState value) override;
    void ResetLineState() override { fScan.State = 0; }
    int TokenKind() const override { return fScan.Kind; }
    THighlighterAttributes *TokenAttribute() const override;
    std::string_view TokenView() const override;
    std::size_t TokenStart() const override { return fScan.TokenPos; }
    int TokenKindCount() const override { return web::kWebKindCount; }
    THighlighterAttributes *KindAttribute(int kind) const override;
    void NextToken() override;
    void StartLine(std::string_view text, TLineIndex index) override;
    void ScanLine(std::string_view text, TLineIndex index, TLineTokens &tokens) override;

protected:
    // ownFamily: the sub-language that stays coloured under
    // ActiveHighlighterSwitch.
    explicit TWebBase(web::TWebFamily ownFamily);

private:
    friend class TWebEngine;
    static void OptionsChangedThunk(void *context, TPersistent *sender);
    void BeginScan(std::string_view text);
    void ScanToken();
    // After a scan that left the token empty: scans again, or ends the line.
    void SettleEmptyToken();
    void BindKinds();

    TWebEngine *fEngine = nullptr;
    bool fActiveHighlighterSwitch = false;
    TWebHtmlOptions fOptions;
    web::TWebFamily fOwnFamily;
    web::TWebScan fScan;
    bool fInWalk = false;
    // Attribute and its index in the engine's list, by token kind, with the
    // switch applied.
    std::array<THighlighterAttributes *, web::kWebKindCount> fKindAttribute{};
    std::array<int, web::kWebKindCount> fKindIndex{};
    THighlighterAttributes *fRulesetAttribute = nullptr;
    int fRulesetIndex = -1;
};

// Markup languages: markup is the highlighter's own sub-language.
class TWebMLHighlighter : public TWebBase {
protected:
    TWebMLHighlighter() : TWebBase(web::wfMarkup) {}
};

class TWebHtmlHighlighter : public TWebMLHighlighter {
public:
    TWebHtmlHighlighter() = default;
    std::string LanguageName() const override;
    std::string SampleSource() const override;
};

} // namespace tarvel

#pragma once
// The exporter base: walks a highlighter over a range of lines and writes
// markup only where the look of the text changes. The formats are subclasses.
#include "highlight/Colour.h"
#include "highlight/HighlighterBase.h"
#include "highlight/LineTokens.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel {

// A place in the text: both counted from 1; Char counts the bytes of the
// line's UTF-8 text, so a position always falls on a byte the editor has.
struct TExportPosition {
    std::int64_t Char = 1;
    std::int64_t Line = 1;
};

struct TExportFont {
    std::string Name = "Courier New";
    int Size = 10; // points
    TColor Color = clWindowText;
};

// Receives the output in blocks; false stops the export as failed.
using TExportSink = std::function<bool(std::string_view block)>;

// RGB of a colour, the system colours resolved to the desktop's classic
// defaults; clNone and RGB values are returned unchanged.
TColor ResolveSystemColor(TColor value);
// value, or fallback when value is clNone; a system colour resolved.
TColor ResolveColor(TColor value, TColor fallback);

class TCustomExporter {
public:
    TCustomExporter();
    virtual ~TCustomExporter();
    TCustomExporter(const TCustomExporter &) = delete;
    TCustomExporter &operator=(const TCustomExporter &) = delete;

    TColor Color() const { return fColor; }
    void SetColor(TColor value) { fColor = value; }
    const std::string &DefaultFilter() const { return fDefaultFilter; }
    const TExportFont &Font() const { return fFont; }
    // nullptr restores the default font.
    void SetFont(const TExportFont *font) { fFont = font ? *font : TExportFont{}; }
    TCustomHighlighter *Highlighter() const { return fHighlighter; }
    void SetHighlighter(TCustomHighlighter *highlighter);
    const std::string &Title() const { return fTitle; }
    void SetTitle(const std::string &value);
    bool UseBackground() const { return fUseBackground; }
    void SetUseBackground(bool value);
    // The line state the first exported line starts in: a selection inside a
    // block comment must export as comment. Unset, the lexer's initial state.
    void SetStartState(std::optional<TLineState> state) { fStartState = state; }

    // Each export replaces the output; false (output kept) when there is
    // nothing to export: no highlighter, no lines, an empty range.
    bool ExportLines(std::string_view text);
    bool ExportLineRange(std::string_view text, TExportPosition start, TExportPosition stop);
    // The whole text, handed to sink in blocks instead of kept, so a large
    // file costs no more than one block of output. The header comes first.
    enum class TStreamResult { Written, Nothing, SinkFailed };
    TStreamResult ExportToSink(std::string_view text, const TExportSink &sink);

    const std::string &Output() const { return fOutput; }
    std::size_t OutputSize() const { return fOutput.size(); }
    bool SaveOutputToFile(const std::string &path, std::string &error) const;

    std::string EscapeText(std::string_view text) const;

protected:
    // The look of one token: resolved colours and style.
    struct TLook {
        TColor Background = clNone;
        TColor Foreground = clNone;
        TFontStyles Style = 0;
    };

    virtual void CloseRun(bool backgroundChanged, bool foregroundChanged, TFontStyles removed) = 0;
    virtual void OpenRun(bool backgroundChanged, bool foregroundChanged, TFontStyles added) = 0;
    virtual void CloseLastRun() = 0;
    virtual void OpenFirstRun(bool backgroundChanged, bool foregroundChanged, TFontStyles styles) = 0;
    virtual void WriteLineBreak() = 0;
    virtual std::string BuildFooter() = 0;
    virtual std::string BuildHeader() = 0;
    // attribute: index in the highlighter's AttributeAt(), -1 for none.
    virtual void ApplyTokenAttribute(int attribute);
    virtual void ResetOutput();
    // At the start of every export, once the highlighter's looks are known.
    virtual void PrepareExport() {}
    // Before a streamed export writes its header ahead of the body.
    virtual void PrepareStreamHeader() {}
    // A character outside ASCII, for formats that cannot carry UTF-8 bytes.
    virtual void AppendCodePoint(char32_t, std::string &) const {}

    void AppendOutput(std::string_view text) { fOutput.append(text); }
    void AppendLineEnd() { fOutput.append("\r\n"); }
    void AppendEscaped(std::string_view text);
    void SetReplacement(unsigned char byte, std::string text);
    // Bytes above 127 go through AppendCodePoint instead of as they are.
    void EscapeNonAscii() { fEscapeNonAscii = true; RebuildEscapeFlags(); }

    const TLook &AttributeLook(int attribute) const { return fLooks[std::size_t(attribute + 1)]; }

    std::string fDefaultFilter;
    TLook fLast; // the current run
    bool fFirstTokenPending = false;

private:
    void RebuildEscapeFlags();
    void EscapeInto(std::string_view text, std::string &out) const;
    void PrepareLooks();
    TStreamResult Walk(std::string_view text, TExportPosition start, TExportPosition stop, const TExportSink *sink);

    std::string fOutput;
    TColor fColor = clWindow;
    TExportFont fFont;
    TCustomHighlighter *fHighlighter = nullptr;
    std::string fTitle = "Untitled";
    bool fUseBackground = false;
    std::optional<TLineState> fStartState;
    std::array<std::string, 256> fReplacement;
    std::array<bool, 256> fNeedsEscape{};
    bool fEscapeNonAscii = false;
    std::vector<TLook> fLooks; // by attribute index + 1; [0] is "none"
    TLineTokens fTokens;
};

} // namespace tarvel

#pragma once
// The exporter base: walks a highlighter over a range of lines and writes
// markup only where the look of the text changes. The formats are subclasses.
#include "export/ExportEscaper.h"
#include "highlight/Colour.h"
#include "highlight/HighlighterBase.h"
#include "highlight/LineTokens.h"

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
    // The whole of a text that arrives in pieces cut anywhere, as from a
    // file read in blocks: BeginStream(), AddToStream() for each piece in
    // turn, EndStream(). Only a line cut in two is held back. The output is
    // the one ExportToSink() gives for the pieces joined; false from
    // AddToStream() when the sink failed.
    void BeginStream(TExportSink sink);
    bool AddToStream(std::string_view piece);
    TStreamResult EndStream();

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
    // What ends every exported line.
    virtual std::string_view LineBreak() const = 0;
    virtual std::string BuildFooter() = 0;
    virtual std::string BuildHeader() = 0;
    // attribute: index in the highlighter's AttributeAt(), -1 for none.
    virtual void ApplyTokenAttribute(int attribute);
    virtual void ResetOutput();
    // At the start of every export, once the highlighter's looks are known.
    virtual void PrepareExport() {}
    // Before a streamed export writes its header ahead of the body.
    virtual void PrepareStreamHeader() {}

    void AppendOutput(std::string_view text);
    template <std::size_t N>
    void SetReplacement(unsigned char byte, const char (&text)[N])
    {
        static_assert(N - 1 <= TExportEscaper::kMaxReplacement, "a replacement longer than the escaper holds");
        // Cannot fail: the length is checked above.
        static_cast<void>(fEscaper.SetReplacement(byte, std::string_view(text, N - 1)));
    }
    // For formats that cannot carry UTF-8 bytes: characters outside ASCII
    // go through writer.
    void EscapeNonAscii(TExportEscaper::TCodePointWriter writer) { fEscaper.SetCodePointWriter(writer); }

    const TLook &AttributeLook(int attribute) const { return fLooks[std::size_t(attribute + 1)]; }

    std::string fDefaultFilter;
    TLook fLast; // the current run
    bool fFirstTokenPending = false;

private:
    // The markup between two attributes' text depends only on the two, so
    // it is worked out once per export and copied after that.
    struct TTransition {
        static constexpr std::uint32_t kUnknown = ~std::uint32_t(0);
        std::uint32_t Offset = 0;
        std::uint32_t Length = kUnknown;
    };

    class TLineCursor;

    void PrepareLooks();
    TStreamResult Walk(std::string_view text, TExportPosition start, TExportPosition stop, const TExportSink *sink);
    // Ready for the first line; a sink gets the header at once.
    void BeginWalk(std::size_t textSize, std::int64_t lineCount, std::int64_t firstLine, const TExportSink *sink);
    // The lines cursor gives, up to stop; the first is clipped from
    // firstFrom. False when the sink failed.
    bool WalkLines(TLineCursor &cursor, std::size_t firstFrom, TExportPosition stop, const TExportSink *sink);
    static std::size_t TransitionIndex(int from, int to, unsigned rowShift)
    {
        return (std::size_t(from + 1) << rowShift) + std::size_t(to + 1);
    }
    TStreamResult EndWalk(const TExportSink *sink);
    bool WalkStreamed(std::string_view lines);
    // Room for n more bytes of output; the pointer stays valid until the
    // next call that writes output.
    char *Reserve(std::size_t n)
    {
        if (fOutput.size() - fUsed < n)
            Grow(n);
        return fOutput.data() + fUsed;
    }
    void Grow(std::size_t n);
    // Room for a line's text (lineRoom) and a change before every token.
    char *ReserveLine(std::size_t lineRoom);
    // The change from fLastAttribute to to, written by the format and kept.
    char *LearnTransition(int to, char *out, std::size_t lineRoom);

    // Used as a buffer during an export: its size is the room, fUsed the
    // output; trimmed to the output when the export ends.
    std::string fOutput;
    std::size_t fUsed = 0;
    TColor fColor = clWindow;
    TExportFont fFont;
    TCustomHighlighter *fHighlighter = nullptr;
    std::string fTitle = "Untitled";
    bool fUseBackground = false;
    std::optional<TLineState> fStartState;
    TExportEscaper fEscaper;
    std::vector<TLook> fLooks; // by attribute index + 1; [0] is "none"
    TLineTokens fTokens;
    // [from + 1][to + 1], a row a power of two long.
    std::vector<TTransition> fTransitions;
    unsigned fTransitionRowShift = 0;
    std::string fTransitionText;
    std::size_t fLongestTransition = 0; // at least the block copied
    int fLastAttribute = -1; // of the token before
    std::int64_t fLineNumber = 1; // of the next line walked
    TExportSink fStreamSink;
    std::string fStreamCarry; // the start of a line cut in two
    bool fStreamStarted = false;
};

} // namespace tarvel

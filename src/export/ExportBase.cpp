#include "export/ExportBase.h"

#include "base/AtomicFile.h"
#include "base/LineBreaks.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>


namespace tarvel {

namespace {

// Output is handed to a sink once it holds this much.
constexpr std::size_t kSinkBlockSize = 1 << 16;
constexpr std::size_t kMinBufferSize = 4096;
constexpr std::size_t kBufferBytesPerLine = 128;
// Changes between attributes up to this long are copied as one fixed block.
constexpr std::size_t kTransitionBlock = 48;
constexpr std::int64_t kWholeText = std::numeric_limits<std::int32_t>::max();

constexpr TColor kSystemColorIndexMask = 0x00FFFFFF;
constexpr int kSysWindow = 5;
constexpr int kSysHighlight = 13;
constexpr int kSysHighlightText = 14;
constexpr int kSysButtonFace = 15;

std::int64_t clampChar(std::int64_t value, std::size_t lineLength)
{
    return std::clamp<std::int64_t>(value, 1, std::int64_t(lineLength) + 1);
}

// Where the lines of text that are known to be whole end: past the last line
// break, unless that is a CR at the very end, which an LF in the next piece
// may join.
std::size_t wholeLinesEnd(std::string_view text)
{
    std::size_t end = text.size();
    while (end > 0) {
        const std::size_t brk = text.find_last_of("\r\n", end - 1);
        if (brk == std::string_view::npos)
            return 0;
        if (text[brk] == '\r' && brk + 1 == text.size()) {
            end = brk;
            continue;
        }
        return brk + 1;
    }
    return 0;
}

// How much of piece ends a line that came before it, or npos when piece does
// not: after a CR, only an LF at its start belongs to that line.
std::size_t lineEndIn(std::string_view piece, bool afterCR)
{
    if (afterCR)
        return piece[0] == '\n' ? 1 : 0;
    const std::size_t brk = piece.find_first_of("\r\n");
    if (brk == std::string_view::npos)
        return std::string_view::npos;
    if (piece[brk] == '\n')
        return brk + 1;
    if (brk + 1 == piece.size())
        return std::string_view::npos;
    return piece[brk + 1] == '\n' ? brk + 2 : brk + 1;
}

} // namespace

// Lines are split at CR LF, LF or CR; a break at the very end starts no
// further line, so a file and its list of lines agree.
class TCustomExporter::TLineCursor {
public:
    explicit TLineCursor(std::string_view text) : fText(text) {}
    bool Next(std::string_view &line)
    {
        if (fPos >= fText.size())
            return false;
        const char *const begin = fText.data() + fPos;
        const char *const textEnd = fText.data() + fText.size();
        const char *lineBreak = FindLineBreak(begin, textEnd);
        line = std::string_view(begin, std::size_t(lineBreak - begin));
        fPos = std::size_t(PastLineBreak(lineBreak, textEnd) - fText.data());
        return true;
    }
    bool AtEnd() const { return fPos >= fText.size(); }
    const char *TextEnd() const { return fText.data() + fText.size(); }

private:
    std::string_view fText;
    std::size_t fPos = 0;
};

TColor ResolveSystemColor(TColor value)
{
    if (!isSystemColor(value))
        return value;
    switch (value & kSystemColorIndexMask) {
    case kSysWindow:
    case kSysHighlightText: return rgbColor(255, 255, 255);
    case kSysHighlight: return rgbColor(0, 120, 215);
    case kSysButtonFace: return rgbColor(240, 240, 240);
    default: return rgbColor(0, 0, 0); // the text colours
    }
}

TColor ResolveColor(TColor value, TColor fallback)
{
    return ResolveSystemColor(value == clNone ? fallback : value);
}

TCustomExporter::TCustomExporter() = default;

TCustomExporter::~TCustomExporter() = default;

void TCustomExporter::SetHighlighter(TCustomHighlighter *highlighter)
{
    if (highlighter == fHighlighter)
        return;
    fHighlighter = highlighter;
    ResetOutput();
    if (fUseBackground && fHighlighter)
        if (const THighlighterAttributes *space = fHighlighter->DefaultAttribute(dakWhitespace))
            fColor = space->Background();
}

void TCustomExporter::SetTitle(const std::string &value)
{
    fTitle = value.empty() ? "Untitled" : value;
}

void TCustomExporter::SetUseBackground(bool value)
{
    fUseBackground = value;
    if (fUseBackground && fHighlighter)
        if (const THighlighterAttributes *space = fHighlighter->DefaultAttribute(dakWhitespace))
            fColor = space->Background();
}

void TCustomExporter::ResetOutput()
{
    fOutput.clear();
    fUsed = 0;
    fLast = TLook{};
    fFirstTokenPending = false;
}

void TCustomExporter::AppendOutput(std::string_view text)
{
    std::memcpy(Reserve(text.size()), text.data(), text.size());
    fUsed += text.size();
}

void TCustomExporter::Grow(std::size_t n) { fOutput.resize(std::max(fOutput.size() * 2, fUsed + n)); }

char *TCustomExporter::ReserveLine(std::size_t lineRoom)
{
    return Reserve(lineRoom + fTokens.size() * fLongestTransition);
}

std::string TCustomExporter::EscapeText(std::string_view text) const { return fEscaper.EscapeText(text); }

void TCustomExporter::PrepareLooks()
{
    const int count = fHighlighter->AttributeCount();
    fLooks.assign(std::size_t(count) + 1, TLook{});
    // A page with no colour of its own shows the window's; left as "none"
    // it would reach the RTF colour table as a second white.
    const TColor page = fColor == clNone ? clWindow : fColor;
    const TColor background = ResolveColor(clNone, page);
    const TColor foreground = ResolveColor(clNone, fFont.Color);
    fLooks[0] = {background, foreground, 0};
    for (int i = 0; i < count; ++i)
        if (const THighlighterAttributes *a = fHighlighter->AttributeAt(i))
            fLooks[std::size_t(i) + 1] = {ResolveColor(a->Background(), page),
                                          ResolveColor(a->Foreground(), fFont.Color), a->Style()};
        else
            fLooks[std::size_t(i) + 1] = fLooks[0];
}

void TCustomExporter::ApplyTokenAttribute(int attribute)
{
    const TLook &look = AttributeLook(attribute);
    if (fFirstTokenPending) {
        fFirstTokenPending = false;
        fLast = look;
        OpenFirstRun(fUseBackground && fLast.Background != fLooks[0].Background, fFont.Color != fLast.Foreground,
                     look.Style);
        return;
    }
    const bool backgroundChanged = fUseBackground && look.Background != fLast.Background;
    const bool foregroundChanged = look.Foreground != fLast.Foreground;
    if (!backgroundChanged && !foregroundChanged && look.Style == fLast.Style)
        return;
    const TFontStyles removed = fLast.Style & ~look.Style;
    const TFontStyles added = look.Style & ~fLast.Style;
    CloseRun(backgroundChanged, foregroundChanged, removed);
    fLast = look;
    OpenRun(backgroundChanged, foregroundChanged, added);
}

bool TCustomExporter::ExportLines(std::string_view text)
{
    return ExportLineRange(text, {1, 1}, {kWholeText, kWholeText});
}

bool TCustomExporter::ExportLineRange(std::string_view text, TExportPosition start, TExportPosition stop)
{
    return Walk(text, start, stop, nullptr) == TStreamResult::Written;
}

TCustomExporter::TStreamResult TCustomExporter::ExportToSink(std::string_view text, const TExportSink &sink)
{
    return Walk(text, {1, 1}, {kWholeText, kWholeText}, &sink);
}

char *TCustomExporter::LearnTransition(int to, char *out, std::size_t lineRoom)
{
    TTransition &known = fTransitions[TransitionIndex(fLastAttribute, to, fTransitionRowShift)];
    fUsed = std::size_t(out - fOutput.data());
    const std::size_t before = fUsed;
    // The copies made since the last change left the run as it was after it.
    fLast = AttributeLook(fLastAttribute);
    ApplyTokenAttribute(to);
    known = {std::uint32_t(fTransitionText.size()), std::uint32_t(fUsed - before)};
    fTransitionText.append(fOutput, before, fUsed - before);
    // Padding, so every entry can be copied as one fixed-size block.
    if (known.Length < kTransitionBlock)
        fTransitionText.append(kTransitionBlock - known.Length, '\0');
    fLongestTransition = std::max<std::size_t>(fLongestTransition, std::max<std::size_t>(known.Length, kTransitionBlock));
    // The rest of the line may now need more room than was reserved.
    return ReserveLine(lineRoom);
}

TCustomExporter::TStreamResult TCustomExporter::Walk(std::string_view text, TExportPosition start,
                                                    TExportPosition stop, const TExportSink *sink)
{
    if (!fHighlighter || text.empty() || start.Line > stop.Line)
        return TStreamResult::Nothing;
    TLineCursor cursor(text);
    std::string_view line;
    const std::int64_t first = std::max<std::int64_t>(start.Line, 1);
    for (std::int64_t number = 1; number < first; ++number)
        if (!cursor.Next(line))
            return TStreamResult::Nothing;
    TLineCursor firstLine = cursor;
    if (!firstLine.Next(line))
        return TStreamResult::Nothing;
    const std::int64_t startChar = clampChar(start.Char, line.size());
    if ((first >= stop.Line || firstLine.AtEnd()) && startChar >= clampChar(stop.Char, line.size()))
        return TStreamResult::Nothing;

    BeginWalk(text.size(), std::min<std::int64_t>(stop.Line - first, std::int64_t(text.size())), first, sink);
    if (!WalkLines(cursor, std::size_t(startChar - 1), stop, sink))
        return TStreamResult::SinkFailed;
    return EndWalk(sink);
}

void TCustomExporter::BeginWalk(std::size_t textSize, std::int64_t lineCount, std::int64_t firstLine,
                                const TExportSink *sink)
{
    fOutput.clear();
    fUsed = 0;
    if (!sink)
        fOutput.reserve(std::max(kMinBufferSize,
                                 std::min(textSize * 2, std::size_t(lineCount) * kBufferBytesPerLine)));
    PrepareLooks();
    PrepareExport();
    fTransitionRowShift = unsigned(std::bit_width(fLooks.size() - 1));
    fTransitions.assign(fLooks.size() << fTransitionRowShift, TTransition{});
    fTransitionText.clear();
    fLongestTransition = 0;
    if (fStartState)
        fHighlighter->SetLineState(*fStartState);
    else
        fHighlighter->ResetLineState();
    fFirstTokenPending = true;
    fLastAttribute = -1;
    fLineNumber = firstLine;
    if (sink) {
        PrepareStreamHeader();
        AppendOutput(BuildHeader());
    }
}

bool TCustomExporter::WalkLines(TLineCursor &cursor, std::size_t firstFrom, TExportPosition stop,
                                const TExportSink *sink)
{
    std::string_view line;
    if (!cursor.Next(line))
        return true;
    const std::string_view lineBreak = LineBreak();
    // Copied as one fixed block, as the changes are.
    char lineBreakBlock[TExportEscaper::kVectorSize] = {};
    const bool shortLineBreak = lineBreak.size() <= sizeof lineBreakBlock;
    if (shortLineBreak)
        std::memcpy(lineBreakBlock, lineBreak.data(), lineBreak.size());
    const char *const textEnd = cursor.TextEnd();
    const std::size_t expansion = fEscaper.MaxExpansion();
    const bool readsAhead = fEscaper.ReadsAhead();
    // Held in locals: the compiler must assume that every byte written to
    // the output could change a member, and would load them again.
    int lastAttribute = fLastAttribute;
    bool firstPending = fFirstTokenPending;
    const TTransition *transitions = fTransitions.data();
    const unsigned rowShift = fTransitionRowShift;
    const char *transitionText = fTransitionText.data();
    std::int64_t number = fLineNumber;
    bool ok = true;
    // The markup between the token before and the next one, learnt the
    // first time that change comes.
    const auto change = [&](int to, char *out, std::size_t lineRoom) {
        // Tokens of one look follow each other with nothing between: the
        // change between them is empty. No branch on the attribute, which
        // the processor could not foresee.
        const TTransition known = transitions[TransitionIndex(lastAttribute, to, rowShift)];
        if (known.Length == TTransition::kUnknown) {
            fLastAttribute = lastAttribute;
            out = LearnTransition(to, out, lineRoom);
            transitions = fTransitions.data();
            transitionText = fTransitionText.data();
            return out;
        }
        const char *markup = transitionText + known.Offset;
        if (known.Length <= kTransitionBlock)
            std::memcpy(out, markup, kTransitionBlock);
        else
            std::memcpy(out, markup, known.Length);
        return out + known.Length;
    };
    for (std::size_t from = firstFrom;; from = 0, ++number) {
        // The whole line is scanned and its tokens clipped to the range, so a
        // part of a line looks as it does in the editor.
        const bool last = number >= stop.Line || cursor.AtEnd();
        const std::size_t to = last ? std::size_t(clampChar(stop.Char, line.size()) - 1) : line.size();
        fHighlighter->ScanLine(line, number, fTokens);
        // Room for the worst case: every byte escaped, a change before every
        // token; the transitions not yet known reserve their own.
        const std::size_t lineRoom = line.size() * expansion + lineBreak.size() + TExportEscaper::kSlack;
        char *out = ReserveLine(lineRoom);
        const char *const lineEnd = line.data() + line.size();
        if (from == 0 && to == line.size() && !firstPending && readsAhead &&
            std::size_t(textEnd - lineEnd) >= TExportEscaper::kVectorSize) {
            // Nearly every line: nothing to clip, and every token's text
            // can be read sixteen bytes at a time.
            for (const TLineToken &token : fTokens) {
                out = change(token.Attribute, out, lineRoom);
                lastAttribute = token.Attribute;
                out = fEscaper.EscapeReadable(line.data() + token.Start, token.Length, textEnd, out);
            }
        } else {
            for (const TLineToken &token : fTokens) {
                const std::size_t begin = std::max(token.Start, from);
                const std::size_t end = std::min(token.Start + token.Length, to);
                if (begin >= end)
                    continue;
                if (firstPending) {
                    fUsed = std::size_t(out - fOutput.data());
                    ApplyTokenAttribute(token.Attribute);
                    firstPending = false;
                    out = ReserveLine(lineRoom);
                } else {
                    out = change(token.Attribute, out, lineRoom);
                }
                lastAttribute = token.Attribute;
                out = fEscaper.Escape(line.data() + begin, end - begin, textEnd, out);
            }
        }
        if (shortLineBreak)
            std::memcpy(out, lineBreakBlock, sizeof lineBreakBlock);
        else
            std::memcpy(out, lineBreak.data(), lineBreak.size());
        fUsed = std::size_t(out - fOutput.data()) + lineBreak.size();
        if (sink && fUsed >= kSinkBlockSize) {
            if (!(*sink)(std::string_view(fOutput.data(), fUsed))) {
                ok = false;
                break;
            }
            fUsed = 0;
        }
        if (last || !cursor.Next(line))
            break;
    }
    fLastAttribute = lastAttribute;
    fLineNumber = number + 1;
    return ok;
}

TCustomExporter::TStreamResult TCustomExporter::EndWalk(const TExportSink *sink)
{
    if (!fFirstTokenPending)
        CloseLastRun();
    AppendOutput(BuildFooter());
    fOutput.resize(fUsed);
    if (sink) {
        const bool ok = (*sink)(fOutput);
        fOutput.clear();
        fUsed = 0;
        return ok ? TStreamResult::Written : TStreamResult::SinkFailed;
    }
    fOutput.insert(0, BuildHeader());
    fUsed = fOutput.size();
    return TStreamResult::Written;
}

void TCustomExporter::BeginStream(TExportSink sink)
{
    fStreamSink = std::move(sink);
    fStreamCarry.clear();
    fStreamStarted = false;
}

bool TCustomExporter::WalkStreamed(std::string_view lines)
{
    TLineCursor cursor(lines);
    return WalkLines(cursor, 0, {kWholeText, std::numeric_limits<std::int64_t>::max()}, &fStreamSink);
}

bool TCustomExporter::AddToStream(std::string_view piece)
{
    if (piece.empty())
        return true;
    if (!fHighlighter)
        return true; // nothing is exported, as from ExportToSink()
    if (!fStreamStarted) {
        if (!fStreamCarry.empty()) {
            const std::string joined = fStreamCarry + std::string(piece);
            fStreamCarry.clear();
            return AddToStream(joined);
        }
        // A text that is one empty line exports nothing, as ExportToSink()
        // says; nothing is written until there is more.
        if (piece == "\n" || piece == "\r" || piece == "\r\n") {
            fStreamCarry.assign(piece);
            return true;
        }
        fStreamStarted = true;
        BeginWalk(0, 0, 1, &fStreamSink);
    }
    if (!fStreamCarry.empty()) {
        const std::size_t head = lineEndIn(piece, fStreamCarry.back() == '\r');
        if (head == std::string_view::npos) {
            fStreamCarry.append(piece);
            return true;
        }
        fStreamCarry.append(piece.substr(0, head));
        if (!WalkStreamed(fStreamCarry))
            return false;
        fStreamCarry.clear();
        piece.remove_prefix(head);
    }
    const std::size_t whole = wholeLinesEnd(piece);
    if (whole > 0 && !WalkStreamed(piece.substr(0, whole)))
        return false;
    fStreamCarry.assign(piece.substr(whole));
    return true;
}

TCustomExporter::TStreamResult TCustomExporter::EndStream()
{
    if (!fStreamStarted) {
        fStreamCarry.clear();
        return TStreamResult::Nothing;
    }
    fStreamStarted = false;
    if (!fStreamCarry.empty() && !WalkStreamed(fStreamCarry))
        return TStreamResult::SinkFailed;
    fStreamCarry.clear();
    return EndWalk(&fStreamSink);
}

bool TCustomExporter::SaveOutputToFile(const std::string &path, std::string &error) const
{
    return WriteFileBytes(path, fOutput, error);
}

} // namespace tarvel

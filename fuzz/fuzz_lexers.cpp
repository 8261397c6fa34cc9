// Every catalogue language, chosen by the first byte (or pinned by
// TARVEL_FUZZ_LANGUAGE), walked through the
// public token protocol line by line with the line state carried over, and
// each line scanned whole as the editor does, which must agree.
#include "FuzzCheck.h"

#include "highlight/HighlighterBase.h"
#include "highlight/LineTokens.h"
#include "highlighters/HighlighterCatalogue.h"
#include "highlighters/HighlighterWeb.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

namespace {

using namespace tarvel;

// Where a NUL inside the line ends the scan; the web highlighters read it as
// a space and scan on.
std::size_t ScanEnd(const TCustomHighlighter &hl, std::string_view line)
{
    if (dynamic_cast<const TWebBase *>(&hl))
        return line.size();
    const std::size_t nul = line.find('\0');
    return nul == std::string_view::npos ? line.size() : nul;
}

void StartState(TCustomHighlighter &hl, bool first, TLineState before)
{
    if (first)
        hl.ResetLineState();
    else
        hl.SetLineState(before);
}

TLineState ScanLine(TCustomHighlighter &hl, const std::set<const THighlighterAttributes *> &attributes,
                    std::string_view line, int index, bool first, TLineState before)
{
    static TLineTokens walked, whole;
    walked.clear();
    StartState(hl, first, before);
    hl.StartLine(line, index);
    std::size_t expected = 0;
    // Every step but the last takes at least one byte or changes the state.
    std::size_t steps = 0;
    const std::size_t maxSteps = 2 * line.size() + 4;
    while (!hl.AtLineEnd()) {
        FUZZ_CHECK(++steps <= maxSteps);
        const std::size_t start = hl.TokenStart();
        const std::string text = hl.TokenText();
        FUZZ_CHECK(start == expected);
        FUZZ_CHECK(start + text.size() <= line.size());
        FUZZ_CHECK(line.substr(start, text.size()) == text);
        THighlighterAttributes *attribute = hl.TokenAttribute();
        FUZZ_CHECK(!attribute || attributes.count(attribute));
        (void)hl.TokenKind();
        walked.push_back({start, text.size(), hl.AttributeIndex(attribute)});
        expected = start + text.size();
        hl.NextToken();
    }
    FUZZ_CHECK(expected == ScanEnd(hl, line));
    hl.NextToken();
    FUZZ_CHECK(hl.AtLineEnd());
    const TLineState after = hl.LineState();

    // The editor's path, the whole-line scan, gives the same tokens and state.
    StartState(hl, first, before);
    hl.ScanLine(line, index, whole);
    FUZZ_CHECK(whole.size() == walked.size());
    for (std::size_t i = 0; i < whole.size(); ++i)
        FUZZ_CHECK(whole[i].Start == walked[i].Start && whole[i].Length == walked[i].Length
                   && whole[i].Attribute == walked[i].Attribute);
    FUZZ_CHECK(hl.LineState() == after);
    return after;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static THighlighterCatalogue catalogue;
    const auto &instances = catalogue.Instances();
    if (size < 1 || instances.empty())
        return 0;
    // TARVEL_FUZZ_LANGUAGE=HlSQL spends every input on one language, so a new
    // one gets its hours; the first byte is still the picker, so one corpus
    // serves both ways.
    static const THighlighterInstance *pinned = [&]() -> const THighlighterInstance * {
        const char *name = std::getenv("TARVEL_FUZZ_LANGUAGE");
        if (!name)
            return nullptr;
        for (const THighlighterInstance &i : instances)
            if (i.Name == name)
                return &i;
        std::fprintf(stderr, "fuzz_lexers: no instance %s\n", name);
        std::abort();
    }();
    TCustomHighlighter &hl = pinned ? *pinned->Highlighter : *instances[data[0] % instances.size()].Highlighter;
    std::set<const THighlighterAttributes *> attributes;
    for (int i = 0; i < hl.AttributeCount(); ++i)
        attributes.insert(hl.AttributeAt(i));
    for (int kind = dakComment; kind <= dakSymbol; ++kind) {
        const THighlighterAttributes *attribute = hl.DefaultAttribute(kind);
        FUZZ_CHECK(!attribute || attributes.count(attribute));
    }

    const std::string_view text(reinterpret_cast<const char *>(data) + 1, size - 1);
    TLineState state = 0;
    std::size_t pos = 0;
    for (int index = 0; pos <= text.size(); ++index) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        const TLineState after = ScanLine(hl, attributes, line, index, index == 0, state);
        // The editor rescans from a stored state and must get the same result.
        FUZZ_CHECK(ScanLine(hl, attributes, line, index, index == 0, state) == after);
        state = after;
        pos = end + 1;
    }
    // The whole input as one line, breaks and all.
    ScanLine(hl, attributes, text, 0, true, 0);
    return 0;
}

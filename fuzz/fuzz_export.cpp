// HTML and RTF export of any text in any catalogue language: the text handed
// over in pieces cut where the input says, as a file read in blocks arrives,
// must export exactly as the whole text does.
// Input: a byte picking the language, a byte picking the format, a byte of
// the piece length seed, then the text.
#include "FuzzCheck.h"

#include "export/ExportHTML.h"
#include "export/ExportRTF.h"
#include "highlighters/HighlighterCatalogue.h"

#include <cstdint>
#include <string>
#include <string_view>

using namespace tarvel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static THighlighterCatalogue catalogue;
    const auto &instances = catalogue.Instances();
    if (size < 3 || instances.empty())
        return 0;
    TCustomHighlighter &hl = *instances[data[0] % instances.size()].Highlighter;
    TExporterHTML html;
    TExporterRTF rtf;
    TCustomExporter &exporter = data[1] & 1 ? static_cast<TCustomExporter &>(rtf) : html;
    exporter.SetUseBackground(data[1] & 2);
    exporter.SetHighlighter(&hl);
    const std::string_view text(reinterpret_cast<const char *>(data) + 3, size - 3);

    std::string whole;
    const auto wholeResult = exporter.ExportToSink(text, [&](std::string_view b) {
        whole += b;
        return true;
    });
    FUZZ_CHECK(wholeResult != TCustomExporter::TStreamResult::SinkFailed);

    std::string streamed;
    exporter.BeginStream([&](std::string_view b) {
        streamed += b;
        return true;
    });
    // Piece lengths from 0 to 15 bytes, in a pattern the seed chooses.
    unsigned seed = data[2];
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t n = std::min<std::size_t>(seed % 16, text.size() - pos);
        seed = seed * 1103515245u + 12345u;
        FUZZ_CHECK(exporter.AddToStream(text.substr(pos, n)));
        pos += n;
    }
    FUZZ_CHECK(exporter.EndStream() == wholeResult);
    FUZZ_CHECK(streamed == whole);
    return 0;
}

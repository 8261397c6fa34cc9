// Encoding detection over a file's first bytes.
#include "FuzzCheck.h"

#include "encoding/Detect.h"
#include "encoding/Encodings.h"

#include <algorithm>
#include <cstdint>

using namespace tarvel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const char *bytes = reinterpret_cast<const char *>(data);
    // The check in the loop runs for both values of the flag and asks only that a yes from
    // LooksLikeUtf8 come with at least one byte at or above 0x80.
    const bool pureAscii = std::all_of(data, data + size, [](std::uint8_t b) { return b < 0x80; });
    for (bool whole : {true, false}) {
        // Seven-bit text is never taken for UTF-8.
        if (LooksLikeUtf8(bytes, size, whole))
            FUZZ_CHECK(!pureAscii);
    }
    (void)LooksLikeDosCyrillic(bytes, size);

    const std::size_t sample = std::min(size, DetectSampleSize);
    // Detection always sees the same sample, at most DetectSampleSize bytes. Only the claimed file
    // size changes: the sample's length, the real size, and one more than that.
    for (std::uint64_t fileSize : {std::uint64_t(sample), std::uint64_t(size), std::uint64_t(size) + 1}) {
        // Each claimed size is raised to at least the sample length, so the file is never said to
        // be shorter than the bytes handed over.
        const TDetectedEncoding detected = DetectEncoding(bytes, sample, std::max<std::uint64_t>(fileSize, sample));
        FUZZ_CHECK(IsSupportedEncoding(detected.Encoding));
        // A byte order mark is counted inside the sample, so its length can never run past the
        // bytes given.
        FUZZ_CHECK(detected.BomSize <= sample);
        FUZZ_CHECK(!detected.HasUtf8Bom || detected.Encoding == cpUtf8);
    }
    return 0;
}

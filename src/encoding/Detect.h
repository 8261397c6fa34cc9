#pragma once
#include <cstddef>
#include <cstdint>

namespace tarvel {

// Detection never looks further into a file than this.
constexpr std::size_t DetectSampleSize = 2048;

// True when the sample holds at least one multi-byte sequence and nothing that
// breaks UTF-8's lead/continuation pattern. A sequence cut by the end of the
// sample counts only when the file goes on beyond it (sampleIsWholeFile false)
// and the bytes present are continuation bytes.
bool LooksLikeUtf8(const char *sample, std::size_t n, bool sampleIsWholeFile = true);

// True when one of the bytes frequent in DOS Cyrillic text (and rare in
// Windows-1251) appears before the first zero byte.
bool LooksLikeDosCyrillic(const char *sample, std::size_t n);

struct TDetectedEncoding {
    int Encoding = 0;
    bool HasUtf8Bom = false;
    std::size_t BomSize = 0; // bytes to skip before the text
};

// Decides a file's encoding from its first bytes (at most DetectSampleSize)
// and its total size.
TDetectedEncoding DetectEncoding(const char *sample, std::size_t n, std::uint64_t fileSize);

} // namespace tarvel

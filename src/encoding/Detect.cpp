/*
 * Decides a file's encoding from its first bytes. A UTF-16 little-endian or UTF-8 byte-order mark
 * is checked first, then the UTF-8 byte pattern, then the DOS Cyrillic marker bytes. If none of
 * these match, Encoding keeps its default.
 */
#include "encoding/Detect.h"
#include "encoding/Encodings.h"

#include <algorithm>

namespace tarvel {

bool LooksLikeUtf8(const char *sample, std::size_t n, bool sampleIsWholeFile)
{
    const auto *p = reinterpret_cast<const unsigned char *>(sample);
    bool leadSeen = false;
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        // Lead bytes 0xC0 to 0xFD allow one to five continuation bytes. A stray continuation byte,
        // or 0xFE or 0xFF, rejects the sample.
        std::size_t count;
        if (c < 0xC0)
            return false;
        else if (c < 0xE0)
            count = 1;
        else if (c < 0xF0)
            count = 2;
        else if (c < 0xF8)
            count = 3;
        else if (c < 0xFC)
            count = 4;
        else if (c < 0xFE)
            count = 5;
        else
            return false;
        // The sequence needs indices up to i + count. For example, with n = 4 and a three-byte
        // lead at i = 2, index 4 is missing, so the sequence is cut.
        const bool cut = i + count >= n;
        if (cut && sampleIsWholeFile)
            return false;
        // For a cut sequence, only the bytes present are checked, and the scan ends after them.
        const std::size_t end = std::min(i + count, n - 1);
        for (std::size_t k = i + 1; k <= end; ++k)
            if ((p[k] & 0xC0) != 0x80)
                return false;
        leadSeen = true;
        i = end + 1;
    }
    // A sample of plain ASCII gives false, so it goes on to the other checks.
    return leadSeen;
}

bool LooksLikeDosCyrillic(const char *sample, std::size_t n)
{
    static constexpr unsigned char markers[] = {0xA6, 0xA1, 0xAE, 0xAF, 0xA9, 0xB0, 0xB2, 0xB3, 0xAC, 0xA4};
    const auto *p = reinterpret_cast<const unsigned char *>(sample);
    // Scanning stops at the first zero byte.
    for (std::size_t i = 0; i < n && p[i] != 0; ++i)
        if (std::find(std::begin(markers), std::end(markers), p[i]) != std::end(markers))
            return true;
    return false;
}

TDetectedEncoding DetectEncoding(const char *sample, std::size_t n, std::uint64_t fileSize)
{
    n = std::min(n, DetectSampleSize);
    const auto *p = reinterpret_cast<const unsigned char *>(sample);
    TDetectedEncoding r;
    if (n >= 2 && p[0] == 0xFF && p[1] == 0xFE) {
        r.Encoding = cpUtf16;
        r.BomSize = 2;
        return r;
    }
    if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) {
        r.Encoding = cpUtf8;
        r.HasUtf8Bom = true;
        r.BomSize = 3;
        return r;
    }
    // n is already capped at DetectSampleSize. A sample that covers the whole file makes a cut
    // last sequence count as broken.
    if (LooksLikeUtf8(sample, n, fileSize <= n)) {
        r.Encoding = cpUtf8;
        return r;
    }
    if (LooksLikeDosCyrillic(sample, n))
        r.Encoding = cpDos;
    return r;
}

} // namespace tarvel

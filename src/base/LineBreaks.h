#pragma once
// Counting line-break bytes at memory speed: the editor keeps the count of
// its text's other bytes, and a loaded file is counted whole.
#include <cstddef>
#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace tarvel {

// How many bytes of text are CR or LF.
std::uint64_t CountLineBreakBytes(const char *text, std::size_t n);

// The first CR or LF from p, or end. Inline: it runs once a line.
inline const char *FindLineBreak(const char *p, const char *end)
{
#ifdef __SSE2__
    constexpr std::ptrdiff_t kVector = 16;
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    for (; end - p >= kVector; p += kVector) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const unsigned mask = unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr))));
        if (mask)
            return p + __builtin_ctz(mask);
    }
#endif
    while (p < end && *p != '\n' && *p != '\r')
        ++p;
    return p;
}

// The start of the next line after a break found at p (CR LF, LF or CR);
// end when p is end.
inline const char *PastLineBreak(const char *p, const char *end)
{
    if (p >= end)
        return end;
    return p + (p[0] == '\r' && p + 1 < end && p[1] == '\n' ? 2 : 1);
}

} // namespace tarvel

#include "base/LineBreaks.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarvel {

namespace {

constexpr std::uint64_t Ones = 0x0101010101010101ULL;
constexpr std::uint64_t Low7 = 0x7F7F7F7F7F7F7F7FULL;

// High bit of each byte of word that equals the byte b, no false matches
// (the carry-free form of the zero-byte test).
constexpr std::uint64_t EqualBytes(std::uint64_t word, unsigned char b)
{
    const std::uint64_t x = word ^ (Ones * b);
    return ~(((x & Low7) + Low7) | x | Low7);
}

std::uint64_t CountWords(const char *text, std::size_t n, std::size_t &i)
{
    std::uint64_t count = 0;
    for (; i + sizeof(std::uint64_t) <= n; i += sizeof(std::uint64_t)) {
        std::uint64_t word;
        std::memcpy(&word, text + i, sizeof word);
        const std::uint64_t marks = (EqualBytes(word, '\n') | EqualBytes(word, '\r')) >> 7;
        // One bit per byte at its bottom: the multiply sums them in the top byte.
        count += (marks * Ones) >> 56;
    }
    return count;
}

#if defined(__SSE2__)
// Sixteen bytes a step; each byte lane counts matches down from zero (a
// match compares as -1) and is summed before it can wrap.
std::uint64_t CountVectors(const char *text, std::size_t n, std::size_t &i)
{
    constexpr std::size_t Lane = sizeof(__m128i);
    constexpr std::size_t StepsBeforeWrap = 255;
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i zero = _mm_setzero_si128();
    std::uint64_t count = 0;
    while (i + Lane <= n) {
        __m128i lanes = zero;
        for (std::size_t step = 0; step < StepsBeforeWrap && i + Lane <= n; ++step, i += Lane) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i));
            lanes = _mm_sub_epi8(lanes, _mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)));
        }
        const __m128i sums = _mm_sad_epu8(lanes, zero);
        count += std::uint64_t(_mm_cvtsi128_si32(sums)) + std::uint64_t(_mm_extract_epi16(sums, 4));
    }
    return count;
}
#endif

} // namespace

std::uint64_t CountLineBreakBytes(const char *text, std::size_t n)
{
    std::size_t i = 0;
    std::uint64_t count = 0;
#if defined(__SSE2__)
    count += CountVectors(text, n, i);
#endif
    count += CountWords(text, n, i);
    for (; i < n; ++i)
        count += text[i] == '\n' || text[i] == '\r';
    return count;
}

} // namespace tarvel

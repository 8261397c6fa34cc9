#pragma once
#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace tarvel {

// Copies text into markup, replacing the bytes a format reserves. Plain
// stretches are found sixteen bytes at a time and copied whole, so text that
// needs no escaping costs little more than a copy.
class TExportEscaper {
public:
    // Writes a character outside ASCII as a format needs it; returns the
    // number of bytes written, at most kMaxCodePointText.
    using TCodePointWriter = std::size_t (*)(char32_t cp, char *out);
    static constexpr std::size_t kMaxCodePointText = 24;
    static constexpr std::size_t kMaxReplacement = 8;
    // Escape() may write this far past the end of its result.
    static constexpr std::size_t kSlack = 32;
    static constexpr std::size_t kVectorSize = 16;

    TExportEscaper();

    // False when text is longer than kMaxReplacement.
    [[nodiscard]] bool SetReplacement(unsigned char byte, std::string_view text);
    // Bytes above 127 go through writer (a malformed byte as its own value).
    void SetCodePointWriter(TCodePointWriter writer);

    // The most output one byte of text can take.
    std::size_t MaxExpansion() const { return fMaxExpansion; }
    // Escapes the n bytes at text to out, which needs room for
    // n * MaxExpansion() + kSlack bytes. Bytes up to readableEnd (at least
    // text + n) may be read ahead. Returns the end of what was written.
    char *Escape(const char *text, std::size_t n, const char *readableEnd, char *out) const
    {
        if (fVectorScan && std::size_t(readableEnd - text) >= kVectorSize)
            return EscapeReadable(text, n, readableEnd, out);
        return EscapeRun(text, n, readableEnd, out);
    }
    std::string EscapeText(std::string_view text) const;

    // Whether EscapeReadable() may be used.
    bool ReadsAhead() const { return fVectorScan; }
    // Escape() for a caller that knows ReadsAhead() and that sixteen bytes
    // from text can be read.
    char *EscapeReadable(const char *text, std::size_t n, const char *readableEnd, char *out) const
    {
#ifdef __SSE2__
        // Most runs are short and plain: one look at sixteen bytes settles them.
        if (n <= kVectorSize) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out), v);
            if ((EscapeMask(v) & ((1u << n) - 1)) == 0)
                return out + n;
        }
#endif
        return EscapeRun(text, n, readableEnd, out);
    }

private:
    struct TReplacement {
        char Text[kMaxReplacement];
        unsigned char Length;
    };
    static constexpr std::size_t kMaxVectorBytes = 4;

    void Rebuild();
    char *EscapeRun(const char *text, std::size_t n, const char *readableEnd, char *out) const;
#ifdef __SSE2__
    // Bit i set when byte i of v is one to replace.
    unsigned EscapeMask(__m128i v) const
    {
        const auto at = [this](std::size_t i) { return _mm_load_si128(reinterpret_cast<const __m128i *>(fVectorBytes[i].data())); };
        const __m128i hit =
            _mm_or_si128(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, at(0)), _mm_cmpeq_epi8(v, at(1))),
                                      _mm_or_si128(_mm_cmpeq_epi8(v, at(2)), _mm_cmpeq_epi8(v, at(3)))),
                         _mm_and_si128(v, at(kMaxVectorBytes)));
        return unsigned(_mm_movemask_epi8(hit));
    }
#endif
    // The escaped byte at text: a replacement in place, without a call, as
    // markup characters are most of what is found; a character outside
    // ASCII through the writer.
    char *EscapeOne(const char *&text, const char *end, char *out) const
    {
        const TReplacement &entry = fReplacement[static_cast<unsigned char>(*text)];
        if (!entry.Length)
            return EscapeCodePoint(text, end, out);
        std::memcpy(out, entry.Text, kMaxReplacement);
        ++text;
        return out + entry.Length;
    }
    char *EscapeCodePoint(const char *&text, const char *end, char *out) const;

    std::array<TReplacement, 256> fReplacement{};
    std::array<bool, 256> fEscaped{};
    TCodePointWriter fWriteCodePoint = nullptr;
    std::size_t fMaxExpansion = 1;
    // The reserved ASCII bytes, when few enough to compare sixteen at a
    // time, each repeated sixteen times; then 0x80 each when bytes above
    // 127 are escaped too.
    alignas(16) std::array<std::array<unsigned char, kVectorSize>, kMaxVectorBytes + 1> fVectorBytes{};
    bool fVectorScan = false;
};

} // namespace tarvel

#include "export/ExportEscaper.h"

#include "base/Utf8.h"

#include <algorithm>
#include <cstring>


namespace tarvel {

namespace {

constexpr unsigned kAsciiLimit = 0x80;
// A \uN escape of a lone byte or of a character takes at most this much per
// byte of its UTF-8 text (a malformed byte: "\u255?").
constexpr std::size_t kCodePointTextPerByte = 9;

} // namespace

TExportEscaper::TExportEscaper() { Rebuild(); }

bool TExportEscaper::SetReplacement(unsigned char byte, std::string_view text)
{
    if (text.size() > kMaxReplacement)
        return false;
    TReplacement &entry = fReplacement[byte];
    std::memset(entry.Text, 0, sizeof entry.Text);
    std::memcpy(entry.Text, text.data(), text.size());
    entry.Length = static_cast<unsigned char>(text.size());
    Rebuild();
    return true;
}

void TExportEscaper::SetCodePointWriter(TCodePointWriter writer)
{
    fWriteCodePoint = writer;
    Rebuild();
}

void TExportEscaper::Rebuild()
{
    std::size_t ascii = 0;
    std::array<unsigned char, kMaxVectorBytes> bytes{};
    bool highReplaced = false;
    fMaxExpansion = fWriteCodePoint ? kCodePointTextPerByte : 1;
    for (unsigned b = 0; b < 256; ++b) {
        const bool replaced = fReplacement[b].Length > 0;
        fEscaped[b] = replaced || (fWriteCodePoint && b >= kAsciiLimit);
        fMaxExpansion = std::max<std::size_t>(fMaxExpansion, fReplacement[b].Length);
        if (replaced && b < kAsciiLimit) {
            if (ascii < kMaxVectorBytes)
                bytes[ascii] = static_cast<unsigned char>(b);
            ++ascii;
        }
        highReplaced = highReplaced || (replaced && b >= kAsciiLimit);
    }
    // Unused slots repeat a reserved byte, or hold NUL, which the text of a
    // line never carries to a lexer anyway and which is then checked below.
    for (std::size_t i = ascii; i < kMaxVectorBytes; ++i)
        bytes[i] = ascii ? bytes[0] : 0;
    for (std::size_t i = 0; i < kMaxVectorBytes; ++i)
        fVectorBytes[i].fill(bytes[i]);
    fVectorBytes[kMaxVectorBytes].fill(static_cast<unsigned char>(fWriteCodePoint ? kAsciiLimit : 0));
    fVectorScan = ascii <= kMaxVectorBytes && (!highReplaced || fWriteCodePoint);
}

char *TExportEscaper::EscapeCodePoint(const char *&text, const char *end, char *out) const
{
    const auto byte = static_cast<unsigned char>(*text);
    const std::string_view rest(text, std::size_t(end - text));
    const std::size_t len = utf8::SequenceLength(rest, 0);
    text += len;
    return out + fWriteCodePoint(len > 1 ? utf8::Decode(rest, 0, len) : char32_t(byte), out);
}

char *TExportEscaper::EscapeRun(const char *text, std::size_t n, const char *readableEnd, char *out) const
{
    const char *const end = text + n;
#ifdef __SSE2__
    while (fVectorScan && text < end && std::size_t(readableEnd - text) >= kVectorSize) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text));
        // Stored whole: the bytes past a reserved one are written over.
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out), v);
        unsigned mask = EscapeMask(v);
        const std::size_t left = std::size_t(end - text);
        if (left < kVectorSize)
            mask &= (1u << left) - 1;
        if (mask == 0) {
            const std::size_t step = std::min(left, kVectorSize);
            text += step;
            out += step;
            continue;
        }
        const unsigned skip = unsigned(__builtin_ctz(mask));
        text += skip;
        out += skip;
        if (fEscaped[static_cast<unsigned char>(*text)])
            out = EscapeOne(text, end, out);
        else
            *out++ = *text++; // a NUL standing in for an unused slot
    }
#endif
    while (text < end) {
        if (fEscaped[static_cast<unsigned char>(*text)])
            out = EscapeOne(text, end, out);
        else
            *out++ = *text++;
    }
    return out;
}

std::string TExportEscaper::EscapeText(std::string_view text) const
{
    std::string out(text.size() * fMaxExpansion + kSlack, '\0');
    char *const end = Escape(text.data(), text.size(), text.data() + text.size(), out.data());
    out.resize(std::size_t(end - out.data()));
    return out;
}

} // namespace tarvel

#pragma once
// UTF-8 stepping, decoding and encoding for text read in place. Malformed
// input never stalls a scanner: a byte that starts no valid sequence counts
// as one character of its own.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarvel::utf8 {

constexpr bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Largest number of bytes one character takes.
constexpr std::size_t kMaxSequence = 4;

// Length in bytes of the character at pos: 1 for ASCII and for any byte that
// does not start a complete, well-formed sequence within the text (overlong
// forms and surrogates included); 0 at or past the end.
constexpr std::size_t SequenceLength(std::string_view text, std::size_t pos)
{
    if (pos >= text.size())
        return 0;
    const unsigned char c = static_cast<unsigned char>(text[pos]);
    if (c < 0x80)
        return 1;
    std::size_t need;
    unsigned char lo = 0x80, hi = 0xBF; // allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        need = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        need = 3;
        if (c == 0xE0)
            lo = 0xA0; // overlong
        else if (c == 0xED)
            hi = 0x9F; // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        need = 4;
        if (c == 0xF0)
            lo = 0x90;
        else if (c == 0xF4)
            hi = 0x8F;
    } else {
        return 1;
    }
    if (pos + need > text.size())
        return 1;
    const unsigned char c1 = static_cast<unsigned char>(text[pos + 1]);
    if (c1 < lo || c1 > hi)
        return 1;
    for (std::size_t i = 2; i < need; ++i)
        if (!IsContinuation(static_cast<unsigned char>(text[pos + i])))
            return 1;
    return need;
}

// Advances over every byte >= 0x80 from pos: for lexers where non-ASCII text
// counts as letters, a word never ends inside a character.
constexpr std::size_t SkipNonAscii(std::string_view text, std::size_t pos)
{
    while (pos < text.size() && static_cast<unsigned char>(text[pos]) >= 0x80)
        ++pos;
    return pos;
}

// The code point of the len bytes at pos, len as SequenceLength gave it; a
// single byte (ASCII or malformed) stands for its own value.
constexpr char32_t Decode(std::string_view text, std::size_t pos, std::size_t len)
{
    const auto b = [&](std::size_t i) { return char32_t(static_cast<unsigned char>(text[pos + i])); };
    switch (len) {
    case 2: return (b(0) & 0x1F) << 6 | (b(1) & 0x3F);
    case 3: return (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
    case 4: return (b(0) & 0x07) << 18 | (b(1) & 0x3F) << 12 | (b(2) & 0x3F) << 6 | (b(3) & 0x3F);
    default: return b(0);
    }
}

// Writes the code point to out (room for kMaxSequence bytes); returns the
// number of bytes written. The caller keeps surrogates and values past
// U+10FFFF out.
constexpr std::size_t Encode(char32_t cp, char *out)
{
    if (cp < 0x80) {
        out[0] = char(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = char(0xC0 | (cp >> 6));
        out[1] = char(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        out[0] = char(0xE0 | (cp >> 12));
        out[1] = char(0x80 | ((cp >> 6) & 0x3F));
        out[2] = char(0x80 | (cp & 0x3F));
        return 3;
    }
    out[0] = char(0xF0 | (cp >> 18));
    out[1] = char(0x80 | ((cp >> 12) & 0x3F));
    out[2] = char(0x80 | ((cp >> 6) & 0x3F));
    out[3] = char(0x80 | (cp & 0x3F));
    return 4;
}

inline void Append(std::string &out, char32_t cp)
{
    char buf[kMaxSequence];
    out.append(buf, Encode(cp, buf));
}

// Characters as SequenceLength steps them, which is how the editing control
// counts them too.
std::size_t CountCharacters(std::string_view text);
// Steps over up to chars characters from pos and returns where it stopped;
// chars is left with those the text had no room for.
std::size_t AdvanceCharacters(std::string_view text, std::size_t pos, std::uint64_t &chars);

} // namespace tarvel::utf8

namespace tarvel {

// Whole texts as code points and back, for transforms that work on
// characters. A byte that starts no valid sequence becomes one code point of
// its own (Utf8EscapeBase + byte) and is written back as that byte, so a
// round trip keeps malformed text exactly.
constexpr char32_t Utf8EscapeBase = 0xDC80;

std::u32string DecodeUtf8(std::string_view text);
void AppendUtf8(std::u32string_view text, std::string &out);
std::string EncodeUtf8(std::u32string_view text);

} // namespace tarvel

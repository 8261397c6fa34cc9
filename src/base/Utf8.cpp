/*
 * Converts whole texts between UTF-8 and code points, and counts or steps characters, all by
 * SequenceLength, so malformed bytes survive a round trip.
 */
#include "base/Utf8.h"

namespace tarvel {

std::u32string DecodeUtf8(std::string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = utf8::SequenceLength(text, i);
        const auto byte = static_cast<unsigned char>(text[i]);
        // A lone byte of 0x80 or more is malformed and becomes Utf8EscapeBase plus the byte: 0xFF
        // gives 0xDD7F.
        out.push_back(n == 1 && byte >= 0x80 ? Utf8EscapeBase + byte : utf8::Decode(text, i, n));
        i += n;
    }
    return out;
}

void AppendUtf8(std::u32string_view text, std::string &out)
{
    for (char32_t cp : text) {
        // Only the escape range, 0xDD00 to 0xDD7F, turns back into raw bytes.
        if (cp >= Utf8EscapeBase + 0x80 && cp <= Utf8EscapeBase + 0xFF)
            out.push_back(static_cast<char>(cp - Utf8EscapeBase));
        else
            utf8::Append(out, cp);
    }
}

std::string EncodeUtf8(std::u32string_view text)
{
    std::string out;
    out.reserve(text.size());
    AppendUtf8(text, out);
    return out;
}

} // namespace tarvel

namespace tarvel::utf8 {

std::size_t CountCharacters(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); pos += SequenceLength(text, pos))
        ++count;
    return count;
}

std::size_t AdvanceCharacters(std::string_view text, std::size_t pos, std::uint64_t &chars)
{
    // SequenceLength never returns zero inside the text, so each pass moves on; "ab" with chars 5
    // stops at 2 and leaves chars at 3.
    for (; chars > 0 && pos < text.size(); --chars)
        pos += SequenceLength(text, pos);
    return pos;
}

} // namespace tarvel::utf8

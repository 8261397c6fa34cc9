#pragma once
// UTF-8 text as code points and back. A byte that does not start a valid
// sequence becomes one code point of its own (U+DC80 + byte) and is written
// back as that byte, so a round trip keeps malformed text exactly.

#include <string>
#include <string_view>

namespace tarvel {

constexpr char32_t Utf8EscapeBase = 0xDC80;

std::u32string DecodeUtf8(std::string_view text);
void AppendUtf8(std::u32string_view text, std::string &out);
std::string EncodeUtf8(std::u32string_view text);

} // namespace tarvel

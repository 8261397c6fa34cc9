/*
 * Changes the letter case of UTF-8 text with ICU's full mappings, which may change the length (ß
 * becomes SS). The text is decoded to code points, turned into UTF-16 for u_strToUpper or
 * u_strToLower, and turned back into code points and UTF-8. This happens piece by piece along line
 * breaks, so progress can be reported between pieces. Capitalizing lowercases everything, then
 * uppercases each character that begins the text or follows a word-start mark. The previous
 * character is carried across pieces, so a piece boundary does not start a new word.
 */
#include "textops/CaseConvert.h"

#include "base/Utf8.h"

#include <unicode/ustring.h>

#include <algorithm>
#include <string_view>

namespace tarvel {

namespace {

constexpr std::string_view WordStartMarks = " !\"%&'()*+,-./:;<=>?[\\]^`{|}~";

std::u16string ToUtf16(std::u32string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    // A lone surrogate (an escaped byte) stays the one unit it is.
    for (char32_t c : text) {
        // For example, U+1F600 gives 0xD7C0 + 0x7D = 0xD83D for the high unit and 0xDC00 | 0x200 =
        // 0xDE00 for the low unit.
        if (c >= 0x10000) {
            out.push_back(static_cast<char16_t>(0xD7C0 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 | (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

void AppendCodePoints(std::u16string_view s, std::u32string &out)
{
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char32_t c = s[i];
        // Only a high surrogate directly followed by a low one is joined; any other unit is passed
        // on alone, which keeps the lone surrogates that ToUtf16 produces.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
            out.push_back(0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00));
            ++i;
        } else {
            out.push_back(c);
        }
    }
}

// Maps into a new buffer: mapping in place moves the rest of the text at
// every change of length (ß to SS), which grows with the square of its size.
std::u16string MapCase(const std::u16string &text, bool upper, const char *locale)
{
    // Starts with room for half again the input plus 16 units. On overflow ICU returns the length
    // it needs, and the buffer is resized to exactly that and the call repeated.
    std::u16string out(text.size() + text.size() / 2 + 16, u'\0');
    for (;;) {
        UErrorCode status = U_ZERO_ERROR;
        const auto src = reinterpret_cast<const UChar *>(text.data());
        const auto dst = reinterpret_cast<UChar *>(out.data());
        const int32_t capacity = static_cast<int32_t>(out.size());
        const int32_t length = static_cast<int32_t>(text.size());
        const int32_t need = upper ? u_strToUpper(dst, capacity, src, length, locale, &status)
                                   : u_strToLower(dst, capacity, src, length, locale, &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            out.assign(static_cast<std::size_t>(need), u'\0');
            continue;
        }
        // Any other ICU failure returns the input unmapped.
        out.resize(U_SUCCESS(status) ? static_cast<std::size_t>(need) : 0);
        return U_SUCCESS(status) ? out : text;
    }
}

} // namespace

bool IsWordStartMark(char32_t c)
{
    // Only ASCII code points can be marks, so the cast to char is exact for every value that
    // reaches find.
    return c < 0x80 && WordStartMarks.find(static_cast<char>(c)) != std::string_view::npos;
}

namespace {

// One piece of the text; previous is the character before it, none at the start.
void AppendChangedCase(std::string_view utf8, int kind, const char *locale, std::optional<char32_t> &previous,
                       std::string &out)
{
    std::u32string mapped;
    mapped.reserve(utf8.size());
    AppendCodePoints(MapCase(ToUtf16(DecodeUtf8(utf8)), kind == ckUpper, locale), mapped);
    if (kind != ckCapitalize) {
        AppendUtf8(mapped, out);
        return;
    }
    std::u32string capitalized;
    capitalized.reserve(mapped.size());
    for (char32_t c : mapped) {
        // Newline and TAB are not marks, so a line start after the first is not capitalized.
        if (!previous || IsWordStartMark(*previous))
            AppendCodePoints(MapCase(ToUtf16(std::u32string_view(&c, 1)), true, locale), capitalized);
        else
            capitalized.push_back(c);
        previous = c;
    }
    AppendUtf8(capitalized, out);
}

} // namespace

std::optional<std::string> ChangeCase(std::string_view utf8, int kind, const std::string &locale,
                                      const TProgress &progress)
{
    std::string out;
    out.reserve(utf8.size());
    std::optional<char32_t> previous;
    // Pieces end after a line break: no case mapping looks across one.
    for (std::size_t start = 0; start < utf8.size();) {
        if (progress && !progress(start, utf8.size()))
            return std::nullopt;
        // A piece runs at least ProgressByteStep bytes, then on to just past the next newline, or
        // to the end of the text.
        std::size_t end = utf8.find('\n', std::min(utf8.size(), start + ProgressByteStep));
        end = end == std::string_view::npos ? utf8.size() : end + 1;
        AppendChangedCase(utf8.substr(start, end - start), kind, locale.c_str(), previous, out);
        start = end;
    }
    return out;
}

std::string ChangeCase(std::string_view utf8, int kind, const std::string &locale)
{
    // An empty TProgress never asks to stop, so the optional always holds a value here.
    return ChangeCase(utf8, kind, locale, TProgress()).value_or(std::string());
}

} // namespace tarvel

#include "textops/CaseConvert.h"

#include "base/Utf8.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <string_view>

namespace tarvel {

namespace {

constexpr std::string_view WordStartMarks = " !\"%&'()*+,-./:;<=>?[\\]^`{|}~";

icu::UnicodeString ToUnicode(std::u32string_view text)
{
    icu::UnicodeString s;
    // append(UChar32) keeps a lone surrogate (an escaped byte) as it is.
    for (char32_t c : text)
        s.append(static_cast<UChar32>(c));
    return s;
}

void AppendCodePoints(const icu::UnicodeString &s, std::u32string &out)
{
    for (int32_t i = 0; i < s.length();) {
        const UChar32 c = s.char32At(i);
        out.push_back(static_cast<char32_t>(c));
        i = s.moveIndex32(i, 1);
    }
}

} // namespace

bool IsWordStartMark(char32_t c)
{
    return c < 0x80 && WordStartMarks.find(static_cast<char>(c)) != std::string_view::npos;
}

std::string ChangeCase(std::string_view utf8, int kind, const std::string &locale)
{
    const icu::Locale loc(locale.c_str());
    icu::UnicodeString text = ToUnicode(DecodeUtf8(utf8));
    if (kind == ckUpper) {
        text.toUpper(loc);
    } else {
        text.toLower(loc);
    }
    std::u32string mapped;
    mapped.reserve(static_cast<std::size_t>(text.length()));
    AppendCodePoints(text, mapped);
    if (kind != ckCapitalize)
        return EncodeUtf8(mapped);

    std::u32string out;
    out.reserve(mapped.size());
    for (std::size_t i = 0; i < mapped.size(); ++i) {
        if (i == 0 || IsWordStartMark(mapped[i - 1])) {
            icu::UnicodeString one(static_cast<UChar32>(mapped[i]));
            one.toUpper(loc);
            AppendCodePoints(one, out);
        } else {
            out.push_back(mapped[i]);
        }
    }
    return EncodeUtf8(out);
}

} // namespace tarvel

/*
 * Maps UTF-8 text to upper or lower case. Text that is pure ASCII is mapped byte by byte. Anything
 * else goes through an ICU case map opened for the root locale. Any ICU failure falls back to the
 * same byte-wise ASCII mapping.
 */
#include "highlighters/TextCase.h"

#include "base/AsciiText.h"

#include <unicode/ucasemap.h>

#include <memory>

namespace tarvel {
namespace {

using MapFn = int32_t (*)(const UCaseMap *, char *, int32_t, const char *, int32_t, UErrorCode *);

std::string AsciiMap(std::string_view text, bool upper)
{
    std::string out(text);
    for (char &c : out) {
        const unsigned char b = static_cast<unsigned char>(c);
        c = static_cast<char>(upper ? ascii::ToUpper(b) : ascii::ToLower(b));
    }
    return out;
}

std::string MapCase(std::string_view text, bool upper)
{
    // A single byte at or above 0x80 sends the text to ICU; empty text counts as ASCII and comes
    // back empty.
    bool ascii = true;
    for (char c : text)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii)
        return AsciiMap(text, upper);

    UErrorCode err = U_ZERO_ERROR;
    std::unique_ptr<UCaseMap, decltype(&ucasemap_close)> map(ucasemap_open("", 0, &err), &ucasemap_close);
    if (U_FAILURE(err))
        return AsciiMap(text, upper);
    const MapFn fn = upper ? &ucasemap_utf8ToUpper : &ucasemap_utf8ToLower;
    std::string out(text.size() + 16, '\0');
    err = U_ZERO_ERROR;
    int32_t n = fn(map.get(), out.data(), int32_t(out.size()), text.data(), int32_t(text.size()), &err);
    // The first buffer guesses 16 bytes of slack; on overflow, n holds the needed length, so the
    // second call gets a buffer of exactly that size.
    if (err == U_BUFFER_OVERFLOW_ERROR) {
        out.assign(std::size_t(n), '\0');
        err = U_ZERO_ERROR;
        n = fn(map.get(), out.data(), int32_t(out.size()), text.data(), int32_t(text.size()), &err);
    }
    if (U_FAILURE(err))
        return AsciiMap(text, upper);
    out.resize(std::size_t(n));
    return out;
}

} // namespace

std::string UpperCaseUtf8(std::string_view text) { return MapCase(text, true); }
std::string LowerCaseUtf8(std::string_view text) { return MapCase(text, false); }

} // namespace tarvel

/*
 * Maps encoding identifiers to code pages, ICU converter names and display names, and parses typed
 * names back into them. cpWindows and cpDos stand for the Windows or DOS page that belongs to an
 * ANSI code page. ResolveCodePage turns them into a real page, and OemCodePage pairs each Windows
 * page with its DOS page. ParseEncodingName compares normalized keys, trying the fixed encodings
 * before the pages of CharsetInfos.
 */
#include "encoding/Encodings.h"

#include "base/AsciiText.h"
#include "encoding/CharsetInfo.h"

#include <charconv>

namespace tarvel {

bool IsSupportedEncoding(int encoding)
{
    for (int e : AllEncodings)
        if (e == encoding)
            return true;
    return false;
}

// A page with no pairing maps to itself. For example, 1258 gives 1258, so EncodingDisplayName
// shows "DOS (1258)" for it.
int OemCodePage(int ansiCodePage)
{
    switch (ansiCodePage) {
    case 1250: return 852;
    case 1251: return 866;
    case 1252: return 850;
    case 1253: return 737;
    case 1254: return 857;
    case 1255: return 862;
    case 1256: return 720;
    case 1257: return 775;
    default: return ansiCodePage;
    }
}

int ResolveCodePage(int encoding, int ansiCodePage)
{
    // An unset page, or one with no ICU table, falls back to DefaultAnsiCodePage. For example,
    // (cpDos, 1251) gives 866, and (cpWindows, 9999) gives DefaultAnsiCodePage.
    if (ansiCodePage <= 0 || !IcuConverterName(ansiCodePage))
        ansiCodePage = DefaultAnsiCodePage;
    if (encoding == cpWindows)
        return ansiCodePage;
    if (encoding == cpDos)
        return OemCodePage(ansiCodePage);
    // Any other encoding is already its own code page.
    return encoding;
}

const char *IcuConverterName(int codePage)
{
    // nullptr for a page with no table, which ResolveCodePage uses as its validity test.
    switch (codePage) {
    // Exact ICU table names: the bare "windows-125x" aliases are ambiguous.
    case 1250: return "ibm-5346_P100-1998";
    case 1251: return "ibm-5347_P100-1998";
    case 1252: return "ibm-5348_P100-1997";
    case 1253: return "ibm-5349_P100-1998";
    case 1254: return "ibm-5350_P100-1998";
    case 1255: return "ibm-9447_P100-2002";
    case 1256: return "ibm-9448_X100-2005";
    case 1257: return "ibm-9449_P100-2002";
    case 1258: return "ibm-5354_P100-1998";
    case 874: return "windows-874-2000";
    case 932: return "ibm-943_P15A-2003";
    case 936: return "windows-936-2000";
    case 949: return "windows-949-2000";
    case 950: return "windows-950-2000";
    case 720: return "ibm-720_P100-1997";
    case 737: return "ibm-737_P100-1997";
    case 775: return "ibm-775_P100-1996";
    case 850: return "ibm-850_P100-1995";
    case 852: return "ibm-852_P100-1995";
    case 857: return "ibm-857_P100-1995";
    case 862: return "ibm-862_P100-1995";
    case 866: return "ibm-866_P100-1995";
    case cpMacCyrillic: return "macos-7_3-10.2";
    case cpKoi8R: return "ibm-878_P100-1996";
    case cpKoi8U: return "ibm-1168_P100-2002";
    case cpIso8859_5: return "ibm-915_P100-1995";
    default: return nullptr;
    }
}

std::string EncodingDisplayName(int encoding, int ansiCodePage)
{
    switch (encoding) {
    case cpUtf8: return "UTF-8";
    case cpUtf16: return "UTF-16";
    case cpKoi8R: return "KOI8-R";
    case cpKoi8U: return "KOI8-U";
    case cpIso8859_5: return "ISO 8859-5";
    case cpMacCyrillic: return "Mac Cyrillic";
    case cpDos: return "DOS (" + std::to_string(ResolveCodePage(encoding, ansiCodePage)) + ")";
    case cpWindows: return "Windows (" + std::to_string(ResolveCodePage(encoding, ansiCodePage)) + ")";
    default: return std::to_string(encoding);
    }
}

namespace {

// Drops spaces, hyphens and underscores and lowercases the rest. For example, "KOI8-R" becomes
// "koi8r" and "Windows 1251" becomes "windows1251".
std::string encodingKey(std::string_view name)
{
    std::string key;
    for (const char c : name)
        if (c != ' ' && c != '-' && c != '_')
            key += char(ascii::ToLower(static_cast<unsigned char>(c)));
    return key;
}

bool parseNumber(std::string_view text, int &value)
{
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number, so "1251x" and the empty key both fail.
    return !text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size();
}

} // namespace

bool ParseEncodingName(std::string_view name, int &encoding, int &ansiCodePage)
{
    const std::string key = encodingKey(name);
    int number = 0;
    const bool isNumber = parseNumber(key, number);
    for (int e : AllEncodings) {
        // The placeholders are matched below, through the pages of CharsetInfos.
        if (e == cpWindows || e == cpDos)
            continue;
        if ((isNumber && number == e) || key == encodingKey(EncodingDisplayName(e, DefaultAnsiCodePage))) {
            encoding = e;
            return true;
        }
    }
    for (const TCharsetInfo &info : CharsetInfos) {
        const std::string page = std::to_string(info.CodePage);
        // Accepts "1251", "windows1251", "cp1251" or the charset's own name. Only these paths and
        // the DOS one write ansiCodePage.
        if ((isNumber && number == info.CodePage) || key == "windows" + page || key == "cp" + page ||
            key == encodingKey(info.Name)) {
            encoding = cpWindows;
            ansiCodePage = info.CodePage;
            return true;
        }
        const int oem = OemCodePage(info.CodePage);
        const std::string oemPage = std::to_string(oem);
        // Checked only when the DOS page differs from the Windows one. For example, "866", "cp866"
        // or "ibm866" gives cpDos with ansiCodePage 1251. Earlier entries, and a Windows match on
        // the same entry, win first.
        if (oem != info.CodePage &&
            ((isNumber && number == oem) || key == "dos" + oemPage || key == "cp" + oemPage || key == "ibm" + oemPage)) {
            encoding = cpDos;
            ansiCodePage = info.CodePage;
            return true;
        }
    }
    // On failure, neither output is written.
    return false;
}

} // namespace tarvel

#pragma once
#include <string>
#include <string_view>

namespace tarvel {

// Encoding numbers: how a document's file is stored.
enum : int {
    cpWindows = 0,       // the document's ANSI code page
    cpDos = 1,           // the OEM code page that goes with it
    cpUtf16 = 1200,      // UTF-16 little-endian, FF FE
    cpMacCyrillic = 10007,
    cpKoi8R = 20866,
    cpKoi8U = 21866,
    cpIso8859_5 = 28595,
    cpUtf8 = 65001,
};

constexpr int DefaultAnsiCodePage = 1252;

// The eight encodings in menu order.
constexpr int AllEncodings[] = {cpWindows, cpDos, cpKoi8R, cpKoi8U, cpUtf8, cpIso8859_5, cpMacCyrillic, cpUtf16};

bool IsSupportedEncoding(int encoding);

// The OEM code page that goes with an ANSI code page; pages without one serve as their own.
int OemCodePage(int ansiCodePage);

// The concrete code page an encoding number stands for, given the document's ANSI page.
int ResolveCodePage(int encoding, int ansiCodePage);

// The ICU converter name for a concrete code page, or nullptr when there is none.
const char *IcuConverterName(int codePage);

// A short human name for an encoding number ("UTF-8", "KOI8-R", "Windows-1251"...).
std::string EncodingDisplayName(int encoding, int ansiCodePage);

// The encoding a user names: a concrete encoding by its number or name
// ("20866", "KOI8-R", "utf8"; case, spaces, hyphens and underscores do not
// count), a Windows page as "1251", "Windows-1251", "cp1251" or its script's
// name ("Cyrillic"), or the DOS page of one as "866", "DOS-866" or "cp866".
// Sets encoding and, for a Windows or DOS page, ansiCodePage; false when the
// name is none of these.
bool ParseEncodingName(std::string_view name, int &encoding, int &ansiCodePage);

} // namespace tarvel

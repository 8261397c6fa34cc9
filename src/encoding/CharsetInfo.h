#pragma once
#include <array>

namespace tarvel {

// The character sets offered to the user: a code page and its script's name.
struct TCharsetInfo {
    int CodePage;
    const char *Name;
};

inline constexpr std::array<TCharsetInfo, 14> CharsetInfos{{
    {1256, "Arabic"},
    {1257, "Baltic"},
    {1250, "Central European"},
    {1251, "Cyrillic"},
    {1253, "Greek"},
    {1255, "Hebrew"},
    {932, "Japanese"},
    {949, "Korean"},
    {936, "Simplified Chinese"},
    {874, "Thai"},
    {950, "Traditional Chinese"},
    {1254, "Turkish"},
    {1258, "Vietnamese"},
    {1252, "Western European"},
}};

// The entry for a code page, or nullptr.
const TCharsetInfo *FindCharsetInfo(int codePage);

} // namespace tarvel

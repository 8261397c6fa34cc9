#pragma once
#include <cstdint>

// Colours are stored the way every settings file writes them: 0x00BBGGRR for
// RGB, 0xFF000000 + index for a system colour, and a sentinel for "none".
namespace tarvel {

using TColor = std::int32_t;

constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clSystemFlag = static_cast<TColor>(0xFF000000u);
constexpr TColor clWindow = static_cast<TColor>(0xFF000005u);
constexpr TColor clWindowText = static_cast<TColor>(0xFF000008u);
constexpr TColor clInactiveCaptionText = static_cast<TColor>(0xFF000013u);
constexpr TColor clInfoBk = static_cast<TColor>(0xFF000018u);

constexpr TColor rgbColor(unsigned r, unsigned g, unsigned b)
{
    return static_cast<TColor>((b & 0xFF) << 16 | (g & 0xFF) << 8 | (r & 0xFF));
}
constexpr bool isSystemColor(TColor c) { return (static_cast<std::uint32_t>(c) & 0xFF000000u) == 0xFF000000u; }
constexpr unsigned colorRed(TColor c) { return static_cast<std::uint32_t>(c) & 0xFF; }
constexpr unsigned colorGreen(TColor c) { return (static_cast<std::uint32_t>(c) >> 8) & 0xFF; }
constexpr unsigned colorBlue(TColor c) { return (static_cast<std::uint32_t>(c) >> 16) & 0xFF; }

// Font style set as stored: bold 1, italic 2, underline 4, strike-out 8.
enum FontStyle : int { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

} // namespace tarvel

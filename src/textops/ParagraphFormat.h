#pragma once
// Re-flowing text between a left and a right margin. Columns are characters
// (code points); TAB characters are removed, not expanded.

#include "textops/Progress.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarvel {

enum TParagraphAlign : int { paJustify = 0, paLeft = 1, paCenter = 2, paRight = 3 };

struct TMargins {
    std::int64_t Left = 0;
    std::int64_t Right = 78;
    std::int64_t Paragraph = 5;
};

// Beyond this a margin is taken for a typing slip rather than a width.
constexpr std::int64_t MaxMargin = 100000;

// Whether the alignment has a line width of at least one character and no
// margin is larger than MaxMargin.
bool MarginsUsable(int align, const TMargins &margins);

// The formatted text of the lines in utf8 (split at CR LF, CR or LF), joined
// with lineBreak and trimmed at the end. Empty when the margins are not
// usable; check MarginsUsable first.
std::string FormatParagraph(std::string_view utf8, int align, const TMargins &margins,
                            std::string_view lineBreak);
// The same, nothing when progress said stop.
std::optional<std::string> FormatParagraph(std::string_view utf8, int align, const TMargins &margins,
                                           std::string_view lineBreak, const TProgress &progress);

} // namespace tarvel

#pragma once
// Letter case of a text: full Unicode mapping in a locale (an ICU locale name
// such as "ru_RU"; empty for the root locale).

#include "textops/Progress.h"

#include <optional>
#include <string>
#include <string_view>

namespace tarvel {

enum TCaseKind : int { ckUpper = 0, ckLower = 1, ckCapitalize = 2 };

// A letter right after one of these is a word start; a line start is not.
bool IsWordStartMark(char32_t c);

std::string ChangeCase(std::string_view utf8, int kind, const std::string &locale);
// The same, nothing when progress said stop.
std::optional<std::string> ChangeCase(std::string_view utf8, int kind, const std::string &locale,
                                      const TProgress &progress);

} // namespace tarvel

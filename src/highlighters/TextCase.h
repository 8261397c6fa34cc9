#pragma once
#include <string>
#include <string_view>

namespace tarvel {

// Full Unicode case mapping of UTF-8 text in the root locale, so results do
// not depend on the user's language (no Turkish dotless i surprises).
// Ill-formed bytes pass through unchanged.
std::string UpperCaseUtf8(std::string_view text);
std::string LowerCaseUtf8(std::string_view text);

} // namespace tarvel

#pragma once
// Closing an HTML or XML tag as its opening tag is typed.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tarvel {

enum class TTagKind : int { None = 0, Html = 1, Xml = 2 };

// Whether name is an XML name: a letter, "_", ":" or a non-ASCII character
// first, then also digits, "-" and ".".
bool IsXmlName(std::string_view name);

// What goes in place of the typed character (">" or a space) when the text
// before the caret on its line ends in an opening tag that qualifies:
// ">" and the closing tag, or a space, ">" and the closing tag. Nothing when
// the typed character should go in as usual. line is the caret's line without
// its break, caret a byte offset in it; isHtmlTag answers for HTML names.
std::optional<std::string> TagClosingText(std::string_view line, std::size_t caret, char typed,
                                          TTagKind kind,
                                          const std::function<bool(std::string_view)> &isHtmlTag);

} // namespace tarvel

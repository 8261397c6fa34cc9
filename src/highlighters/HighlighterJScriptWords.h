#pragma once
// JavaScript's word lists: data apart from the lexer that walks them. Every
// list is comma separated and compared in exact case; no word is in two lists.

#include <string_view>

namespace tarvel {

extern const std::string_view kJScriptReservedWords;
// The browser's event handler properties.
extern const std::string_view kJScriptEventNames;
// Built-in objects and the browser object model: objects, properties and
// methods.
extern const std::string_view kJScriptNonReservedWords;

} // namespace tarvel

#pragma once
// The bracket pairs the matching-bracket highlight knows.

namespace tarvel {

// The partner of an opening or closing bracket; 0 for any other character.
char BracketPartner(char c);

} // namespace tarvel

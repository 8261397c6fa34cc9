#pragma once
// Counting line-break bytes at memory speed: the editor keeps the count of
// its text's other bytes, and a loaded file is counted whole.
#include <cstddef>
#include <cstdint>

namespace tarvel {

// How many bytes of text are CR or LF.
std::uint64_t CountLineBreakBytes(const char *text, std::size_t n);

} // namespace tarvel

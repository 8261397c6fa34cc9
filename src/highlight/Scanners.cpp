/*
 * Finds where a run of ASCII letters, digits and underscores ends, in SSE2 blocks where possible,
 * else byte by byte.
 */
#include "highlight/Scanners.h"

namespace tarvel::lex {

std::size_t SkipWordCharsRest(std::string_view line, std::size_t pos)
{
#if defined(__SSE2__)
    const std::size_t end = SkipBlocks(line, pos, [](__m128i c) { return NonWordBytes(c); });
    // npos means a line under eight bytes, left to the loop below.
    if (end != std::string_view::npos)
        return end;
#endif
    static constexpr TCharTable kWord(TCharSet::FromPattern("0-9A-Z_a-z"));
    while (pos < line.size() && kWord.Contains(static_cast<unsigned char>(line[pos])))
        ++pos;
    return pos;
}

} // namespace tarvel::lex

#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace tarvel {

class TCustomHighlighter;

// Cuts text into lines at CR, LF and CRLF, the way the editor holds them: a
// line break ends a line, so text that ends with one has no extra empty line.
// Calls fn(line, index) for each line, in place; the first line has index
// firstIndex. Indexes are 64-bit: a text can hold more lines than an int counts.
template <class Fn>
void ForEachLine(std::string_view text, Fn &&fn, std::int64_t firstIndex = 0)
{
    std::size_t pos = 0;
    std::int64_t index = firstIndex;
    while (pos < text.size()) {
        std::size_t end = pos;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r')
            ++end;
        fn(text.substr(pos, end - pos), index++);
        if (end == text.size())
            break;
        pos = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
}

// Walks the highlighter over every line of text, carrying the line state, and
// appends one record per token and one per line end:
//   line<TAB>offset<TAB>attribute<TAB>text      (attribute "-" when none)
//   line<TAB>state<TAB>value
// Lines count from 1 (or from firstLine), offsets are bytes from 0;
// backslash, TAB, CR and LF in token text are written as \\, \t, \r and \n.
void DumpTokens(TCustomHighlighter &highlighter, std::string_view text, std::string &out,
                std::int64_t firstLine = 1);
std::string DumpTokens(TCustomHighlighter &highlighter, std::string_view text);
// Streams the same records to a file; false on a write error.
bool DumpTokens(TCustomHighlighter &highlighter, std::string_view text, std::FILE *out);

} // namespace tarvel

/*
 * Writes one style byte per line byte from the line's tokens, in token order: a gap before a token
 * gets plain, and a token gets its attribute's style, or plain when the index is outside
 * styleOfIndex, all clipped at length.
 */
#include "highlight/LineStyles.h"

#include <cstring>

namespace tarvel {

TLineStylesEnd FillLineStyles(const TLineTokens &tokens, const char *styleOfIndex, std::size_t indexCount, char plain,
                              std::size_t length, char *styles)
{
    std::size_t pos = 0;
    int last = -1;
    for (const TLineToken &token : tokens) {
        if (token.Start >= length)
            break;
        const std::size_t end = token.Start + token.Length < length ? token.Start + token.Length : length;
        if (token.Start > pos)
            std::memset(styles + pos, plain, token.Start - pos);
        const char style = token.Attribute >= 0 && std::size_t(token.Attribute) < indexCount
            ? styleOfIndex[token.Attribute]
            : plain;
        std::memset(styles + token.Start, style, end - token.Start);
        pos = end;
        last = token.Attribute;
    }
    // Bytes from pos to length stay unwritten; last is -1 when no token starts before length.
    return {pos, last};
}

} // namespace tarvel

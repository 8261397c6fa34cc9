#pragma once
#include "highlight/HighlighterBase.h"

#include <cstddef>

namespace tarvel {

struct TLineStylesEnd {
    std::size_t End;   // where the last token ended
    int LastAttribute; // its attribute index; -1 when there was none
};

// One style byte per byte of a scanned line, as an editing control keeps
// them: styleOfIndex[attribute index] for each token, plain for a token
// without an attribute or beyond the table. styles holds length bytes;
// those after the last token are left to the caller.
TLineStylesEnd FillLineStyles(const TLineTokens &tokens, const char *styleOfIndex, std::size_t indexCount, char plain,
                              std::size_t length, char *styles);

} // namespace tarvel

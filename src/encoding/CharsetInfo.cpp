/*
 * Finds a code page's entry in CharsetInfos by linear scan, or returns nullptr.
 */
#include "encoding/CharsetInfo.h"

namespace tarvel {

const TCharsetInfo *FindCharsetInfo(int codePage)
{
    for (const TCharsetInfo &info : CharsetInfos)
        if (info.CodePage == codePage)
            return &info;
    return nullptr;
}

} // namespace tarvel

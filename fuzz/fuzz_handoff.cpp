// The single-instance hand-off message, fed whole and in pieces.
#include "FuzzCheck.h"

#include "app/HandOffMessage.h"

#include <cstdint>
#include <string_view>

using tarvel::THandOffParser;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    THandOffParser whole;
    const THandOffParser::TStatus status = whole.Feed(bytes);

    // Cut at a point the input chooses: pieces must give the same verdict.
    const std::size_t cut = size ? data[0] % (size + 1) : 0;
    THandOffParser pieces;
    pieces.Feed(bytes.substr(0, cut));
    FUZZ_CHECK(pieces.Feed(bytes.substr(cut)) == status);
    if (status == THandOffParser::TStatus::Complete) {
        FUZZ_CHECK(pieces.Names() == whole.Names());
        // What was read encodes back to the bytes it came from.
        const std::string again = tarvel::EncodeHandOff(whole.Names());
        FUZZ_CHECK(bytes.substr(0, again.size()) == again);
    }
    return 0;
}

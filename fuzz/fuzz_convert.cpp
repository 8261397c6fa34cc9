// Both directions of every converter: each encoding of the menu with each
// ANSI code page a document can have, chosen by the first two bytes.
#include "FuzzCheck.h"

#include "base/Utf8.h"
#include "encoding/CharsetInfo.h"
#include "encoding/Convert.h"
#include "encoding/Encodings.h"
#include "encoding/TextBlocks.h"

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

using namespace tarvel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 3)
        return 0;
    const int encoding = AllEncodings[data[0] % std::size(AllEncodings)];
    const int ansi = CharsetInfos[data[1] % CharsetInfos.size()].CodePage;
    const std::size_t cut = data[2];
    const std::string_view input(reinterpret_cast<const char *>(data) + 3, size - 3);
    const std::size_t split = input.empty() ? 0 : cut % (input.size() + 1);

    // Bytes to text: in pieces as a file is read, the same as whole.
    const std::string text = DecodeBytes(input, encoding, ansi);
    {
        TTextDecoder decoder(encoding, ansi);
        FUZZ_CHECK(decoder.IsValid());
        std::string pieces;
        decoder.Decode(input.data(), split, pieces, false);
        decoder.Decode(input.data() + split, input.size() - split, pieces, true);
        FUZZ_CHECK(pieces == text);
        const std::uint64_t hint = decoder.DecodedSize(input.data(), input.size());
        FUZZ_CHECK(hint == NoOffset || hint == text.size());
    }
    // A file opened and saved unchanged is written back byte for byte.
    {
        std::string bytes;
        const TEncodeResult result = EncodeText(text, encoding, ansi, false, bytes);
        FUZZ_CHECK(result.Ok);
        FUZZ_CHECK(bytes == input);
    }

    // Text to bytes, for any text (the editor's text need not be valid UTF-8).
    std::string strict, replaced;
    char32_t failChar = 0;
    const std::uint64_t unencodable = FindUnencodable(input, encoding, ansi, &failChar);
    const TEncodeResult result = EncodeText(input, encoding, ansi, false, strict);
    FUZZ_CHECK(result.Ok == (unencodable == NoOffset));
    if (!result.Ok) {
        FUZZ_CHECK(result.FailOffset == unencodable);
        FUZZ_CHECK(result.FailChar == failChar);
        FUZZ_CHECK(unencodable < input.size());
    }
    const TEncodeResult lenient = EncodeText(input, encoding, ansi, true, replaced);
    FUZZ_CHECK(lenient.Ok);
    FUZZ_CHECK((lenient.Replaced == 0) == result.Ok);
    if (result.Ok)
        FUZZ_CHECK(replaced == strict);
    {
        // In pieces, the same as whole.
        TTextEncoder encoder(encoding, ansi, true);
        FUZZ_CHECK(encoder.IsValid());
        std::string pieces;
        FUZZ_CHECK(encoder.Encode(input.data(), split, pieces, false));
        FUZZ_CHECK(encoder.Encode(input.data() + split, input.size() - split, pieces, true));
        FUZZ_CHECK(pieces == replaced);
    }

    // Read in another encoding: block by block, the same as whole, whatever
    // block size cuts the characters.
    {
        const std::string whole = ReinterpretBytes(input, encoding, ansi);
        std::string blocks;
        const std::size_t blockSize = cut % 7 + 1;
        const TReinterpretResult streamed = ReinterpretBytesBlocks(input, encoding, ansi, blockSize,
                                                                   [&](std::string &block) {
                                                                       blocks += block;
                                                                       block.clear();
                                                                       return true;
                                                                   });
        FUZZ_CHECK(!streamed.Stopped && !streamed.TooLarge);
        FUZZ_CHECK(blocks == whole);
    }
    // Characters counted as the control steps them, and found again.
    {
        const std::size_t count = utf8::CountCharacters(input);
        std::uint64_t all = count;
        FUZZ_CHECK(utf8::AdvanceCharacters(input, 0, all) == input.size() && all == 0);
        std::uint64_t half = count / 2;
        const std::size_t middle = utf8::AdvanceCharacters(input, 0, half);
        FUZZ_CHECK(half == 0 && middle <= input.size());
        FUZZ_CHECK(utf8::CountCharacters(input.substr(middle)) == count - count / 2);
        std::uint64_t beyond = 1;
        FUZZ_CHECK(utf8::AdvanceCharacters(input, input.size(), beyond) == input.size() && beyond == 1);
    }
    return 0;
}

#pragma once
// Decoded text handed on in blocks, whether its bytes come from a file or
// lie in memory already.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tarvel {

class TTextDecoder;

// Told the text's size (exact or an upper bound) before the first piece.
using TSizeHint = std::function<void(std::uint64_t size)>;

// Takes a block of text; it may move the string away and must leave it
// empty. False stops the decoding.
using TTextBlockSink = std::function<bool(std::string &block)>;

// An upper bound of the text size of n UTF-16 bytes: each unit of two bytes
// becomes at most three, and an odd last byte an escape of its own.
constexpr std::uint64_t Utf16TextSizeBound(std::uint64_t n) { return n / 2 * 3 + 2; }

// A single-byte page: the text's exact size takes a pass over its bytes
// (UTF-8 knows it from the bytes' count, UTF-16 only a bound). codePage is
// resolved, as the decoder's.
bool SizedByCounting(const TTextDecoder &decoder, int codePage);

// Gathers decoded text into a block and hands it to the sink whenever it
// holds blockSize bytes, and once more at the end.
class TBlockDecoder {
public:
    enum class TStep { Going, TooLarge, Stopped };

    TBlockDecoder(TTextDecoder &decoder, std::size_t blockSize, std::string &block, const TTextBlockSink &take,
                  std::uint64_t maxText);

    // Decodes the next bytes into the block.
    TStep Decode(const char *bytes, std::size_t n, bool last);
    // Text the caller put into the block itself since it was before bytes
    // long (UTF-8 read straight into it).
    TStep Added(std::size_t before, bool last);
    std::uint64_t Total() const { return total_; }

private:
    TTextDecoder &decoder_;
    std::size_t blockSize_;
    std::string &block_;
    const TTextBlockSink &take_;
    std::uint64_t maxText_;
    std::uint64_t total_ = 0;
};

struct TReinterpretResult {
    bool Stopped = false;  // the sink asked to stop
    bool TooLarge = false; // the text would pass maxText: nothing more came
};

// ReinterpretBytes, streamed: the text of bytes read in newEncoding (a
// leading byte-order mark of it dropped) goes to sink in blocks of at least
// blockSize bytes (the last may be shorter, even empty).
// No pass goes ahead of the first block: a single-byte page's exact size hint
// comes after it, as in ReadTextFileBlocks.
TReinterpretResult ReinterpretBytesBlocks(std::string_view bytes, int newEncoding, int ansiCodePage,
                                          std::size_t blockSize, const TTextBlockSink &sink,
                                          const TSizeHint &sizeHint = {}, std::uint64_t maxText = ~std::uint64_t(0));

} // namespace tarvel

/*
 * Decodes bytes of a given encoding into text that reaches a sink in blocks. TBlockDecoder appends
 * decoded text to a string the caller owns and keeps a running total. It gives up once that total
 * passes maxText, and hands the block to the sink once it reaches blockSize or on the last piece.
 * ReinterpretBytesBlocks drops a leading byte-order mark and gives the size hint up front for
 * UTF-8 and UTF-16. For a page that can be counted, it gives an exact hint only after the first
 * text has been decoded.
 */
#include "encoding/TextBlocks.h"
#include "encoding/Convert.h"
#include "encoding/Encodings.h"

#include <algorithm>

namespace tarvel {

namespace {

// Bytes decoded at a time: small blocks take small pieces, so that a block
// is about what was asked for.
constexpr std::size_t MaxPieceSize = 1 << 20;

} // namespace

bool SizedByCounting(const TTextDecoder &decoder, int codePage)
{
    // A decoder that returns NoOffset for an empty input cannot count, so its page gets no exact
    // hint.
    return codePage != cpUtf8 && codePage != cpUtf16 && decoder.DecodedSize("", 0) != NoOffset;
}

TBlockDecoder::TBlockDecoder(TTextDecoder &decoder, std::size_t blockSize, std::string &block,
                             const TTextBlockSink &take, std::uint64_t maxText)
    : decoder_(decoder), blockSize_(blockSize), block_(block), take_(take), maxText_(maxText)
{
}

TBlockDecoder::TStep TBlockDecoder::Decode(const char *bytes, std::size_t n, bool last)
{
    const std::size_t before = block_.size();
    decoder_.Decode(bytes, n, block_, last);
    return Added(before, last);
}

TBlockDecoder::TStep TBlockDecoder::Added(std::size_t before, bool last)
{
    total_ += block_.size() - before;
    // Counted as it arrives: pages without a size hint stop here too.
    if (total_ > maxText_) {
        // The text past the limit is dropped and never reaches the sink.
        block_.clear();
        return TStep::TooLarge;
    }
    // The sink must empty the block; otherwise the block keeps growing and is handed on again with
    // each later piece.
    if ((last || block_.size() >= blockSize_) && !take_(block_))
        return TStep::Stopped;
    return TStep::Going;
}

TReinterpretResult ReinterpretBytesBlocks(std::string_view bytes, int newEncoding, int ansiCodePage,
                                          std::size_t blockSize, const TTextBlockSink &sink,
                                          const TSizeHint &sizeHint, std::uint64_t maxText)
{
    bytes.remove_prefix(LeadingByteOrderMark(bytes, newEncoding));
    TTextDecoder decoder(newEncoding, ansiCodePage);
    const int cp = ResolveCodePage(newEncoding, ansiCodePage);
    const bool countAfterFirst = SizedByCounting(decoder, cp);
    if (sizeHint && cp == cpUtf8)
        sizeHint(std::min<std::uint64_t>(bytes.size(), maxText));
    else if (sizeHint && cp == cpUtf16)
        sizeHint(std::min(Utf16TextSizeBound(bytes.size()), maxText));
    std::string block;
    TBlockDecoder blocks(decoder, blockSize, block, sink, maxText);
    // A blockSize of 0 becomes 1, so every pass moves pos on; std::string::npos is capped at 1
    // MiB.
    const std::size_t pieceSize = std::clamp<std::size_t>(blockSize, 1, MaxPieceSize);
    bool hinted = !countAfterFirst || !sizeHint;
    TReinterpretResult result;
    std::size_t pos = 0;
    // An empty input still makes one Decode with last set, so the sink gets a final, empty block.
    do {
        const std::size_t n = std::min(pieceSize, bytes.size() - pos);
        const bool last = pos + n >= bytes.size();
        const TBlockDecoder::TStep step = blocks.Decode(bytes.data() + pos, n, last);
        pos += n;
        if (step != TBlockDecoder::TStep::Going) {
            result.TooLarge = step == TBlockDecoder::TStep::TooLarge;
            result.Stopped = step == TBlockDecoder::TStep::Stopped;
            return result;
        }
        if (!hinted && blocks.Total() > 0) {
            hinted = true;
            // The exact size is the text decoded so far plus a count over the bytes not yet
            // decoded.
            const std::uint64_t size = blocks.Total() + decoder.DecodedSize(bytes.data() + pos, bytes.size() - pos);
            if (size > maxText) {
                result.TooLarge = true;
                return result;
            }
            sizeHint(size);
        }
    } while (pos < bytes.size());
    return result;
}

} // namespace tarvel

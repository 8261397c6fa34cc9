#include "encoding/TextFile.h"
#include "base/AtomicFile.h"
#include "base/FileBytes.h"
#include "encoding/Convert.h"
#include "encoding/Detect.h"
#include "encoding/Encodings.h"

#include <algorithm>

namespace tarvel {

namespace {

constexpr std::size_t PieceSize = 1 << 20;

bool tooLarge(const std::string &path, TTextFileInfo &info, std::string &error)
{
    info.TooLarge = true;
    error = "\"" + path + "\" is too large to open.";
    return false;
}

// When a single-byte page's exact text size is counted for the size hint, in
// a pass over the file of its own: before the first block, right after it,
// or never, the hint then being the file's size, which the text is at least.
enum class TCountPass { BeforeFirstBlock, AfterFirstBlock, Never };

// Decodes into block and hands it to take whenever it holds blockSize bytes,
// and once more at the end. take empties the block (or moves it away) unless
// it means to keep gathering; false from it stops the read.
bool readText(const std::string &path, int encoding, int ansiCodePage, std::size_t blockSize, std::string &block,
              const TTextBlockSink &take, TTextFileInfo &info, std::string &error, const TSizeHint &sizeHint,
              std::uint64_t maxText, TCountPass countPass)
{
    info.TooLarge = false;
    info.Stopped = false;
    TFileReader file;
    if (!file.Open(path, error))
        return false;
    // Small blocks read small pieces, so that a block is what was asked for.
    const std::size_t pieceSize = std::clamp<std::size_t>(blockSize, 1, PieceSize);
    std::string buf(std::max(pieceSize, DetectSampleSize), '\0');
    std::size_t have = 0;
    if (!file.Read(buf.data(), DetectSampleSize, have, error))
        return false;
    bool atEnd = have < DetectSampleSize;
    std::size_t skip = 0;
    if (encoding == DetectEncodingOnRead) {
        const TDetectedEncoding det =
            DetectEncoding(buf.data(), have, file.SizeAfterFirstRead(have, DetectSampleSize));
        info.Encoding = det.Encoding;
        info.HasUtf8Bom = det.HasUtf8Bom;
        skip = det.BomSize;
    } else {
        info.Encoding = encoding;
        info.HasUtf8Bom = false;
        skip = LeadingByteOrderMark(std::string_view(buf.data(), have), encoding);
        info.HasUtf8Bom = skip > 0 && encoding == cpUtf8;
    }
    skip = std::min(skip, have);
    TTextDecoder decoder(info.Encoding, ansiCodePage);
    if (!decoder.IsValid()) {
        error = "No converter for encoding " + std::to_string(info.Encoding);
        return false;
    }
    const int cp = ResolveCodePage(info.Encoding, ansiCodePage);
    // The text size of the file's bytes from the current position on, in a
    // quick pass that seeks back to where it began. Only a regular file can.
    std::uint64_t filePos = have;
    const auto countRest = [&](std::uint64_t &size) {
        std::string scan(PieceSize, '\0');
        std::size_t got = 0;
        do {
            if (!file.Read(scan.data(), scan.size(), got, error))
                return false;
            size += decoder.DecodedSize(scan.data(), got);
        } while (got == scan.size());
        return file.Seek(filePos, error);
    };
    // Single-byte pages know their exact size only from that pass; a block
    // read makes it after the first block, so that it comes at once.
    const bool singleByte = SizedByCounting(decoder, cp);
    bool hintAfterFirstBlock = false;
    if (file.IsRegular()) {
        std::uint64_t hint = NoOffset;
        bool exact = true;
        const std::uint64_t bytes = file.Size() > skip ? file.Size() - skip : 0;
        if (cp == cpUtf8) {
            hint = bytes;
        } else if (cp == cpUtf16) {
            hint = Utf16TextSizeBound(bytes);
            exact = false;
        } else if (sizeHint && singleByte && countPass == TCountPass::Never) {
            hint = bytes;
            exact = false;
        } else if (sizeHint && singleByte && countPass == TCountPass::AfterFirstBlock) {
            hintAfterFirstBlock = !atEnd;
            if (atEnd)
                hint = decoder.DecodedSize(buf.data() + skip, have - skip);
        } else if (sizeHint && singleByte) {
            hint = decoder.DecodedSize(buf.data() + skip, have - skip);
            if (!atEnd && !countRest(hint))
                return false;
        }
        if (hint != NoOffset && exact && hint > maxText)
            return tooLarge(path, info, error);
        // What arrives never passes the limit, so it bounds the hint too.
        if (hint != NoOffset && sizeHint)
            sizeHint(std::min(hint, maxText));
    }
    const auto stopped = [&] {
        info.Stopped = true;
        error = "The read of \"" + path + "\" was stopped.";
        return false;
    };
    TBlockDecoder blocks(decoder, blockSize, block, take, maxText);
    // UTF-8 bytes are the text: they go straight from the file into the block.
    const bool passThrough = cp == cpUtf8;
    std::size_t offset = skip;
    for (;;) {
        TBlockDecoder::TStep step = TBlockDecoder::TStep::Going;
        if (passThrough) {
            const std::size_t before = block.size();
            block.append(buf.data() + offset, have - offset);
            if (!atEnd) {
                std::size_t got = 0;
                block.resize(before + (have - offset) + pieceSize);
                if (!file.Read(block.data() + before + (have - offset), pieceSize, got, error))
                    return false;
                block.resize(before + (have - offset) + got);
                atEnd = got < pieceSize;
            }
            step = blocks.Added(before, atEnd);
        } else {
            if (!atEnd && have < pieceSize) {
                std::size_t got = 0;
                if (!file.Read(buf.data() + have, pieceSize - have, got, error))
                    return false;
                have += got;
                filePos += got;
                atEnd = have < pieceSize;
            }
            step = blocks.Decode(buf.data() + offset, have - offset, atEnd);
        }
        if (step == TBlockDecoder::TStep::TooLarge)
            return tooLarge(path, info, error);
        if (step == TBlockDecoder::TStep::Stopped)
            return stopped();
        if (hintAfterFirstBlock && !atEnd && blocks.Total() > 0) {
            hintAfterFirstBlock = false;
            std::uint64_t hint = blocks.Total();
            if (!countRest(hint))
                return false;
            if (hint > maxText)
                return tooLarge(path, info, error);
            sizeHint(hint);
        }
        if (atEnd)
            break;
        have = 0;
        offset = 0;
    }
    return true;
}

std::string unencodable(int encoding, int ansiCodePage)
{
    return "The text holds characters that " + EncodingDisplayName(encoding, ansiCodePage) + " cannot hold";
}

} // namespace

bool ReadTextFile(const std::string &path, int encoding, int ansiCodePage, const TTextSink &sink,
                  TTextFileInfo &info, std::string &error, const TSizeHint &sizeHint, std::uint64_t maxTextSize)
{
    std::string piece;
    return readText(
        path, encoding, ansiCodePage, PieceSize, piece,
        [&](std::string &text) {
            if (!text.empty())
                sink(text.data(), text.size());
            text.clear();
            return true;
        },
        info, error, sizeHint, maxTextSize, TCountPass::BeforeFirstBlock);
}

bool ReadTextFile(const std::string &path, int encoding, int ansiCodePage, std::string &text,
                  TTextFileInfo &info, std::string &error)
{
    text.clear();
    return readText(
        path, encoding, ansiCodePage, std::string::npos, text, [](std::string &) { return true; }, info, error,
        // A second pass over the file to count would cost more than the
        // string's growth past the lower bound.
        [&](std::uint64_t size) { text.reserve(std::size_t(size) + 32); }, NoSizeLimit, TCountPass::Never);
}

bool ReadTextFileBlocks(const std::string &path, int encoding, int ansiCodePage, std::size_t blockSize,
                        const TTextBlockSink &sink, TTextFileInfo &info, std::string &error,
                        const TSizeHint &sizeHint, std::uint64_t maxTextSize)
{
    std::string block;
    return readText(path, encoding, ansiCodePage, blockSize, block, sink, info, error, sizeHint, maxTextSize,
                    TCountPass::AfterFirstBlock);
}

bool WriteTextFile(const std::string &path, std::string_view text, int encoding, bool hasUtf8Bom,
                   int ansiCodePage, bool replace, std::string &error, const TWriteProgress &progress)
{
    TTextEncoder encoder(encoding, ansiCodePage, replace);
    if (!encoder.IsValid()) {
        error = "No converter for encoding " + std::to_string(encoding);
        return false;
    }
    // Text the encoding cannot hold stops the encoder mid-way; the temporary
    // file is then dropped and the target never touched, so no pass ahead.
    TAtomicFile file(path);
    if (!file.Open(error))
        return false;
    std::string out(ByteOrderMark(encoding, hasUtf8Bom));
    std::size_t pos = 0;
    do {
        const std::size_t n = std::min(PieceSize, text.size() - pos);
        if (!encoder.Encode(text.data() + pos, n, out, pos + n >= text.size())) {
            error = unencodable(encoding, ansiCodePage);
            return false;
        }
        pos += n;
        if (!file.Write(out, error))
            return false;
        out.clear();
        if (progress && !progress(pos, text.size())) {
            error = "The write of \"" + path + "\" was stopped.";
            return false;
        }
    } while (pos < text.size());
    return file.Commit(error);
}

} // namespace tarvel

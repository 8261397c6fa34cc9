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

// Decodes into direct when given (one copy less), else hands pieces to sink.
bool readText(const std::string &path, int encoding, int ansiCodePage, const TTextSink &sink, std::string *direct,
              TTextFileInfo &info, std::string &error, const TSizeHint &sizeHint, std::uint64_t maxText)
{
    info.TooLarge = false;
    TFileReader file;
    if (!file.Open(path, error))
        return false;
    std::string buf(PieceSize, '\0');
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
        const std::string_view bom = ByteOrderMark(encoding, true);
        if (!bom.empty() && std::string_view(buf.data(), have).substr(0, bom.size()) == bom) {
            skip = bom.size();
            info.HasUtf8Bom = encoding == cpUtf8;
        }
    }
    skip = std::min(skip, have);
    TTextDecoder decoder(info.Encoding, ansiCodePage);
    if (!decoder.IsValid()) {
        error = "No converter for encoding " + std::to_string(info.Encoding);
        return false;
    }
    // Only a regular file has a size to hint at, and only it can seek back
    // after the counting pass.
    if (file.IsRegular()) {
        std::uint64_t hint = NoOffset;
        bool exact = true;
        const std::uint64_t bytes = file.Size() > skip ? file.Size() - skip : 0;
        const int cp = ResolveCodePage(info.Encoding, ansiCodePage);
        if (cp == cpUtf8) {
            hint = bytes;
        } else if (cp == cpUtf16) {
            hint = bytes / 2 * 3 + 2;
            exact = false;
        } else if (sizeHint && decoder.DecodedSize("", 0) != NoOffset) {
            // Single-byte pages: one quick pass gives the exact size.
            hint = decoder.DecodedSize(buf.data() + skip, have - skip);
            if (!atEnd) {
                std::string scan(PieceSize, '\0');
                std::size_t got = 0;
                do {
                    if (!file.Read(scan.data(), scan.size(), got, error))
                        return false;
                    hint += decoder.DecodedSize(scan.data(), got);
                    if (hint > maxText)
                        return tooLarge(path, info, error);
                } while (got == scan.size());
                if (!file.Seek(have, error))
                    return false;
            }
        }
        if (hint != NoOffset && exact && hint > maxText)
            return tooLarge(path, info, error);
        // What arrives never passes the limit, so it bounds the hint too.
        if (hint != NoOffset && sizeHint)
            sizeHint(std::min(hint, maxText));
    }
    std::string out;
    std::uint64_t total = 0;
    std::size_t offset = skip;
    for (;;) {
        if (!atEnd && have < buf.size()) {
            std::size_t got = 0;
            if (!file.Read(buf.data() + have, buf.size() - have, got, error))
                return false;
            have += got;
            atEnd = have < buf.size();
        }
        out.clear();
        std::string &text = direct ? *direct : out;
        const std::size_t before = text.size();
        decoder.Decode(buf.data() + offset, have - offset, text, atEnd);
        total += text.size() - before;
        // Counted as it arrives: pages without a size hint stop here too.
        if (total > maxText) {
            if (direct)
                direct->clear();
            return tooLarge(path, info, error);
        }
        if (!direct && !out.empty())
            sink(out.data(), out.size());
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
    return readText(path, encoding, ansiCodePage, sink, nullptr, info, error, sizeHint, maxTextSize);
}

bool ReadTextFile(const std::string &path, int encoding, int ansiCodePage, std::string &text,
                  TTextFileInfo &info, std::string &error)
{
    text.clear();
    return readText(path, encoding, ansiCodePage, {}, &text, info, error,
                    [&](std::uint64_t size) { text.reserve(std::size_t(size) + 32); }, NoSizeLimit);
}

bool WriteTextFile(const std::string &path, std::string_view text, int encoding, bool hasUtf8Bom,
                   int ansiCodePage, bool replace, std::string &error)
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
    } while (pos < text.size());
    return file.Commit(error);
}

} // namespace tarvel

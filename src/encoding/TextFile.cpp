#include "encoding/TextFile.h"
#include "encoding/Convert.h"
#include "encoding/Detect.h"
#include "encoding/Encodings.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>

namespace tarvel {

namespace {

constexpr std::size_t PieceSize = 1 << 20;

struct FileCloser {
    void operator()(std::FILE *f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::string systemError(const std::string &what, const std::string &path)
{
    return what + " \"" + path + "\": " + std::strerror(errno);
}

File openForRead(const std::string &path, std::string &error, std::uint64_t &size)
{
    File f(std::fopen(path.c_str(), "rb"));
    if (!f) {
        error = systemError("Cannot open", path);
        return nullptr;
    }
    struct stat st {};
    if (fstat(fileno(f.get()), &st) != 0 || S_ISDIR(st.st_mode)) {
        errno = S_ISDIR(st.st_mode) ? EISDIR : errno;
        error = systemError("Cannot read", path);
        return nullptr;
    }
    size = std::uint64_t(st.st_size);
    return f;
}

} // namespace

namespace {

// Decodes into direct when given (one copy less), else hands pieces to sink.
bool readText(const std::string &path, int encoding, int ansiCodePage, const TTextSink &sink, std::string *direct,
              TTextFileInfo &info, std::string &error, const TSizeHint &sizeHint)
{
    std::uint64_t size = 0;
    File f = openForRead(path, error, size);
    if (!f)
        return false;
    std::string buf(PieceSize, '\0');
    std::size_t have = std::fread(buf.data(), 1, DetectSampleSize, f.get());
    if (std::ferror(f.get())) {
        error = systemError("Cannot read", path);
        return false;
    }
    std::size_t skip = 0;
    if (encoding == DetectEncodingOnRead) {
        const TDetectedEncoding det = DetectEncoding(buf.data(), have, std::max<std::uint64_t>(size, have));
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
    TTextDecoder decoder(info.Encoding, ansiCodePage);
    if (!decoder.IsValid()) {
        error = "No converter for encoding " + std::to_string(info.Encoding);
        return false;
    }
    if (sizeHint) {
        std::uint64_t hint = NoOffset;
        const std::uint64_t bytes = size > skip ? size - skip : 0;
        const int cp = ResolveCodePage(info.Encoding, ansiCodePage);
        if (cp == cpUtf8)
            hint = bytes;
        else if (cp == cpUtf16)
            hint = bytes / 2 * 3 + 2;
        else if (decoder.DecodedSize("", 0) != NoOffset) {
            // Single-byte pages: one quick pass gives the exact size.
            hint = decoder.DecodedSize(buf.data() + skip, have - skip);
            std::string scan(PieceSize, '\0');
            std::size_t got;
            while ((got = std::fread(scan.data(), 1, scan.size(), f.get())) > 0)
                hint += decoder.DecodedSize(scan.data(), got);
            std::clearerr(f.get());
            std::fseek(f.get(), long(have), SEEK_SET);
        }
        if (hint != NoOffset)
            sizeHint(hint);
    }
    std::string out;
    std::size_t offset = skip;
    for (;;) {
        if (have < buf.size() && !std::feof(f.get())) {
            have += std::fread(buf.data() + have, 1, buf.size() - have, f.get());
            if (std::ferror(f.get())) {
                error = systemError("Cannot read", path);
                return false;
            }
        }
        const bool last = std::feof(f.get()) || have < buf.size();
        if (direct) {
            decoder.Decode(buf.data() + offset, have - offset, *direct, last);
        } else {
            out.clear();
            decoder.Decode(buf.data() + offset, have - offset, out, last);
            if (!out.empty())
                sink(out.data(), out.size());
        }
        if (last)
            break;
        have = 0;
        offset = 0;
    }
    return true;
}

} // namespace

bool ReadTextFile(const std::string &path, int encoding, int ansiCodePage, const TTextSink &sink,
                  TTextFileInfo &info, std::string &error, const TSizeHint &sizeHint)
{
    return readText(path, encoding, ansiCodePage, sink, nullptr, info, error, sizeHint);
}

bool ReadTextFile(const std::string &path, int encoding, int ansiCodePage, std::string &text,
                  TTextFileInfo &info, std::string &error)
{
    text.clear();
    return readText(path, encoding, ansiCodePage, {}, &text, info, error,
                    [&](std::uint64_t size) { text.reserve(std::size_t(size) + 32); });
}

bool ReadFileBytes(const std::string &path, std::string &bytes, std::string &error)
{
    std::uint64_t size = 0;
    File f = openForRead(path, error, size);
    if (!f)
        return false;
    bytes.clear();
    bytes.reserve(std::size_t(size));
    std::string buf(PieceSize, '\0');
    std::size_t got;
    while ((got = std::fread(buf.data(), 1, buf.size(), f.get())) > 0)
        bytes.append(buf.data(), got);
    if (std::ferror(f.get())) {
        error = systemError("Cannot read", path);
        return false;
    }
    return true;
}

bool WriteTextFile(const std::string &path, std::string_view text, int encoding, bool hasUtf8Bom,
                   int ansiCodePage, bool replace, std::string &error)
{
    TTextEncoder encoder(encoding, ansiCodePage, replace);
    if (!encoder.IsValid()) {
        error = "No converter for encoding " + std::to_string(encoding);
        return false;
    }
    if (!replace) {
        char32_t c = 0;
        if (FindUnencodable(text, encoding, ansiCodePage, &c) != NoOffset) {
            error = "The text holds characters that " + EncodingDisplayName(encoding, ansiCodePage) +
                    " cannot hold";
            return false;
        }
    }
    File f(std::fopen(path.c_str(), "wb"));
    if (!f) {
        error = systemError("Cannot create", path);
        return false;
    }
    std::string out(ByteOrderMark(encoding, hasUtf8Bom));
    std::size_t pos = 0;
    do {
        const std::size_t n = std::min(PieceSize, text.size() - pos);
        encoder.Encode(text.data() + pos, n, out, pos + n >= text.size());
        pos += n;
        if (!out.empty() && std::fwrite(out.data(), 1, out.size(), f.get()) != out.size()) {
            error = systemError("Cannot write", path);
            return false;
        }
        out.clear();
    } while (pos < text.size());
    if (std::fflush(f.get()) != 0) {
        error = systemError("Cannot write", path);
        return false;
    }
    std::FILE *raw = f.release();
    if (std::fclose(raw) != 0) {
        error = systemError("Cannot write", path);
        return false;
    }
    return true;
}

} // namespace tarvel

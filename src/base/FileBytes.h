#pragma once
// Reading files: every read checked, a short read never taken for the whole.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace tarvel {

constexpr std::uint64_t NoSizeLimit = ~std::uint64_t(0);

// "Cannot read file "path". <reason>." for the errno value err.
std::string FileErrorMessage(const char *what, const std::string &path, int err);
// "Cannot read file "path". It is larger than 16 MiB."
std::string FileTooLargeMessage(const std::string &path, std::uint64_t limit);

// One open file for reading. Pipes and devices read like files, but only a
// regular file has a size and can seek.
class TFileReader {
public:
    TFileReader() = default;
    ~TFileReader();
    TFileReader(const TFileReader &) = delete;
    TFileReader &operator=(const TFileReader &) = delete;

    // A folder is refused; so is anything but a regular file when
    // regularOnly (a pipe would block the opening or never end).
    bool Open(const std::string &path, std::string &error, bool regularOnly = false);
    bool IsRegular() const { return fRegular; }
    std::uint64_t Size() const { return fSize; } // 0 unless regular
    // The size to weigh a first read of got bytes (of asked) against: a
    // pipe's is unknown, so it either ended within that read or goes on.
    std::uint64_t SizeAfterFirstRead(std::size_t got, std::size_t asked) const;
    // Fills buf with n bytes, fewer only at the end of the file.
    bool Read(char *buf, std::size_t n, std::size_t &got, std::string &error);
    bool Seek(std::uint64_t offset, std::string &error);
    // Everything left, into the space that resize(n) makes n bytes long and
    // returns; the last call gives the final length. Over maxSize fails.
    bool ReadAll(const std::function<char *(std::size_t)> &resize, std::uint64_t maxSize, std::string &error);

private:
    std::string fPath;
    int fFd = -1;
    bool fRegular = false;
    std::uint64_t fSize = 0;
};

struct TReadOptions {
    std::uint64_t MaxSize = NoSizeLimit;
    bool RegularOnly = false;
};

// The whole file into bytes (a std::string or a QByteArray). False with a
// message when it cannot be read; bytes are then empty.
template <class Bytes>
bool ReadFileBytes(const std::string &path, Bytes &bytes, std::string &error, const TReadOptions &options = {})
{
    bytes.clear();
    TFileReader file;
    if (!file.Open(path, error, options.RegularOnly))
        return false;
    using Size = decltype(bytes.size());
    const bool ok = file.ReadAll(
        [&bytes](std::size_t n) {
            bytes.resize(static_cast<Size>(n));
            return bytes.data();
        },
        options.MaxSize, error);
    if (!ok)
        bytes.clear();
    return ok;
}

} // namespace tarvel

/*
 * Opens and reads files through raw descriptors and builds their error messages. Open classifies
 * the file once, recording whether it is regular and, if so, its size. Read loops until it has the
 * asked bytes or meets the end, retrying on EINTR. ReadAll grows a buffer the caller owns, through
 * the resize callback, until a read comes up short. Read, Seek and ReadAll all use the descriptor
 * that Open set.
 */
#include "base/FileBytes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvel {

namespace {

constexpr std::size_t FirstStreamBuffer = std::size_t(1) << 16;
constexpr std::uint64_t MiB = std::uint64_t(1) << 20;

} // namespace

std::string FileErrorMessage(const char *what, const std::string &path, int err)
{
    return std::string(what) + " \"" + path + "\". " + std::strerror(err) + ".";
}

std::string FileTooLargeMessage(const std::string &path, std::uint64_t limit)
{
    // Whole mebibytes print as such: 16777216 gives "16 MiB", while 1000 gives "1000 bytes".
    const std::string size =
        limit % MiB == 0 ? std::to_string(limit / MiB) + " MiB" : std::to_string(limit) + " bytes";
    return "Cannot read file \"" + path + "\". It is larger than " + size + ".";
}

TFileReader::~TFileReader()
{
    if (fFd >= 0)
        ::close(fFd);
}

bool TFileReader::Open(const std::string &path, std::string &error, bool regularOnly)
{
    fPath = path;
    struct stat st {};
    // Asked before opening: opening a pipe waits for its writer.
    if (regularOnly && ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
        error = "Cannot open file \"" + path + "\". It is not a regular file.";
        return false;
    }
    fFd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fFd < 0) {
        error = FileErrorMessage("Cannot open file", path, errno);
        return false;
    }
    // The type is checked again on the open descriptor, since the path may name something else by
    // now.
    if (::fstat(fFd, &st) != 0) {
        error = FileErrorMessage("Cannot read file", path, errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        error = "Cannot open file \"" + path + "\". It is a folder.";
        return false;
    }
    if (regularOnly && !S_ISREG(st.st_mode)) {
        error = "Cannot open file \"" + path + "\". It is not a regular file.";
        return false;
    }
    fRegular = S_ISREG(st.st_mode);
    fSize = fRegular ? std::uint64_t(st.st_size) : 0;
    return true;
}

std::uint64_t TFileReader::SizeAfterFirstRead(std::size_t got, std::size_t asked) const
{
    if (fRegular)
        return std::max<std::uint64_t>(fSize, got);
    // A pipe that filled the whole request reports one byte more than it gave: asked 4096 and got
    // 4096 yields 4097, so the caller knows it goes on.
    return got < asked ? got : std::uint64_t(got) + 1;
}

bool TFileReader::Read(char *buf, std::size_t n, std::size_t &got, std::string &error)
{
    got = 0;
    while (got < n) {
        const ssize_t r = ::read(fFd, buf + got, n - got);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            error = FileErrorMessage("Cannot read file", fPath, errno);
            return false;
        }
        if (r == 0)
            break;
        got += std::size_t(r);
    }
    return true;
}

bool TFileReader::Seek(std::uint64_t offset, std::string &error)
{
    if (::lseek(fFd, off_t(offset), SEEK_SET) != off_t(offset)) {
        // ESPIPE is reported when lseek left errno at zero.
        error = FileErrorMessage("Cannot read file", fPath, errno ? errno : ESPIPE);
        return false;
    }
    return true;
}

bool TFileReader::ReadAll(const std::function<char *(std::size_t)> &resize, std::uint64_t maxSize,
                          std::string &error)
{
    // One byte beyond the size sees a file that grew since it was measured.
    std::uint64_t capacity = fRegular ? fSize + 1 : FirstStreamBuffer;
    // The cap is maxSize + 1 so that one extra byte proves the file too large: with a 100-byte
    // limit, a pipe starts at 101 bytes instead of 65536.
    if (maxSize != NoSizeLimit)
        capacity = std::min(capacity, maxSize + 1);
    std::size_t have = 0;
    char *data = resize(std::size_t(capacity));
    for (;;) {
        std::size_t got = 0;
        if (!Read(data + have, std::size_t(capacity) - have, got, error)) {
            resize(0);
            return false;
        }
        have += got;
        if (have > maxSize) {
            resize(0);
            error = FileTooLargeMessage(fPath, maxSize);
            return false;
        }
        // A short read means the end: a 100-byte regular file gets capacity 101, reads 100 and
        // stops.
        if (have < capacity)
            break;
        // The buffer doubles, but never past maxSize + 1; the read that fills that much trips the
        // size check.
        capacity = std::min(capacity * 2, maxSize == NoSizeLimit ? capacity * 2 : maxSize + 1);
        data = resize(std::size_t(capacity));
    }
    resize(have);
    return true;
}

} // namespace tarvel

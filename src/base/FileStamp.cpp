/*
 * Fills a TFileStamp from stat, so links are followed and any failure leaves the default stamp
 * with Exists false; an mtime of 2 s and 500 ns becomes 2000000500.
 */
#include "base/FileStamp.h"

#include <sys/stat.h>

namespace tarvel {

namespace {
constexpr std::int64_t NsPerSecond = 1000000000;
}

TFileStamp ReadFileStamp(const std::string &path)
{
    TFileStamp stamp;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return stamp;
    stamp.Exists = true;
    stamp.Device = std::uint64_t(st.st_dev);
    stamp.Inode = std::uint64_t(st.st_ino);
    stamp.Size = std::uint64_t(st.st_size);
    stamp.ModifiedNs = std::int64_t(st.st_mtim.tv_sec) * NsPerSecond + st.st_mtim.tv_nsec;
    return stamp;
}

} // namespace tarvel

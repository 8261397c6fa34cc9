#pragma once
// What a file looks like from outside: enough to tell whether another program
// replaced, rewrote or removed it since we last read or wrote it.

#include <cstdint>
#include <string>

namespace tarvel {

struct TFileStamp {
    bool Exists = false;
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    std::uint64_t Size = 0;
    std::int64_t ModifiedNs = 0; // nanoseconds since the epoch

    bool operator==(const TFileStamp &) const = default;
};

// The stamp of the file a path names (a link followed); Exists false when
// there is none or it cannot be examined.
TFileStamp ReadFileStamp(const std::string &path);

} // namespace tarvel

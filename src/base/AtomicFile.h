#pragma once
// Writing files: the one way any file is written, so a failed write never
// costs the file that was there.

#include <string>
#include <string_view>
#include <sys/types.h>

namespace tarvel {

// The process's file-creation mask as it was at start-up. Asking for it later
// means setting it for a moment, which races with every thread creating files.
mode_t ProcessUmask();

// The file a write really replaces: a symbolic link is followed (a dangling
// one too, whose target the write creates), so the link stays a link.
std::string WriteTargetPath(const std::string &path);

// Mode of a file the writer creates, before the umask takes its part.
constexpr mode_t DefaultNewFileMode = 0666;
// A file only its owner may read, such as the per-user settings.
constexpr mode_t PrivateFileMode = 0600;

// Replaces a file through a temporary file in the same folder: written,
// synced to disk, then renamed over the target. The target keeps its mode
// and, where allowed, its owner; a new file gets newFileMode less the umask.
// Until Commit succeeds the old file stays untouched; a file not committed is
// removed by the destructor.
class TAtomicFile {
public:
    explicit TAtomicFile(std::string path, mode_t newFileMode = DefaultNewFileMode);
    ~TAtomicFile();
    TAtomicFile(const TAtomicFile &) = delete;
    TAtomicFile &operator=(const TAtomicFile &) = delete;

    bool Open(std::string &error);
    bool Write(std::string_view bytes, std::string &error);
    bool Commit(std::string &error);
    void Discard();

private:
    bool fail(const char *what, int err, std::string &error);

    std::string fPath;   // as the caller named it, for messages
    std::string fTarget; // the file the rename replaces
    std::string fTemp;
    int fFd = -1;
    mode_t fNewFileMode;
};

// The whole of bytes as the new content of path, as TAtomicFile writes it.
bool WriteFileBytes(const std::string &path, std::string_view bytes, std::string &error,
                    mode_t newFileMode = DefaultNewFileMode);

} // namespace tarvel

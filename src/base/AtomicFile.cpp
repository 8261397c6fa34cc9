#include "base/AtomicFile.h"
#include "base/FileBytes.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvel {

namespace {

constexpr mode_t PermissionBits = 07777;
constexpr mode_t FallbackUmask = 022;
// Links followed before giving up (the kernel's own limit for a path).
constexpr int MaxLinkHops = 40;
// The temporary name adds to the target's; keep it under the name limit.
constexpr std::size_t MaxTempBaseName = 200;

mode_t readUmask()
{
    // The kernel tells it without changing it.
    if (std::FILE *f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, f))
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(f);
        if (found)
            return mode_t(mask);
    }
    // Without /proc: still before main, while no other thread runs.
    const mode_t mask = ::umask(FallbackUmask);
    ::umask(mask);
    return mask;
}

[[maybe_unused]] const mode_t umaskAtStart = ProcessUmask();

std::string folderOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

mode_t ProcessUmask()
{
    static const mode_t mask = readUmask();
    return mask;
}

std::string WriteTargetPath(const std::string &path)
{
    std::string current = path;
    for (int hop = 0; hop < MaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
        if (n <= 0 || std::size_t(n) >= target.size())
            return current;
        target.resize(std::size_t(n));
        current = target.front() == '/' ? target : folderOf(current) + target;
    }
    return current; // a loop of links: opening it reports the error
}

TAtomicFile::TAtomicFile(std::string path, mode_t newFileMode)
    : fPath(std::move(path)), fNewFileMode(newFileMode)
{
}

TAtomicFile::~TAtomicFile()
{
    Discard();
}

bool TAtomicFile::fail(const char *what, int err, std::string &error)
{
    error = FileErrorMessage(what, fPath, err);
    Discard();
    return false;
}

bool TAtomicFile::Open(std::string &error)
{
    Discard();
    fTarget = WriteTargetPath(fPath);
    struct stat st {};
    const bool existed = ::stat(fTarget.c_str(), &st) == 0;
    if (!existed && errno != ENOENT)
        return fail("Cannot write file", errno, error);
    if (existed && !S_ISREG(st.st_mode)) {
        // Renaming over a pipe or a device would put a plain file there.
        error = "Cannot write file \"" + fPath + "\". It is not a regular file.";
        return false;
    }
    const std::size_t slash = fTarget.rfind('/');
    const std::string base = fTarget.substr(slash == std::string::npos ? 0 : slash + 1);
    fTemp = folderOf(fTarget) + "." + base.substr(0, MaxTempBaseName) + ".XXXXXX";
    fFd = ::mkostemp(fTemp.data(), O_CLOEXEC);
    if (fFd < 0) {
        const int err = errno;
        fTemp.clear();
        return fail("Cannot create file", err, error);
    }
    mode_t mode = fNewFileMode & ~ProcessUmask();
    if (existed) {
        // Only root may give a file away; a plain user keeps the group if he can.
        if (::fchown(fFd, st.st_uid, st.st_gid) != 0)
            (void)::fchown(fFd, uid_t(-1), st.st_gid);
        mode = st.st_mode & PermissionBits;
    }
    if (::fchmod(fFd, mode) != 0)
        return fail("Cannot write file", errno, error);
    return true;
}

bool TAtomicFile::Write(std::string_view bytes, std::string &error)
{
    if (fFd < 0) {
        error = "Cannot write file \"" + fPath + "\". It is not open.";
        return false;
    }
    while (!bytes.empty()) {
        const ssize_t n = ::write(fFd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail("Cannot write file", errno, error);
        }
        bytes.remove_prefix(std::size_t(n));
    }
    return true;
}

bool TAtomicFile::Commit(std::string &error)
{
    if (fFd < 0) {
        error = "Cannot write file \"" + fPath + "\". It is not open.";
        return false;
    }
    if (::fsync(fFd) != 0)
        return fail("Cannot write file", errno, error);
    const int fd = fFd;
    fFd = -1;
    if (::close(fd) != 0)
        return fail("Cannot write file", errno, error);
    if (::rename(fTemp.c_str(), fTarget.c_str()) != 0)
        return fail("Cannot write file", errno, error);
    fTemp.clear();
    // The rename itself reaches the disk with the folder; a file system that
    // cannot sync a folder has nothing to lose here.
    const std::string folder = folderOf(fTarget);
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    return true;
}

void TAtomicFile::Discard()
{
    if (fFd >= 0) {
        ::close(fFd);
        fFd = -1;
    }
    if (!fTemp.empty()) {
        ::unlink(fTemp.c_str());
        fTemp.clear();
    }
}

bool WriteFileBytes(const std::string &path, std::string_view bytes, std::string &error, mode_t newFileMode)
{
    TAtomicFile file(path, newFileMode);
    return file.Open(error) && file.Write(bytes, error) && file.Commit(error);
}

} // namespace tarvel

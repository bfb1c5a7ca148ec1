#include "engine/backends/desktop/AtomicFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

namespace engine {
namespace {

std::string lastError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

bool writeAll(int fd, std::string_view content) {
    while (!content.empty()) {
        ssize_t n = ::write(fd, content.data(), content.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::string folderOf(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

}  // namespace

std::string atomicTemporaryPrefix(const std::string& path) {
    return path + ".tmp-";
}

void removeLeftoverTemporaries(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path prefixPath(atomicTemporaryPrefix(path));
    const std::string prefix = prefixPath.filename().string();
    std::vector<fs::path> leftovers;
    std::error_code ec;
    for (fs::directory_iterator it(folderOf(path), ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename().string().rfind(prefix, 0) == 0) leftovers.push_back(it->path());
    }
    for (const fs::path& leftover : leftovers) {
        const int fd = ::open(leftover.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) fs::remove(leftover, ec);
        ::close(fd);
    }
}

namespace {

// A temporary next to `path`, open for writing and locked before anyone can
// see it: a game starting on the same folder takes an unlocked temporary for
// a killed process's leftover and removes it, and a save whose temporary is
// gone cannot be renamed into place.
struct Temporary {
    int fd = -1;
    std::string name;
};

// A name from the temporaries' prefix that no file has yet.
std::string candidateName(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    static const unsigned salt = std::random_device{}();
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "%08x%04x", salt ^ static_cast<unsigned>(::getpid()), counter++ & 0xFFFF);
    return atomicTemporaryPrefix(path) + suffix;
}

// An unnamed file in the folder, locked and then given its name: never seen
// unlocked. False where the file system makes no unnamed files.
bool unnamedThenLinked(const std::string& path, Temporary& temp) {
#ifdef O_TMPFILE
    const int fd = ::open(folderOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::flock(fd, LOCK_EX);
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::string name = candidateName(path);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
            (errno != EEXIST && ::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0)) {
            temp = {fd, name};
            return true;
        }
        if (errno != EEXIST) break;
    }
    ::close(fd);
#endif
    return false;
}

bool createLockedTemporary(const std::string& path, Temporary& temp, std::string& error) {
    if (unnamedThenLinked(path, temp)) return true;
    // Named at once and locked right after: a game starting in between
    // could still take it, which only the folder's lock (one game a folder)
    // rules out.
    std::string pattern = atomicTemporaryPrefix(path) + "XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        error = lastError("cannot create a temporary file next to " + path);
        return false;
    }
    ::flock(fd, LOCK_EX);
    temp = {fd, name.data()};
    return true;
}

}  // namespace

bool replaceFileAtomically(const std::string& path, std::string_view content, std::string& error) {
    Temporary created;
    if (!createLockedTemporary(path, created, error)) return false;
    const int fd = created.fd;
    const std::string& temp = created.name;
    // The lock is held until the temporary is renamed: a game starting on
    // the same folder sees a save in progress, not a crash's leftover.
    bool ok = writeAll(fd, content);
    if (!ok) error = lastError("cannot write " + temp);
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        error = lastError("cannot sync " + temp);
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = lastError("cannot rename " + temp + " to " + path);
    }
    if (!ok) ::unlink(temp.c_str());
    // Closed after the rename so the lock covers it; the fsync above has
    // already reported any write error.
    ::close(fd);
    if (!ok) return false;
    // The new content is in place; syncing the folder makes the rename itself
    // durable. A failure here cannot be undone, so it is not reported as one.
    int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace engine

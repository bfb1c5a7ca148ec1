#include "engine/backends/settingsfile/AtomicFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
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

bool replaceFileAtomically(const std::string& path, std::string_view content, std::string& error) {
    std::string pattern = atomicTemporaryPrefix(path) + "XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        error = lastError("cannot create a temporary file next to " + path);
        return false;
    }
    const std::string temp(name.data());
    // Held until the temporary is renamed: a game starting on the same folder
    // sees that this temporary is a save in progress, not a crash's leftover.
    ::flock(fd, LOCK_EX);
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

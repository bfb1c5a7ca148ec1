#include "engine/backends/desktop/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <utility>

namespace engine {
namespace {

struct Holders {
    int fd = -1;
    int count = 0;
};

// The folders this process holds, by device and inode (so two spellings of
// one folder are one folder). Never destroyed: a settings store still alive
// when the process ends lets its folder go from the engine's own exit-time
// teardown, which may come after this file's statics are gone.
struct Table {
    std::mutex mutex;
    std::map<std::pair<unsigned long long, unsigned long long>, Holders> held;
};
Table& table() {
    static Table* folders = new Table();
    return *folders;
}

}  // namespace

FolderLock::FolderLock(const std::string& folder) {
    const std::string path = folder.empty() ? "." : folder;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0) {
        // A folder that cannot be opened cannot be shared either; the
        // settings file's own errors say what is wrong with it.
        if (fd >= 0) ::close(fd);
        held_ = true;
        return;
    }
    device_ = status.st_dev;
    inode_ = status.st_ino;
    std::lock_guard lock(table().mutex);
    auto& holders = table().held[{device_, inode_}];
    if (holders.count > 0) {
        ::close(fd);
    } else if (::flock(fd, LOCK_EX | LOCK_NB) == 0 || (errno != EWOULDBLOCK && errno != EAGAIN)) {
        holders.fd = fd;
    } else {
        ::close(fd);
        table().held.erase({device_, inode_});
        problem_ = "the data folder " + path + " is in use by another running game";
        return;
    }
    ++holders.count;
    held_ = shared_ = true;
}

FolderLock::~FolderLock() {
    if (!shared_) return;
    std::lock_guard lock(table().mutex);
    auto it = table().held.find({device_, inode_});
    if (it == table().held.end() || --it->second.count > 0) return;
    ::close(it->second.fd);  // lets the lock go
    table().held.erase(it);
}

}  // namespace engine

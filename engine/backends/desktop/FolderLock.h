#pragma once
// A data folder is one game's. Two games on one folder would each rewrite
// the whole settings file from what they loaded, losing each other's keys,
// and each would take the other's save in progress for a leftover. The lock
// is the folder's own (no file is added to it), held as long as a holder
// lives: the first holder of a process takes it, later holders of the same
// process share it (a device library that builds its game again in one
// process), and every other process is refused until the last holder goes.
#include <string>

namespace engine {

class FolderLock {
public:
    // Creates the folder when it is missing.
    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // False when another process holds the folder; where the file system
    // knows no locks, the folder counts as held.
    bool held() const { return held_; }
    // Why it is not held, in one sentence naming the folder.
    const std::string& problem() const { return problem_; }

private:
    bool held_ = false;
    bool shared_ = false;  // counted in the process's table
    unsigned long long device_ = 0, inode_ = 0;
    std::string problem_;
};

}  // namespace engine

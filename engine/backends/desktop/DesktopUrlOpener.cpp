#include "engine/backends/desktop/DesktopUrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {
namespace {
void urlLog(const std::string& text) {
    log(LogLevel::Warning, "url", text);
}
}  // namespace

DesktopUrlOpener::DesktopUrlOpener(std::string opener) : opener_(std::move(opener)) {}

void DesktopUrlOpener::open(const std::string& url) {
    // An address beginning with '-' would reach the opener as an option.
    if (url.empty() || url.front() == '-') {
        urlLog("refusing to open \"" + url + "\": not an address");
        return;
    }
    std::vector<char*> argv{const_cast<char*>(opener_.c_str()), const_cast<char*>(url.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
#if defined(__GLIBC__) && __GLIBC_PREREQ(2, 34)
    // The opener (and the browser it starts) gets none of the game's files.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif
    pid_t child = 0;
    int error = posix_spawnp(&child, opener_.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        if (!reportedMissing_) urlLog("cannot start " + opener_ + " to open addresses: " + std::strerror(error));
        reportedMissing_ = true;
        return;
    }
    // Reaped off the main thread: the opener may run as long as it likes.
    std::thread([child] {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

}  // namespace engine

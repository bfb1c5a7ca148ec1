#include "engine/backends/desktop/DesktopUrlOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/base/Log.h"

extern char** environ;

namespace engine {
namespace {
const std::string kStoreScheme = "market://";
const std::string kStoreWebPage = "https://play.google.com/store/apps/";

void urlLog(const std::string& text) {
    log(LogLevel::Warning, "url", text);
}

// What a program prints on its standard output, or "" when it cannot start.
// Started directly (no shell) and waited for: it is meant to answer at once.
std::string outputOf(std::vector<std::string> args) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int error = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    std::string out;
    bool cutOff = false;
    if (error == 0) {
        char buffer[256];
        for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) break;
            if (out.size() > 4096) {
                cutOff = true;
                break;
            }
            out.append(buffer, static_cast<std::size_t>(n));
        }
    }
    // Closed before the wait: a program still writing must not block on a
    // pipe nobody reads, and one that talks on past the limit is stopped.
    ::close(pipeFds[0]);
    if (error == 0) {
        if (cutOff) ::kill(child, SIGKILL);
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    return out;
}
}  // namespace

DesktopUrlOpener::DesktopUrlOpener(std::string opener, SchemeCheck hasHandler)
    : opener_(std::move(opener)), hasHandler_(std::move(hasHandler)) {}

std::string DesktopUrlOpener::storeWebPage(const std::string& url) {
    if (url.rfind(kStoreScheme, 0) != 0) return url;
    return kStoreWebPage + url.substr(kStoreScheme.size());
}

bool DesktopUrlOpener::desktopHandlesScheme(const std::string& scheme) {
    const std::string handler = outputOf({"xdg-mime", "query", "default", "x-scheme-handler/" + scheme});
    return handler.find_first_not_of(" \t\r\n") != std::string::npos;
}

void DesktopUrlOpener::open(const std::string& requested) {
    // An address beginning with '-' would reach the opener as an option.
    if (requested.empty() || requested.front() == '-') {
        urlLog("refusing to open \"" + requested + "\": not an address");
        return;
    }
    std::string url = requested;
    if (url.rfind(kStoreScheme, 0) == 0 && !(hasHandler_ && hasHandler_("market"))) url = storeWebPage(url);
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

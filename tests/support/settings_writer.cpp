// Helper of the settings tests, run as a child process.
//
//   settings_writer burst DIR   continues the write burst from the step stored
//                               in DIR, flushing after every step and printing
//                               each finished step number on its own line,
//                               until it is killed (or 20 s have passed);
//                               exits with 1 when another one holds DIR
//   settings_writer exit DIR    writes two keys and ends with std::exit(0)
//                               without flushing, as the exit button does
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/backends/desktop/XmlSettingsBackend.h"
#include "engine/core/Trace.h"
#include "engine/services/Settings.h"
#include "support/settings_burst.h"

namespace {

int burst(const char* folder) {
    engine::Trace trace;
    auto backend = std::make_unique<engine::XmlSettingsBackend>(folder);
    if (backend->folderInUse()) {
        std::fprintf(stderr, "settings_writer: the folder is another game's\n");
        return 1;  // as the game does
    }
    engine::SettingsStore store(std::move(backend), trace);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int step = store.getInt("step") + 1; std::chrono::steady_clock::now() < deadline; ++step) {
        engine::test::applyBurstStep(store, step);
        store.flushIfChanged();
        const std::string line = std::to_string(step) + "\n";
        if (::write(STDOUT_FILENO, line.data(), line.size()) < 0) return 1;
    }
    return 0;
}

[[noreturn]] void exitWithoutFlush(const char* folder) {
    static engine::Trace trace;
    // Deliberately never destroyed, so only the exit-time flush can save it.
    auto store = std::make_unique<engine::SettingsStore>(std::make_unique<engine::XmlSettingsBackend>(folder), trace);
    store->setBool("exit.flag", true);
    store->setInt("exit.count", 7);
    static_cast<void>(store.release());
    std::exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "burst") == 0) return burst(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "exit") == 0) exitWithoutFlush(argv[2]);
    std::fprintf(stderr, "usage: settings_writer burst|exit DIR\n");
    return 2;
}

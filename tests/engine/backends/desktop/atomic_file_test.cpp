// Replacing a file while another start-up in the same folder clears what it
// takes for leftovers: not one save may be lost to it.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/backends/desktop/AtomicFile.h"
#include "support/ScratchFolder.h"

namespace engine {
namespace {

// A save's temporary exists from the moment it is created: a cleaner that
// finds it unlocked takes it for a killed process's leftover, and the save's
// rename then fails.
TEST(AtomicFile, NoSaveIsLostToACleanerRunningAtTheSameTime) {
    test::ScratchFolder folder("atomic");
    const std::string path = folder.file("settings.xml");
    constexpr int kSaves = 4000;
    std::atomic<bool> saving = true;
    std::thread cleaner([&] {
        while (saving) removeLeftoverTemporaries(path);
    });
    int lost = 0;
    std::string firstError;
    for (int i = 0; i < kSaves; ++i) {
        std::string error;
        if (!replaceFileAtomically(path, "save " + std::to_string(i), error)) {
            if (lost++ == 0) firstError = error;
        }
    }
    saving = false;
    cleaner.join();
    EXPECT_EQ(lost, 0) << "of " << kSaves << " saves; the first: " << firstError;
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"settings.xml"});
    EXPECT_EQ(test::readFile(path), "save " + std::to_string(kSaves - 1));
}

}  // namespace
}  // namespace engine

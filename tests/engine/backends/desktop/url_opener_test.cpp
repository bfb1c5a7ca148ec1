// Opening addresses on the desktop: a fake opener on PATH shows what it was
// given, and that the game neither waits for it nor leaves it a zombie.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/backends/desktop/DesktopUrlOpener.h"
#include "engine/base/Trace.h"
#include "engine/services/Platform.h"
#include "support/BuiltProgram.h"
#include "support/LogCatcher.h"
#include "support/ScratchFolder.h"
#include "support/TraceRecorder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

bool eventually(const std::function<bool()>& condition) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

using test::readFile;

// Children of this process: all of them, or only those that have ended but
// were never waited for.
int children(bool zombiesOnly) {
    int count = 0;
    const std::string self = std::to_string(::getpid());
    for (auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        auto close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 2));
        std::string state, parent;
        rest >> state >> parent;
        if (parent == self && (!zombiesOnly || state == "Z")) ++count;
    }
    return count;
}

class UrlOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The fake opener writes one record per start: its argument count and
        // its first argument, each record ended by a NUL byte. It ends only
        // once the test releases it, so a waiting caller would be seen.
        std::ofstream(folder_ / "xdg-open") << "#!/bin/sh\n"
                                               "if [ -e /proc/$$/fd/$FAKE_OPENER_LEAK_FD ]; then echo leaked; "
                                               "else echo clean; fi > \"$FAKE_OPENER_LOG.fds\"\n"
                                               "printf '%s\\n%s\\0' \"$#\" \"$1\" >> \"$FAKE_OPENER_LOG\"\n"
                                               "i=0\n"
                                               "while [ ! -e \"$FAKE_OPENER_RELEASE\" ] && [ $i -lt 200 ]; do\n"
                                               "  sleep 0.05; i=$((i+1))\n"
                                               "done\n"
                                               "touch \"$FAKE_OPENER_LOG.done\"\n";
        fs::permissions(folder_ / "xdg-open", fs::perms::owner_all);
        oldPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", (folder_.string() + ":" + oldPath_).c_str(), 1);
        setenv("FAKE_OPENER_LOG", log().c_str(), 1);
        setenv("FAKE_OPENER_LEAK_FD", "999", 1);
        setenv("FAKE_OPENER_RELEASE", (folder_ / "release").c_str(), 1);
    }
    void TearDown() override {
        release();
        eventually([&] { return children(false) == 0; });
        setenv("PATH", oldPath_.c_str(), 1);
    }
    std::string log() const { return (folder_ / "opened").string(); }
    void release() { std::ofstream(folder_ / "release") << "go"; }
    // The records the fake opener wrote, once there are `count` of them.
    std::vector<std::string> records(std::size_t count) {
        std::vector<std::string> out;
        eventually([&] {
            out.clear();
            std::string text = readFile(log());
            std::size_t start = 0;
            for (std::size_t end; (end = text.find('\0', start)) != std::string::npos; start = end + 1)
                out.push_back(text.substr(start, end - start));
            return out.size() >= count;
        });
        return out;
    }

    test::ScratchFolder scratch_{"url"};
    fs::path folder_ = scratch_.path();
    std::string oldPath_;
    Trace trace_;
    test::TraceRecorder events_{trace_};
    test::LogCatcher problems_{test::LogCatcher::Keep::Problems, test::LogCatcher::Show::Text};
};

TEST_F(UrlOpenerTest, AddressArrivesAsOneIntactArgumentWithoutAShell) {
    const std::string pwned = (folder_ / "pwned").string();
    const std::string address = "https://example.invalid/a page?q=\"x\" 'y'; touch " + pwned + " $(touch " + pwned +
                                ") `touch " + pwned + "` &";
    UrlOpener urls(std::make_unique<DesktopUrlOpener>(), trace_);
    urls.open(address);
    auto opened = records(1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "1\n" + address);
    EXPECT_FALSE(fs::exists(pwned));
    ASSERT_EQ(events_.size(), 1u);
    EXPECT_EQ(events_[0]["ev"], "url");
    EXPECT_EQ(events_[0]["url"], address);
    EXPECT_TRUE(problems_.empty());
}

TEST_F(UrlOpenerTest, DoesNotWaitForTheOpenerAndReapsIt) {
    DesktopUrlOpener opener;
    opener.open("market://details?id=com.example.friends");
    ASSERT_EQ(records(1).size(), 1u);
    // The opener is still waiting for its release: the call did not wait for it.
    EXPECT_FALSE(fs::exists(log() + ".done"));
    release();
    EXPECT_TRUE(eventually([&] { return fs::exists(log() + ".done"); }));
    EXPECT_TRUE(eventually([&] { return children(true) == 0; })) << "the ended opener was never waited for";
}

TEST_F(UrlOpenerTest, TheOpenerGetsNoneOfTheGamesOpenFiles) {
    // Opened the way std::ofstream opens files: inherited across exec.
    int fd = ::open((folder_ / "game-file").c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 3);
    setenv("FAKE_OPENER_LEAK_FD", std::to_string(fd).c_str(), 1);
    DesktopUrlOpener opener;
    opener.open("https://example.invalid/fds");
    ASSERT_EQ(records(1).size(), 1u);
    EXPECT_EQ(readFile(log() + ".fds"), "clean\n");
    ::close(fd);
}

TEST_F(UrlOpenerTest, AddressThatLooksLikeAnOptionIsRefused) {
    DesktopUrlOpener opener;
    opener.open("--help");
    opener.open("https://example.invalid/ok");
    auto opened = records(1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "1\nhttps://example.invalid/ok");
    EXPECT_EQ(problems_.size(), 1u);
}

// Off a phone no program takes "market://" addresses: the store's web page
// opens instead; a desktop that has a store handler gets the address as it is.
TEST_F(UrlOpenerTest, AStoreAddressOpensTheStoresWebPageWhereNothingHandlesIt) {
    const std::string store = "market://details?id=com.example.friends";
    DesktopUrlOpener withoutStore("xdg-open", [](const std::string&) { return false; });
    DesktopUrlOpener withStore("xdg-open", [](const std::string& scheme) { return scheme == "market"; });
    // One at a time: the openers run on their own and may write in any order.
    withoutStore.open(store);
    ASSERT_EQ(records(1).size(), 1u);
    withoutStore.open("https://example.invalid/plain");
    ASSERT_EQ(records(2).size(), 2u);
    withStore.open(store);
    EXPECT_EQ(records(3),
              (std::vector<std::string>{"1\nhttps://play.google.com/store/apps/details?id=com.example.friends",
                                        "1\nhttps://example.invalid/plain", "1\n" + store}));
}

TEST_F(UrlOpenerTest, TheDesktopIsAskedForASchemeHandler) {
    std::ofstream(folder_ / "xdg-mime") << "#!/bin/sh\n"
                                           "[ \"$3\" = x-scheme-handler/market ] && echo store.desktop\n"
                                           "exit 0\n";
    fs::permissions(folder_ / "xdg-mime", fs::perms::owner_all);
    EXPECT_TRUE(DesktopUrlOpener::desktopHandlesScheme("market"));
    EXPECT_FALSE(DesktopUrlOpener::desktopHandlesScheme("other"));
}

// A handler query that never stops talking is cut off rather than waited for.
TEST_F(UrlOpenerTest, AHandlerQueryThatTalksOnIsCutOff) {
    std::ofstream(folder_ / "xdg-mime") << "#!/bin/sh\n"
                                           "while echo store.desktop; do :; done\n";
    fs::permissions(folder_ / "xdg-mime", fs::perms::owner_all);
    auto answer = std::make_shared<std::promise<bool>>();
    std::future<bool> answered = answer->get_future();
    std::thread([answer] { answer->set_value(DesktopUrlOpener::desktopHandlesScheme("market")); }).detach();
    ASSERT_EQ(answered.wait_for(std::chrono::seconds(20)), std::future_status::ready) << "the query was never cut off";
    EXPECT_TRUE(answered.get());
}

TEST_F(UrlOpenerTest, MissingOpenerLogsOneLine) {
    // The C library learns that a program is missing from a vfork-style child
    // sharing its memory; qemu's user mode forks instead, and the failure
    // comes back as the child's exit status 127, which the opener leaves unread.
    if (test::runningUnderEmulation()) GTEST_SKIP() << "spawning reports no missing program under user-mode emulation";
    DesktopUrlOpener opener("cradlekin-no-such-opener");
    opener.open("https://example.invalid/one");
    opener.open("https://example.invalid/two");
    EXPECT_EQ(problems_.size(), 1u);
}

}  // namespace

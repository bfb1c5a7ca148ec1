// A writer killed with SIGKILL at random moments of a write burst, many
// times over: every time the file must be whole and hold every change of
// the steps the writer reported finished.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/backends/desktop/XmlSettingsBackend.h"
#include "support/BuiltProgram.h"
#include "support/LogCatcher.h"
#include "support/ScratchFolder.h"
#include "support/settings_burst.h"

extern char** environ;

namespace engine {
namespace {

struct Writer {
    pid_t pid = -1;
    int output = -1;  // read end of the writer's stdout
};

Writer startWriter(const std::string& folder) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    std::vector<std::string> args = test::builtProgramArgs(CRADLEKIN_SETTINGS_WRITER);
    args.insert(args.end(), {"burst", folder});
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    Writer writer;
    if (posix_spawn(&writer.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) writer.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    writer.output = fds[0];
    return writer;
}

// Waits (bounded) for the first reported step, so the kill lands in the burst.
bool waitForFirstStep(int fd, std::string& seen) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 5000) != 1) return false;
    char buffer[256];
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) return false;
    seen.append(buffer, static_cast<size_t>(n));
    return true;
}

// The highest step in the writer's complete output lines.
int lastReportedStep(int fd, std::string seen) {
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) seen.append(buffer, static_cast<size_t>(n));
    int last = 0;
    size_t start = 0;
    for (size_t end; (end = seen.find('\n', start)) != std::string::npos; start = end + 1)
        last = std::max(last, std::stoi(seen.substr(start, end - start)));
    return last;
}

TEST(SettingsCrash, KilledWriterAlwaysLeavesAWholeFileWithEveryFinishedStep) {
    test::ScratchFolder folder("settings");
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMicros(0, 15000);
    int previousStep = 0;

    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round) + ", seed " + std::to_string(seed));
        Writer writer = startWriter(folder.path());
        ASSERT_GT(writer.pid, 0);
        std::string seen;
        const bool started = waitForFirstStep(writer.output, seen);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ::kill(writer.pid, SIGKILL);
        int status = 0;
        ::waitpid(writer.pid, &status, 0);
        const int reported = lastReportedStep(writer.output, seen);
        ::close(writer.output);
        ASSERT_TRUE(started) << "the writer never finished a step";
        ASSERT_TRUE(WIFSIGNALED(status));

        test::LogCatcher log;  // a file set aside would log
        XmlSettingsBackend backend(folder.path());
        SettingsMap values = backend.load();
        ASSERT_TRUE(log.lines().empty()) << log.lines()[0];
        ASSERT_TRUE(values.count("step"));
        const int stored = std::get<int>(values["step"]);
        // The step after the last report may have been saved but not yet told.
        EXPECT_GE(stored, reported);
        EXPECT_LE(stored, reported + 1);
        EXPECT_GT(stored, previousStep);
        EXPECT_TRUE(values == test::burstState(stored)) << "the file does not hold step " << stored << " whole";
        previousStep = stored;
    }
    // Start-up cleared the temporaries of interrupted saves.
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"cradlekin-settings.xml"});
}

// Two games on one data folder: each would rewrite the whole file from what
// it loaded, and the one that wrote last would take away the other's keys.
// The second is refused at once; the first keeps every step it finished.
TEST(SettingsCrash, ASecondGameOnTheFolderIsRefusedAndTheFirstLosesNothing) {
    test::ScratchFolder folder("settings");
    int previousStep = 0;
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Writer first = startWriter(folder.path());
        ASSERT_GT(first.pid, 0);
        std::string seen;
        ASSERT_TRUE(waitForFirstStep(first.output, seen)) << "the first writer never finished a step";

        Writer second = startWriter(folder.path());
        ASSERT_GT(second.pid, 0);
        int secondStatus = 0;
        ::waitpid(second.pid, &secondStatus, 0);
        EXPECT_EQ(lastReportedStep(second.output, ""), 0) << "the second writer saved into the first one's folder";
        ::close(second.output);
        EXPECT_TRUE(WIFEXITED(secondStatus) && WEXITSTATUS(secondStatus) == 1);

        ::kill(first.pid, SIGKILL);
        ::waitpid(first.pid, nullptr, 0);
        const int reported = lastReportedStep(first.output, seen);
        ::close(first.output);

        SettingsMap values = XmlSettingsBackend(folder.path()).load();
        ASSERT_TRUE(values.count("step"));
        const int stored = std::get<int>(values["step"]);
        EXPECT_GE(stored, reported) << "steps the first writer finished were lost";
        EXPECT_GT(stored, previousStep);
        EXPECT_TRUE(values == test::burstState(stored));
        previousStep = stored;
    }
}

}  // namespace
}  // namespace engine

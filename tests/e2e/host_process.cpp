#include "e2e/host_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>

namespace e2e {
namespace {
std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}
}  // namespace

HostRun runHost(const std::vector<std::string>& args, const std::string& folder) {
    std::string command =
        "cd " + quoted(folder) + " && " + quoted(std::string(CRADLEKIN_BINARY_DIR) + "/desktop/cradlekin");
    for (const auto& a : args) command += " " + quoted(a);
    command += " 2>&1";
    HostRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer;
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        run.output.append(buffer.data(), n);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

HostTest::HostTest(const std::string& prefix)
    : folder(std::filesystem::temp_directory_path() /
             (prefix + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name())) {}

void HostTest::SetUp() {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
}

void HostTest::TearDown() { std::filesystem::remove_all(folder); }

}  // namespace e2e

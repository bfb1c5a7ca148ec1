/*
 * Joins the folder, the program and its arguments into one shell command, runs it through popen,
 * and returns the merged stdout and stderr with the exit status.
 */
#include "e2e/host_process.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

#include "support/BuiltProgram.h"

namespace e2e {
namespace {
std::string quoted(const std::string& s) {
    std::string out = "'";
    // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped
    // quote and reopens it: it's becomes 'it'\''s'.
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}
}  // namespace

HostRun runHost(const std::vector<std::string>& args, const std::string& folder) {
    std::string command =
        "cd " + quoted(folder) + " && " + engine::test::builtProgramCommand(CRADLEKIN_BINARY_DIR "/desktop/cradlekin");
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

}  // namespace e2e

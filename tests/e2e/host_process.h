#pragma once
// Runs the real `cradlekin` binary as a child process, as tools and the play
// command run it, inside a scratch folder of the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/ScratchFolder.h"

namespace e2e {

struct HostRun {
    int status = -1;
    std::string output;  // stdout and stderr
};

// The host with these arguments, started in `folder` (its relative paths' base).
HostRun runHost(const std::vector<std::string>& args, const std::string& folder);

// A fresh folder per test, removed afterwards.
class HostTest : public ::testing::Test {
protected:
    explicit HostTest(const std::string& prefix) : scratch_(prefix), folder(scratch_.path()) {}
    std::string path(const std::string& name) const { return scratch_.file(name); }

private:
    engine::test::ScratchFolder scratch_;

protected:
    std::filesystem::path folder;
};

}  // namespace e2e

// The whole game played by its autoplay twice in one process gives the same
// trace, event for event: every random choice (the praise lines, the
// particles) comes from the engine's seeded generator, which each fresh run
// reseeds. A draw from a process-wide generator would differ on the second run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "desktop/harness/Autoplay.h"
#include "desktop/harness/Harness.h"
#include "desktop/harness/Launch.h"

namespace {

struct GameRun {
    std::vector<std::string> events;  // the trace, one JSON line an event
    std::uint64_t hash = 14695981039346656037ull;
    std::vector<std::string> praiseLines;
};

GameRun playTheGame() {
    harness::Harness h;
    harness::connectLifecycle(h);
    h.launch(harness::launchGame);
    const harness::ScriptResult result = harness::autoplayScript("").run(h);
    EXPECT_TRUE(result.ok) << result.message;
    GameRun run;
    for (const auto& e : h.trace()) {
        // Each run has its own scratch folder; where a capture goes is named by it.
        std::string line = e.dump();
        for (std::size_t at; (at = line.find(h.dataFolder())) != std::string::npos;)
            line.replace(at, h.dataFolder().size(), "DATA");
        run.events.push_back(line);
        for (unsigned char c : run.events.back()) run.hash = (run.hash ^ c) * 1099511628211ull;  // FNV-1a
        const std::string file = e.value("file", "");
        if (e["ev"] == "effect" && file.rfind("sounds/expressions/", 0) == 0) run.praiseLines.push_back(file);
    }
    return run;
}

TEST(Determinism, TheWholeAutoplayRepeatsExactlyInOneProcess) {
    const GameRun first = playTheGame();
    const GameRun second = playTheGame();
    ASSERT_GT(first.events.size(), 100u);
    EXPECT_EQ(first.hash, second.hash);
    for (std::size_t i = 0; i < std::min(first.events.size(), second.events.size()); ++i)
        if (first.events[i] != second.events[i]) {
            ADD_FAILURE() << "event " << i << " differs:\n  " << first.events[i] << "\n  " << second.events[i];
            break;
        }
    EXPECT_EQ(first.events.size(), second.events.size());

    // The praise lines are drawn, not fixed: a run of them is not one line over and over.
    ASSERT_GT(first.praiseLines.size(), 10u);
    bool varied = false;
    for (const std::string& line : first.praiseLines) varied = varied || line != first.praiseLines.front();
    EXPECT_TRUE(varied);
}

}  // namespace

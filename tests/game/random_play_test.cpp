// The seeded random player (RandomPlayer.h) for a minute of game time a
// seed, starting from the launch or from each activity. No seed may crash the
// game (the sanitizer pass makes a memory fault a crash), log an asset
// problem, or leave a settings file on which the scripted play of the whole
// game no longer finishes.
//
// A longer soak: CRADLEKIN_SOAK_SEEDS=N (seeds, default 28) and
// CRADLEKIN_SOAK_SECONDS=S (game seconds a seed, default 60), e.g.
//   CRADLEKIN_SOAK_SEEDS=2000 CRADLEKIN_SOAK_SECONDS=300 build/tests/game_tests --gtest_filter='*RandomPlay*'
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "RandomPlayer.h"
#include "desktop/harness/Autoplay.h"
#include "desktop/harness/Harness.h"

namespace {

namespace fs = std::filesystem;
using random_play::RandomPlayer;
using random_play::startFor;

int fromEnvironment(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

harness::Options onDisk(const std::string& folder) {
    harness::Options options;
    options.data = folder;
    options.fileSettings = true;
    return options;
}

// One case per first scene (0: the launch, n: activity n); its seeds are
// those with seed % 7 == first, so the seeds cover every first scene alike.
class RandomPlay : public ::testing::TestWithParam<int> {};

TEST_P(RandomPlay, NoSeedCrashesBreaksAnAssetOrTheScriptedPlayAfterwards) {
    const int first = GetParam();
    const int seeds = fromEnvironment("CRADLEKIN_SOAK_SEEDS", 28);
    const double seconds = fromEnvironment("CRADLEKIN_SOAK_SECONDS", 60);
    const fs::path root = fs::temp_directory_path() / ("random-play-" + std::to_string(::getpid()));
    for (int seed = first; seed < seeds; seed += 7) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::string folder = (root / std::to_string(seed)).string();
        fs::create_directories(folder);
        RandomPlayer player(seed);
        // Every run reads what the one before stored in the same folder.
        for (double played = 0; played < seconds;) {
            harness::Harness h(onDisk(folder));
            startFor(h, played == 0 ? first : 0);
            player.playOn(h);
            player.play(seconds - played);
            played += std::max(h.time(), 1.0);
            ASSERT_TRUE(h.assetProblems().empty())
                << h.assetProblems().front() << "\nlast moves:" << player.lastMoves();
        }
        harness::Harness again(onDisk(folder));
        startFor(again, 0);
        const harness::ScriptResult result = harness::autoplayScript("").run(again);
        ASSERT_TRUE(result.ok) << "the scripted play after it: " << result.message;
        ASSERT_TRUE(again.assetProblems().empty()) << again.assetProblems().front();
        fs::remove_all(folder);
    }
    std::error_code ignored;
    fs::remove(root, ignored);  // the last case to finish takes the empty folder
}

INSTANTIATE_TEST_SUITE_P(FirstScene, RandomPlay, ::testing::Range(0, 7), [](const auto& info) {
    return info.param == 0 ? std::string("Launch") : "Activity" + std::to_string(info.param);
});

}  // namespace

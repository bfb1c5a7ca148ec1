// A seeded random player: taps (anywhere, and on whatever is on screen),
// drags, rubs, keys, background and foreground, for a minute of game time,
// starting from the main menu or from each activity. No seed may crash the
// game (the sanitizer pass makes a memory fault a crash), log an asset
// problem, or leave a settings file on which the scripted play of the whole
// game no longer finishes.
//
// A longer soak: CRADLEKIN_SOAK_SEEDS=N (seeds, default 28) and
// CRADLEKIN_SOAK_SECONDS=S (game seconds a seed, default 60), e.g.
//   CRADLEKIN_SOAK_SEEDS=2000 CRADLEKIN_SOAK_SECONDS=300 build/tests/game_tests --gtest_filter='RandomPlay*'
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/AssetPaths.h"
#include "desktop/harness/Autoplay.h"
#include "desktop/harness/Harness.h"
#include "desktop/harness/Launch.h"
#include "engine/core/Director.h"
#include "engine/events/Events.h"
#include "engine/scene/Scene.h"
#include "promotion/Root.h"
#include "screens/ActivitySequence.h"

namespace {

namespace fs = std::filesystem;

int fromEnvironment(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

// The part of a box on the screen, where a finger can reach it.
engine::Rect onScreen(const engine::Rect& box) {
    const double left = std::max(box.x, 0.0), bottom = std::max(box.y, 0.0);
    const double right = std::min(box.x + box.width, 960.0), top = std::min(box.y + box.height, 640.0);
    return {left, bottom, right - left, top - bottom};
}

// Visible nodes of the running scene with something on screen to touch.
void collectTouchable(engine::Node* node, std::vector<engine::Node*>& out) {
    if (!node->isVisible()) return;
    const engine::Rect box = onScreen(node->worldBoundingBox());
    if (box.width > 1 && box.height > 1) out.push_back(node);
    for (const auto& child : node->children()) collectTouchable(child.get(), out);
}

class RandomPlayer {
public:
    explicit RandomPlayer(unsigned seed) : random_(seed) {}
    // The run played next (a game that ends is started again).
    void playOn(harness::Harness& h) { h_ = &h; }
    // The last moves, for a failure message.
    std::string lastMoves() const {
        std::string text;
        for (const auto& move : moves_) text += "\n  " + move;
        return text;
    }

    // Plays until `seconds` of game time have passed or the game ends.
    void play(double seconds) {
        const double end = h_->time() + seconds;
        while (h_->time() < end && !h_->hasEnded()) {
            const int pick = between(0, 99);
            if (pick < 30)
                tap(anywhere());
            else if (pick < 55)
                tap(onSomething());
            else if (pick < 70)
                drag();
            else if (pick < 80)
                rub();
            else if (pick < 88)
                key();
            else if (pick < 93)
                backgroundAndBack();
            else
                wait();
        }
    }

private:
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    double real(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }
    void note(std::string move) {
        if (moves_.size() == 12) moves_.erase(moves_.begin());
        moves_.push_back("t=" + std::to_string(h_->time()) + " " + move);
    }
    // A little past the screen's edges too: fingers slip off.
    engine::Vec2 anywhere() { return {real(-20, 980), real(-20, 660)}; }
    engine::Vec2 onSomething() {
        std::vector<engine::Node*> touchable;
        if (auto* scene = engine::Director::instance().runningScene()) collectTouchable(scene, touchable);
        if (touchable.empty()) return anywhere();
        engine::Node* node = touchable[between(0, static_cast<int>(touchable.size()) - 1)];
        const engine::Rect box = onScreen(node->worldBoundingBox());
        note("on \"" + node->name() + "\"");
        return {box.x + real(0, box.width), box.y + real(0, box.height)};
    }
    void tap(engine::Vec2 at) {
        note("tap " + std::to_string(at.x) + "," + std::to_string(at.y));
        h_->tap(at);
    }
    void drag() {
        const engine::Vec2 from = between(0, 1) ? onSomething() : anywhere();
        const engine::Vec2 to = anywhere();
        const double seconds = real(0.05, 1.5);
        note("drag to " + std::to_string(to.x) + "," + std::to_string(to.y));
        h_->drag(from, to, seconds);
    }
    void rub() {
        const engine::Vec2 at = onSomething();
        const int moves = between(1, 90);
        note("rub " + std::to_string(moves));
        h_->rub(at, moves);
    }
    void key() {
        const int codes[] = {engine::kKeyBack, engine::kKeyBackspace, 0, 13, 32, 1000, -1};
        const int code = codes[between(0, 6)];
        note("key " + std::to_string(code));
        h_->key(code);
    }
    void backgroundAndBack() {
        note("background");
        h_->background();
        h_->wait(real(0, 2));
        h_->foreground();
        h_->step();
    }
    void wait() {
        const double seconds = real(0, 1.5);
        note("wait " + std::to_string(seconds));
        h_->wait(seconds);
    }

    harness::Harness* h_ = nullptr;
    std::mt19937 random_;
    std::vector<std::string> moves_;
};

harness::Options onDisk(const std::string& folder) {
    harness::Options options;
    options.data = folder;
    options.fileSettings = true;
    return options;
}

// A run starts at the launch (splash, then the menu) or in an activity.
void startFor(harness::Harness& h, int activity) {
    Root::forgetInstance();
    harness::connectLifecycle(h);
    if (activity == 0 || !hasActivityScene(activity)) {
        h.launch(harness::launchGame);
        return;
    }
    addGameSearchPaths(engine::Director::instance().files());
    h.launchScene(createActivityScene(activity));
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

// The whole game played by its autoplay twice in one process gives the same
// trace, event for event: every random choice (the praise lines, the
// particles) comes from the engine's seeded generator, which each fresh run
// reseeds. A draw from a process-wide generator would differ on the second run.
// And every machine plays it alike: its trace and pictures hash to the
// numbers pinned here, on x86 and arm64, whatever vector unit draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "desktop/harness/Autoplay.h"
#include "desktop/harness/Harness.h"
#include "desktop/harness/Launch.h"
#include "engine/render/Image.h"
#include "support/ScratchFolder.h"

namespace {

// The autoplay's fingerprint: FNV-1a of its trace and of a few of its
// pictures' pixels. A change that moves every run the same way (a mended
// moment, a new cue, a redrawn picture) changes these numbers, and review
// sees it. To take the new values, run
//   build/tests/game_tests --gtest_filter=Determinism.TheAutoplayKeepsItsPinnedFingerprint
// and paste the lines its failure prints over these.
struct PinnedPicture {
    const char* file;
    std::uint64_t pixelHash;
};
// clang-format off
constexpr std::uint64_t kPinnedTraceHash = 0x75b9a4cade055064ull;
constexpr PinnedPicture kPinnedPictures[] = {
    {"checkup-3-cream.png", 0x648009416ca5c570ull},
    {"diaper-4-grid.png", 0x6f0ad0f0f32ae1b6ull},
    {"cleaning-3-clean-room.png", 0xcb04f18c0bfcdb02ull},
    {"play-2-train.png", 0x289b45e47f2768aaull},
    {"eating-3-shaker.png", 0x4f5e9aff880dc04dull},
};
// clang-format on

constexpr std::uint64_t kFnvStart = 14695981039346656037ull;
std::uint64_t fnv1a(std::uint64_t hash, const unsigned char* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

struct GameRun {
    std::vector<std::string> events;  // the trace, one JSON line an event
    std::uint64_t hash = kFnvStart;
    std::vector<std::string> praiseLines;
};

// screenshots: where the autoplay's pictures go; empty: none are taken.
GameRun playTheGame(const std::string& screenshots = "") {
    harness::Harness h;
    harness::connectLifecycle(h);
    h.launch(harness::launchGame);
    const harness::ScriptResult result = harness::autoplayScript(screenshots).run(h);
    EXPECT_TRUE(result.ok) << result.message;
    GameRun run;
    for (const auto& e : h.trace()) {
        // Each run has its own scratch folder; where a capture goes is named by it.
        std::string line = e.dump();
        for (std::size_t at; (at = line.find(h.dataFolder())) != std::string::npos;)
            line.replace(at, h.dataFolder().size(), "DATA");
        run.events.push_back(line);
        const std::string& event = run.events.back();
        run.hash = fnv1a(run.hash, reinterpret_cast<const unsigned char*>(event.data()), event.size());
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

TEST(Determinism, TheAutoplayKeepsItsPinnedFingerprint) {
    engine::test::ScratchFolder pictures("fingerprint");
    const GameRun run = playTheGame(pictures.path());
    char line[160];
    std::snprintf(line, sizeof line, "constexpr std::uint64_t kPinnedTraceHash = 0x%016" PRIx64 "ull;", run.hash);
    std::string pinned = std::string(line) + "\nconstexpr PinnedPicture kPinnedPictures[] = {\n";
    bool same = run.hash == kPinnedTraceHash;
    for (const PinnedPicture& picture : kPinnedPictures) {
        const auto image = engine::loadImage(pictures.path() + "/" + picture.file);
        ASSERT_TRUE(image) << picture.file << " was not taken";
        std::uint64_t hash = kFnvStart;
        const int size[] = {image->width, image->height};
        hash = fnv1a(hash, reinterpret_cast<const unsigned char*>(size), sizeof size);
        hash = fnv1a(hash, image->rgba.data(), image->rgba.size());
        std::snprintf(line, sizeof line, "    {\"%s\", 0x%016" PRIx64 "ull},\n", picture.file, hash);
        pinned += line;
        same = same && hash == picture.pixelHash;
    }
    EXPECT_TRUE(same) << "The autoplay no longer plays or draws as pinned. If that is meant, these are its new values "
                         "(tests/game/activities/determinism_test.cpp):\n"
                      << pinned << "};";
}

}  // namespace

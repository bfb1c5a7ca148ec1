// The game on damaged assets: every layout file stripped to its bare root (so
// every child the code names is missing and comes back as a stand-in), or
// every layout file gone. The game must say so in asset log lines and go on:
// the random player plays each first scene for a while without a crash, and
// the sanitizer pass turns any stand-in the game keeps past its life (a
// pointer into a freed node or timeline) into one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "RandomPlayer.h"
#include "desktop/harness/Harness.h"

namespace {

namespace fs = std::filesystem;

enum class Damage { BareRoots, NoLayouts };

// A copy of the generated assets (links to the files) with every layout damaged.
class DamagedAssets {
public:
    explicit DamagedAssets(Damage damage)
        : folder_(fs::temp_directory_path() /
                  ("damaged-assets-" + std::to_string(::getpid()) + "-" + std::to_string(static_cast<int>(damage)))) {
        fs::remove_all(folder_);
        const fs::path source = fs::canonical(CRADLEKIN_ASSETS);
        for (const auto& entry : fs::recursive_directory_iterator(source)) {
            const fs::path copy = folder_ / fs::relative(entry.path(), source);
            if (entry.is_directory()) {
                fs::create_directories(copy);
            } else if (entry.path().extension() != ".csb") {
                fs::create_directories(copy.parent_path());
                fs::create_symlink(entry.path(), copy);
            } else if (damage == Damage::BareRoots) {
                fs::create_directories(copy.parent_path());
                std::ofstream(copy) << R"({"root": {"name": "bare"}})";
            }
        }
    }
    ~DamagedAssets() { fs::remove_all(folder_); }
    std::string folder() const { return folder_.string(); }

private:
    fs::path folder_;
};

class DamagedAssetsTest : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedAssetsTest, EveryFirstSceneLogsAndGoesOn) {
    const DamagedAssets assets(GetParam());
    for (int first = 0; first <= 6; ++first) {
        SCOPED_TRACE("first scene " + std::to_string(first));
        harness::Options options;
        options.assets = assets.folder();
        harness::Harness h(options);
        random_play::startFor(h, first);
        random_play::RandomPlayer player(first);
        player.playOn(h);
        player.play(20);
        EXPECT_FALSE(h.assetProblems().empty()) << "a damaged layout must be told";
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, DamagedAssetsTest, ::testing::Values(Damage::BareRoots, Damage::NoLayouts),
                         [](const auto& info) {
                             return info.param == Damage::BareRoots ? std::string("BareRoots")
                                                                    : std::string("NoLayouts");
                         });

}  // namespace

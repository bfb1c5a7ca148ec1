// Start-up as the host sees it: the launch's writes and their order, the
// view it sets up, the splash's 2.1 s and fade, the four keys a previous run
// may have left true, and the background stopping the frame loop and holding the sound.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/GameApplication.h"
#include "engine/core/Director.h"
#include "engine/events/KeyCodes.h"
#include "engine/services/Audio.h"
#include "game/screens/ShellRun.h"
#include "support/ScratchFolder.h"

using namespace shell_test;
using engine::Director;
namespace fs = std::filesystem;

namespace {

// Walks the trace in its recorded order and stops at the first event of the named kind. Repeated
// writes of one key stay as separate pairs, so the result is the history of writes and not the
// final state. If the event never comes, every store write of the run is returned.
std::vector<std::pair<std::string, nlohmann::json>> storeWritesBefore(ShellRun& run, const std::string& untilEv) {
    std::vector<std::pair<std::string, nlohmann::json>> out;
    for (const auto& e : run.h().trace()) {
        if (e["ev"] == untilEv) break;
        if (e["ev"] == "store") out.emplace_back(e["key"], e["value"]);
    }
    return out;
}

}  // namespace

TEST(Launch, WritesTheSplashKeysThenClearsTheFourFlagsThenShowsTheSplash) {
    ShellRun run;
    // The whole vectors are compared, so an extra write, a missing one, a second write of a key or
    // two swapped lines fails the test. A key added to the launch needs its line here, at the
    // place where it is written.
    const std::vector<std::pair<std::string, nlohmann::json>> expected = {
        {"rulesMetaResponce", "NULL"},
        {"rulesExitMetaResponce", "NULL"},
        {"exitImagePath", "NULL"},
        {"adImagePath", "NULL"},
        {"newImagePath", "NULL"},
        {"laodingImages", true},
        {"downloadAdImageComplete", false},
        {"downloadExitImageComplete", false},
        {"downloadThumbImageComplete", false},
        {"status", false},
        {"touchState", false},  // the splash closes the gate while it shows
        {"downloadBigBanner", false},
        {"downloadmoreapps", false},
        {"dDone", false},
        {"exitVisible", false},
    };
    EXPECT_EQ(storeWritesBefore(run, "switch"), expected);

    // The assertion must stop the test on an empty list, because front() on an empty vector is
    // undefined.
    auto first = run.h().trace("switch");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front()["name"], "Splash");
    // Time 0.0 means the splash is switched to before the game clock has moved, so it is part of
    // the launch and not of the first frame.
    EXPECT_EQ(first.front()["t"], 0.0);

    auto& director = Director::instance();
    EXPECT_EQ(director.viewName(), "thisGame");
    EXPECT_FALSE(director.showsStats());
    EXPECT_DOUBLE_EQ(director.animationInterval(), 1.0 / 30);
    EXPECT_EQ(director.designSize().width, 960);
    EXPECT_EQ(director.designSize().height, 640);
    EXPECT_EQ(director.files().searchPaths(),
              (std::vector<std::string>{"Armatures", "misc", "scenes", "sounds", "starsPop", "promotion"}));

    const auto format = GameApplication::instance()->surfaceFormat();
    EXPECT_EQ((std::vector<int>{format.red, format.green, format.blue, format.alpha, format.depth, format.stencil,
                                format.multisampling}),
              (std::vector<int>{8, 8, 8, 8, 24, 8, 0}));
}

TEST(Launch, SendsBothPromotionRequestsAfterTheResets) {
    // The addresses go into the options before ShellRun is built, because building it already
    // launches the game. They point at the loopback address, so the requests stay on this machine.
    RunOptions o;
    o.game.promoBannerUrl = "http://127.0.0.1:9/banner";
    o.game.promoMoreAppsUrl = "http://127.0.0.1:9/more";
    ShellRun run(o);
    // Requests and one store write go into a single list, so their relative order can be compared.
    // exitVisible is the last reset in the list of the test above; finding it ahead of both
    // addresses shows that the resets were done. Leaving the loop at the first switch also demands
    // that both requests go out before the splash is shown.
    std::vector<std::string> order;
    for (const auto& e : run.h().trace()) {
        if (e["ev"] == "http") order.push_back(e["url"]);
        if (e["ev"] == "store" && e["key"] == "exitVisible") order.push_back("exitVisible");
        if (e["ev"] == "switch") break;
    }
    EXPECT_EQ(order, (std::vector<std::string>{"exitVisible", "http://127.0.0.1:9/more", "http://127.0.0.1:9/banner"}));
}

TEST(Launch, TheSplashLastsTwoPointOneSecondsThenFadesToTheMenu) {
    ShellRun run;
    run.h().wait(1.0);
    // The fallback is the opposite of the expected value, so a missing key fails as well as a
    // wrong one. The same holds for the other flag checks here that pass a fallback.
    EXPECT_FALSE(run.store().getBool("touchState", true)) << "the gate is closed while the splash shows";
    auto splash = run.timeline("loadingSc");
    EXPECT_EQ(splash.value("anim", ""), "loadingAni");
    EXPECT_TRUE(splash.value("playing", false));

    run.toMainMenu();
    auto toMenu = run.events("switch", {{"name", "MainMenu"}});
    ASSERT_EQ(toMenu.size(), 1u);
    // The switch event marks the start of the fade, not its end: 2.1 s of splash plus 0.5 s of
    // fade makes the menu ready at 2.6 s. The second check allows one frame step more, since
    // readiness is seen on a frame.
    EXPECT_NEAR(toMenu[0]["t"].get<double>(), 2.1, 1e-6);
    EXPECT_NEAR(run.menuReadyTime(), 2.6, kStep + 1e-6) << "a 0.5 s fade";
    EXPECT_TRUE(run.store().getBool("touchState", false)) << "the gate is open when the menu starts";
    // "NULL" is the text the launch stores, not an absent value, so the strings must still be
    // there when the menu is up.
    for (const char* key :
         {"rulesMetaResponce", "rulesExitMetaResponce", "exitImagePath", "adImagePath", "newImagePath"})
        EXPECT_EQ(run.store().getString(key), "NULL") << key;
}

TEST(Launch, ClearsTheFourFlagsAPreviousRunLeftTrueBeforeTheSplashRuns) {
    const engine::test::ScratchFolder scratch("launch");
    const fs::path data = scratch.file("data");  // made by the first run
    {
        // The first run reaches the menu (dDone) with the exit dialog open
        // (exitVisible); the host stored the two promotion flags.
        RunOptions o;
        // Both runs get the same data folder, which is how the second finds what the first stored.
        // The inner block ends the first run before the second one is launched.
        o.data = data.string();
        ShellRun first(o);
        first.toMainMenu();
        first.store().setBool("downloadBigBanner", true);
        first.store().setBool("downloadmoreapps", true);
        first.h().key(engine::kKeyBack);
        // The key needs a frame to take effect before the flags are read.
        first.h().step();
        // These two are preconditions: if the first run had not left the flags true, finding them
        // false later would prove nothing.
        ASSERT_TRUE(first.store().getBool("dDone"));
        ASSERT_TRUE(first.store().getBool("exitVisible"));
    }
    RunOptions o;
    o.data = data.string();
    ShellRun second(o);  // launched, not stepped: the splash has not run a frame yet
    for (const char* key : {"downloadBigBanner", "downloadmoreapps", "dDone", "exitVisible"})
        EXPECT_FALSE(second.store().getBool(key, true)) << key;
    // Counts the writes of the second run alone: dDone is cleared once at launch, and toMainMenu()
    // below then lets the menu set it again.
    EXPECT_EQ(second.count("store", {{"key", "dDone"}, {"value", false}}), 1u);
    second.toMainMenu();
    EXPECT_TRUE(second.store().getBool("dDone")) << "the menu marks itself built again";
}

TEST(Launch, TheBackgroundStopsTheFrameLoopAndHoldsTheSound) {
    ShellRun run;
    run.toMainMenu();
    run.h().wait(1.0);
    const double before = run.h().time();
    // Taken after a second in the menu, so the start of the music and the menu's own store writes
    // lie before the mark and do not count below.
    const std::size_t mark = run.mark();

    run.h().background();
    EXPECT_FALSE(Director::instance().isAnimating());
    EXPECT_TRUE(Director::instance().audio().isPaused()) << "nothing sounds from an app the child has left";
    run.h().wait(3.0);
    EXPECT_DOUBLE_EQ(run.h().time(), before) << "no frame runs in the background";
    run.h().foreground();
    EXPECT_TRUE(Director::instance().isAnimating());
    EXPECT_FALSE(Director::instance().audio().isPaused());
    EXPECT_TRUE(Director::instance().audio().isMusicPlaying());

    // The mark was set before background(), so this covers the way out and the way back. A stop
    // and a new play would leave the music sounding too, but would show up here as events.
    EXPECT_TRUE(run.eventsSince(mark, "music").empty()) << "the music is held, not stopped or started again";
    EXPECT_TRUE(run.eventsSince(mark, "store").empty()) << "nothing is saved";
    run.h().wait(1.0);
    EXPECT_EQ(run.h().runningLayerClass(), "MainMenu");
    EXPECT_EQ(run.count("switch", {{"name", "Splash"}}), 1u) << "the splash is not shown again";
}

// The real `cradlekin` binary, run headless as tools and the play command run it.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "e2e/host_process.h"
#include "engine/backends/desktop/FolderLock.h"
#include "engine/render/Image.h"

namespace fs = std::filesystem;

namespace {

// Runs the host in folder (the current directory of its relative paths).
e2e::HostRun cradlekin(const std::vector<std::string>& args, const std::string& folder = ".") {
    return e2e::runHost(args, folder);
}

class Host : public e2e::HostTest {
protected:
    Host() : HostTest("host") {}
    void write(const std::string& name, const std::string& text) const { std::ofstream(folder / name) << text; }
    std::vector<std::string> headless(const std::vector<std::string>& more) const {
        std::vector<std::string> args = {"--headless", "--demo", "--assets", CRADLEKIN_ASSETS, "--data", path("data")};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
};

TEST_F(Host, AHeadlessScriptedRunWritesItsTraceAndScreenshots) {
    write("s.script",
          "wait 1\n"
          "screenshot " +
              path("shot.png") +
              "\n"
              "key back\n"
              "expect-scene DemoSecondLayer 1\n");
    auto run = cradlekin(headless(
        {"--seconds", "3", "--script", path("s.script"), "--trace", path("t.jsonl"), "--set", "sound=bool:false"}));
    ASSERT_EQ(run.status, 0) << run.output;

    auto shot = engine::loadImage(path("shot.png"));
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width, 960);
    EXPECT_EQ(shot->height, 640);

    std::vector<nlohmann::json> events;
    std::ifstream in(path("t.jsonl"));
    for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line));
    ASSERT_FALSE(events.empty());
    std::vector<std::string> switches;
    for (const auto& e : events) {
        ASSERT_TRUE(e.contains("t") && e.contains("frame") && e.contains("ev")) << e;
        if (e["ev"] == "switch") switches.push_back(e["name"]);
        if (e["ev"] == "log") {
            EXPECT_EQ(e["text"].get<std::string>().rfind("W/asset", 0), std::string::npos) << e;
        }
    }
    EXPECT_EQ(events.front()["ev"], "store");  // the preset, written before launch
    EXPECT_EQ(switches, (std::vector<std::string>{"DemoLayer", "DemoSecondLayer"}));
    // The run lasted its 3 virtual seconds.
    EXPECT_LE(events.back()["t"].get<double>(), 3.0);
    EXPECT_TRUE(fs::exists(path("data/cradlekin-settings.xml")));
}

TEST_F(Host, TheDemoTourScriptRunsWithItsScreenshotsInTheCurrentFolder) {
    const std::string script = std::string(CRADLEKIN_SOURCE_DIR) + "/tests/scripts/demo-tour.script";
    auto run = cradlekin(headless({"--script", script, "--trace", "tour.jsonl"}), folder.string());
    ASSERT_EQ(run.status, 0) << run.output;
    for (const char* shot : {"demo-start.png", "demo-wave.png", "demo-second.png"}) {
        auto image = engine::loadImage(path(shot));
        ASSERT_TRUE(image) << shot;
        EXPECT_EQ(image->width, 960) << shot;
    }
    std::ifstream in(path("tour.jsonl"));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(R"("file":"demo/tap.mp3")"), std::string::npos);
    EXPECT_EQ(text.find("W/asset"), std::string::npos) << text;
}

TEST_F(Host, AFailedExpectationExitsNonZeroWithOneLine) {
    write("fail.script", "wait 0.5\nexpect-scene Nowhere 0.5\nwait 1\n");
    auto run = cradlekin(headless({"--script", path("fail.script")}));
    EXPECT_NE(run.status, 0);
    const std::string expected = "cradlekin: " + path("fail.script") + ":2: expect-scene Nowhere 0.5: ";
    EXPECT_NE(run.output.find(expected), std::string::npos) << run.output;
}

// A data folder is one game's: a game started on a folder another running
// game holds says so in one line and leaves, and the first one's file stays
// as it was.
TEST_F(Host, ASecondGameOnTheDataFolderSaysSoAndLeavesTheFirstOnesFile) {
    fs::create_directories(path("data"));
    const std::string saved =
        "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n<map>\n    <int name=\"mine\" value=\"7\" "
        "/>\n</map>\n";
    write("data/cradlekin-settings.xml", saved);
    engine::FolderLock firstGame(path("data"));
    ASSERT_TRUE(firstGame.held());

    auto run = cradlekin(headless({"--seconds", "2"}));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "cradlekin: the data folder " + path("data") + " is in use by another running game\n");
    std::ifstream in(path("data/cradlekin-settings.xml"));
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), saved);
}

TEST_F(Host, AHostConfigNestedTooDeepIsRefusedInOneLine) {
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "{\"a\":";
    write("deep.json", deep + "1" + std::string(100000, '}'));
    auto run = cradlekin(headless({"--seconds", "1", "--host-config", path("deep.json")}));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output, "cradlekin: host config \"" + path("deep.json") + "\" nests deeper than 32 levels\n");
}

TEST_F(Host, AMalformedScriptIsRefusedBeforeTheRun) {
    write("bad.script", "wait 1\ntap\n");
    auto run = cradlekin(headless({"--script", path("bad.script"), "--trace", path("t.jsonl")}));
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find(path("bad.script") + ":2: "), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(path("t.jsonl")));
}

TEST_F(Host, PeriodicScreenshotsLandInTheirFolder) {
    auto run = cradlekin(headless({"--seconds", "4.5", "--screenshots", path("shots")}));
    ASSERT_EQ(run.status, 0) << run.output;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path("shots"))) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"shot-000060.png", "shot-000120.png"}));
}

TEST_F(Host, WithoutADisplayItSaysSoInOneLineAndRunsHeadless) {
    // Under a real display this would open a window instead.
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "a display is present";
    auto run = cradlekin(
        {"--assets", CRADLEKIN_ASSETS, "--data", path("data"), "--seconds", "2", "--screenshots", path("shots")});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("cradlekin: no display can be opened"), std::string::npos) << run.output;
    EXPECT_TRUE(fs::exists(path("shots/shot-000060.png")));
}

// A newcomer's first run on a machine without a display: the game plays
// itself, and stderr holds the one line saying where the pictures went (the
// debug markers stay in the trace unless --verbose asks for them).
TEST_F(Host, WithNothingToPlayAndNoDisplayTheGamePlaysItselfInOneLine) {
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "a display is present";
    auto run = cradlekin({"--assets", CRADLEKIN_ASSETS, "--data", path("data"), "--trace", path("t.jsonl")});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    EXPECT_NE(run.output.find("the game plays itself headless, its pictures go to " + path("data/screenshots")),
              std::string::npos)
        << run.output;
    EXPECT_TRUE(fs::exists(path("data/screenshots/checkup-popup.png")));
    std::ifstream in(path("t.jsonl"));
    std::string trace((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(trace.find("\"D/cradlekin: "), std::string::npos);

    auto verbose =
        cradlekin({"--headless", "--verbose", "--seconds", "4", "--assets", CRADLEKIN_ASSETS, "--data", path("data")});
    EXPECT_NE(verbose.output.find("D/"), std::string::npos) << verbose.output;
}

// A window on a machine without a sound card: the sound drivers' own
// complaints stay off stderr and one plain line says the game is silent.
TEST_F(Host, AWindowWithoutASoundCardSaysSoInOneLine) {
    struct Env {
        Env() {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);  // a real window, drawn nowhere
            setenv("SDL_AUDIODRIVER", "alsa", 1);
        }
        ~Env() {
            unsetenv("SDL_VIDEODRIVER");
            unsetenv("SDL_AUDIODRIVER");
        }
    } env;
    auto run = cradlekin({"--assets", CRADLEKIN_ASSETS, "--data", path("data"), "--seconds", "1"});
    ASSERT_EQ(run.status, 0) << run.output;
    if (run.output.empty()) GTEST_SKIP() << "this machine has a sound card";
    EXPECT_EQ(run.output, "W/audio: no sound device: the game plays silently\n");
}

TEST_F(Host, UsageAndBadOptions) {
    auto help = cradlekin({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("--promo-moreapps-url"), std::string::npos);
    auto bad = cradlekin({"--frobnicate"});
    EXPECT_NE(bad.status, 0);
    EXPECT_NE(bad.output.find("unknown option"), std::string::npos) << bad.output;
}

}  // namespace

// `--autoplay` plays the game from launch through every activity built so far,
// as a child would, each to its level-complete popup, then the dress-up (the
// last, which has none), and goes home to the menu.
TEST_F(Host, AutoplayPlaysEveryBuiltActivityAndComesHome) {
    auto run = cradlekin({"--headless", "--autoplay", "--assets", CRADLEKIN_ASSETS, "--data", path("data"), "--trace",
                          path("t.jsonl"), "--screenshots", path("shots")});
    ASSERT_EQ(run.status, 0) << run.output;
    std::ifstream in(path("t.jsonl"));
    std::vector<std::string> ready;
    int congratulations = 0, assetProblems = 0, withPopup = 0;
    for (std::string line; std::getline(in, line);) {
        auto e = nlohmann::json::parse(line);
        if (e["ev"] == "ready") {
            ready.push_back(e["name"]);
            // Every activity but the dress-up ends with the popup.
            if (ready.back().rfind("GamePlayScene", 0) == 0 && ready.back() != "GamePlaySceneDressUp") ++withPopup;
        }
        if (e["ev"] == "effect" && e.value("file", "") == "sounds/congratulation.mp3") ++congratulations;
        if (e["ev"] == "log" && e["text"].get<std::string>().find("/asset:") != std::string::npos) ++assetProblems;
    }
    ASSERT_GE(ready.size(), 4u);
    EXPECT_EQ(ready[0], "Splash");
    EXPECT_EQ(ready[1], "MainMenu");
    EXPECT_EQ(ready[2], "GamePlaySceneLevel1");
    // Each finished activity plays it twice: at its ending and in the popup.
    EXPECT_GE(congratulations, 2 * withPopup);
    EXPECT_EQ(assetProblems, 0);
    EXPECT_TRUE(fs::exists(path("shots/checkup-popup.png")));
    // The dress-up, the last one, saves its photo and the child goes home.
    EXPECT_EQ(ready[ready.size() - 2], "GamePlaySceneDressUp");
    EXPECT_EQ(ready.back(), "MainMenu");
    EXPECT_TRUE(fs::exists(path("data/GalleryImageName.png")));
}

// Pointed at a promotion server on loopback, a headless run stores the big
// banner's answer, links and images where the host can read them.
TEST_F(Host, APromotionServerOnLoopbackFillsTheStoreAndTheWritableFolder) {
    httplib::Server server;
    const int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    const std::string answer = "<portrait>" + base + "/i.png</portrait><portrait>" + base +
                               "/i.png</portrait><landscape>" + base + "/i.png</landscape><landscape>" + base +
                               "/i.png</landscape><link>https://a.example/</link><link>https://b.example/</link>";
    server.Get("/banner", [&](const httplib::Request&, httplib::Response& r) { r.set_content(answer, "text/plain"); });
    server.Get("/i.png", [](const httplib::Request&, httplib::Response& r) { r.set_content("PNG", "image/png"); });
    std::thread serving([&] { server.listen_after_bind(); });

    auto run = cradlekin({"--headless", "--assets", CRADLEKIN_ASSETS, "--data", path("data"), "--seconds", "5",
                          "--promo-banner-url", base + "/banner"});
    server.stop();
    serving.join();
    ASSERT_EQ(run.status, 0) << run.output;

    std::ifstream in(path("data/cradlekin-settings.xml"));
    std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(xml.find(R"(<boolean name="downloadBigBanner" value="true" />)"), std::string::npos) << xml;
    EXPECT_NE(xml.find(R"(<string name="BiggBannerlinkget1">https://b.example/</string>)"), std::string::npos);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NE(xml.find("<boolean name=\"downloadComplete1gameName" + std::to_string(i) + "\" value=\"true\" />"),
                  std::string::npos);
        EXPECT_TRUE(fs::exists(path("data/gameName" + std::to_string(i) + ".jpg")));
    }
}

// The harness itself: options, services, the trace file and log lines.
#include "desktop/harness/Harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TinyScene.h"
#include "desktop/harness/CommandLine.h"
#include "desktop/harness/TraceWriter.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/services/Settings.h"
#include "support/ScratchFolder.h"
#include "support/StrictXml.h"

namespace fs = std::filesystem;

namespace {

// Each line is parsed by itself, so a blank line or an event spread over two lines makes the
// parser throw and fails the test. The raw text is handed back on request because nlohmann::json
// sorts an object's keys, which hides the order they were written in. A file that cannot be opened
// gives an empty list, so the caller asserts the count before it indexes.
std::vector<nlohmann::json> readLines(const std::string& path, std::vector<std::string>* raw = nullptr) {
    std::vector<nlohmann::json> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (raw) raw->push_back(line);
        out.push_back(nlohmann::json::parse(line));
    }
    return out;
}

TEST(Harness, TheTraceFileHoldsEveryEventAndLogLineAsJsonLines) {
    const engine::test::ScratchFolder folder("trace");
    const std::string file = folder.file("run.jsonl");
    {
        // The harness lives in an inner scope so that it is destroyed before the file is read; the
        // test then looks at a finished trace.
        harness::Options o;
        o.traceFile = file;
        harness::Harness h(o);
        harness_test::TinyScene tiny;
        h.launchScene(tiny.scene);
        // At 30 steps a second, 0.5 s is 15 steps, which is why the write that follows is expected
        // at t 0.5 and frame 15.
        h.wait(0.5);
        h.settings().setInt("level", 3);
        // Logged while the clock stands at frame 15. The step after it moves the clock on to 16,
        // yet the trace line must keep the 15.
        engine::logAssetProblem("demo/missing.png: no such file");
        h.step();
        ASSERT_EQ(h.assetProblems().size(), 1u);
        EXPECT_EQ(h.assetProblems()[0], "demo/missing.png: no such file");
    }
    std::vector<std::string> raw;
    const auto lines = readLines(file, &raw);
    ASSERT_EQ(lines.size(), 4u);  // switch, ready, store, log
    // A search from position 0 with rfind can match only at the very start, so this pins "t" as
    // the first key written.
    for (const auto& line : raw) EXPECT_EQ(line.rfind("{\"t\":", 0), 0u) << line;
    EXPECT_EQ(lines[0]["ev"], "switch");
    EXPECT_EQ(lines[0]["name"], "ProbeLayer");
    EXPECT_EQ(lines[1]["ev"], "ready");
    // Comparing the whole object also catches an extra or a missing field; the order of keys does
    // not matter here.
    EXPECT_EQ(lines[2],
              nlohmann::json::parse(R"({"t":0.5,"frame":15,"ev":"store","key":"level","type":"int","value":3})"));
    EXPECT_EQ(lines[3]["ev"], "log");
    // The trace puts the level and the tag in front of the text, while assetProblems() gave the
    // bare message.
    EXPECT_EQ(lines[3]["text"], "W/asset: demo/missing.png: no such file");
    EXPECT_EQ(lines[3]["frame"], 15);
}

// Two harnesses follow each other in one process. The first leaves a setting and 30 frames behind,
// and the second must show none of it, although both work with the one Director that instance()
// returns.
TEST(Harness, StartsEveryRunAfresh) {
    std::string data;
    {
        harness::Harness h;
        // The path is copied out because the harness that owns the folder is gone by the time its
        // removal is checked.
        data = h.dataFolder();
        EXPECT_TRUE(fs::is_directory(data));
        h.settings().setBool("seen", true);
        h.wait(1);
        EXPECT_EQ(h.frame(), 30);
    }
    EXPECT_FALSE(fs::exists(data));  // its own temporary folder goes with it
    harness::Harness h;
    EXPECT_EQ(h.frame(), 0);
    EXPECT_FALSE(h.settings().has("seen"));
    EXPECT_TRUE(h.trace().empty());
    const auto& director = engine::Director::instance();
    EXPECT_EQ(director.designSize(), (engine::Size{960, 640}));
    EXPECT_EQ(director.frameSize(), (engine::Size{960, 640}));
    // One step is a thirtieth of a second, the figure behind every frame count in these tests: 1 s
    // is 30 frames and 0.5 s is 15.
    EXPECT_DOUBLE_EQ(director.animationInterval(), 1.0 / 30);
    EXPECT_NE(director.renderer(), nullptr);
}

// No scene is launched here: the constructor alone has to put the presets into the store and into
// the XML file. The second harness starts only after the first is destroyed, so it reads a folder
// nobody else is using.
TEST(Harness, PresetsAndFileSettingsReachTheStoreFileBeforeLaunch) {
    const engine::test::ScratchFolder scratch("presets");
    const fs::path data = scratch.file("data");  // the harness makes it
    harness::Options o;
    o.data = data.string();
    o.fileSettings = true;
    std::string why;
    // The last one carries bytes that are not text, which the file must not hold.
    for (const char* text :
         {"sound=bool:false", "level=int:4", "who=string:Ada & Bo", "from\x01host=string:caf\xC3\xA9\x02\xFF"})
        o.presets.push_back(*harness::parsePreset(text, why));
    {
        harness::Harness h(o);
        EXPECT_EQ(h.settings().getInt("level"), 4);
        EXPECT_EQ(h.settings().getString("who"), "Ada & Bo");
        // The control bytes \x01 and \x02 are dropped, from the key as well as from the value. The
        // stray \xFF is no valid UTF-8 and becomes the replacement character EF BF BD, while the
        // valid pair C3 A9 stays as it was.
        EXPECT_EQ(h.settings().getString("fromhost"), "caf\xC3\xA9\xEF\xBF\xBD");
        std::ifstream in(data / "cradlekin-settings.xml");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A boolean is kept in a value attribute and a string as the element's text, where the
        // ampersand has to be escaped.
        EXPECT_NE(text.find(R"(<boolean name="sound" value="false" />)"), std::string::npos) << text;
        EXPECT_NE(text.find(R"(<string name="who">Ada &amp; Bo</string>)"), std::string::npos) << text;
        EXPECT_TRUE(engine::test::isWellFormedXml(text, why)) << why << "\n" << text;
    }
    // With the presets cleared, the 4 can come only from the file the first harness wrote.
    o.presets.clear();
    {
        harness::Harness again(o);  // the same folder: what was written is read back
        EXPECT_EQ(again.settings().getInt("level"), 4);
    }
    EXPECT_TRUE(fs::exists(data));  // a folder the caller chose stays
}

TEST(Harness, ExpectSceneIsImmediateWhenTheSceneIsAlreadyUp) {
    harness::Harness h;
    harness_test::TinyScene tiny;
    h.launchScene(tiny.scene);
    // The second argument is a limit in seconds. A scene that is already up costs no step at all,
    // so the frame stays 0.
    EXPECT_TRUE(h.expectScene("ProbeLayer", 1));
    EXPECT_EQ(h.frame(), 0);
    // A scene that does not come uses up the whole limit before the answer is false: 0.5 s is 15
    // steps.
    EXPECT_FALSE(h.expectScene("Elsewhere", 0.5));
    EXPECT_EQ(h.frame(), 15);
}

TEST(Harness, TargetsAreDesignPointsOrNamePaths) {
    harness::Harness h;
    EXPECT_THROW(h.targetPoint("target"), harness::TargetError);  // nothing runs yet
    harness_test::TinyScene tiny;
    h.launchScene(tiny.scene);
    // Two numbers are taken as a point as they stand, fractions included, and even outside the 960
    // x 640 design area, as -3 is.
    EXPECT_EQ(h.targetPoint("12.5,-3"), (engine::Vec2{12.5, -3}));
    EXPECT_EQ(h.targetPoint("target"), (engine::Vec2{300, 220}));
    EXPECT_EQ(h.findNode("holder/target"), tiny.target);
    EXPECT_EQ(h.findNode("holder/nobody"), nullptr);
    // Apart from the unknown name, these are points with a part missing, a part too many or parts
    // that are not numbers. Each must throw instead of falling back to some default point.
    for (const char* bad : {"nobody", "1,", ",2", "1,2,3", "x,y"})
        EXPECT_THROW(h.targetPoint(bad), harness::TargetError) << bad;
}

TEST(Presets, ParseTheHostsKeyTypeValueForm) {
    struct Case {
        const char* text;
        std::optional<engine::SettingValue> value;
    };
    // An empty optional marks a text that must be refused. The value is everything after the first
    // colon, so "a=b:c" survives whole. An empty string is a value but an empty int is not,
    // 99999999999 does not fit a 32-bit int, and a missing key or swapped separators are refused
    // too.
    const Case cases[] = {
        {"k=bool:true", true},        {"k=bool:0", false},
        {"k=int:-12", -12},           {"k=string:a=b:c", std::string("a=b:c")},
        {"k=string:", std::string()}, {"k=int:1.5", std::nullopt},
        {"k=int:", std::nullopt},     {"k=int:99999999999", std::nullopt},
        {"k=bool:yes", std::nullopt}, {"k=float:1", std::nullopt},
        {"k:int=1", std::nullopt},    {"=int:1", std::nullopt},
        {"k", std::nullopt},
    };
    for (const auto& c : cases) {
        std::string why;
        auto preset = harness::parsePreset(c.text, why);
        EXPECT_EQ(preset.has_value(), c.value.has_value()) << c.text;
        // EXPECT_EQ lets the test go on after a mismatch, so both sides are checked before either
        // optional is dereferenced.
        if (preset && c.value) {
            EXPECT_EQ(preset->key, "k");
            EXPECT_EQ(preset->value, *c.value) << c.text;
        }
        if (!preset) {
            EXPECT_FALSE(why.empty()) << c.text;
        }
    }
}

// The arguments mix the two spellings, "--name value" and "--name=value". The second parameter is
// the data folder to use when --data is absent, which the empty command line further down shows.
TEST(CommandLine, ReadsTheHostsOptions) {
    auto line = harness::parseCommandLine({"--assets",
                                           "A",
                                           "--data=D",
                                           "--headless",
                                           "--seconds",
                                           "3",
                                           "--script",
                                           "S",
                                           "--trace",
                                           "T",
                                           "--set",
                                           "a=int:1",
                                           "--set",
                                           "b=bool:true",
                                           "--host-config",
                                           "H",
                                           "--promo-banner-url",
                                           "PB",
                                           "--promo-moreapps-url=PM",
                                           "--privacy-url",
                                           "PR",
                                           "--screenshots",
                                           "SH",
                                           "--autoplay",
                                           "--demo",
                                           "--draw-at-window-size"},
                                          "default");
    ASSERT_TRUE(line.options) << line.error;
    const auto& o = *line.options;
    EXPECT_EQ(o.run.assets, "A");
    EXPECT_EQ(o.run.data, "D");
    // No argument above names this setting; the parse has to turn it on by itself.
    EXPECT_TRUE(o.run.fileSettings);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.seconds, 3.0);
    EXPECT_EQ(o.script, "S");
    EXPECT_EQ(o.run.traceFile, "T");
    // --set may be repeated, and the presets keep the order they were given in: the second is
    // b=bool:true.
    ASSERT_EQ(o.run.presets.size(), 2u);
    EXPECT_EQ(o.run.presets[1].value, engine::SettingValue(true));
    EXPECT_EQ(o.run.hostConfig, "H");
    EXPECT_EQ(o.run.game.promoBannerUrl, "PB");
    EXPECT_EQ(o.run.game.promoMoreAppsUrl, "PM");
    EXPECT_EQ(o.run.game.privacyUrl, "PR");
    EXPECT_EQ(o.screenshots, "SH");
    EXPECT_TRUE(o.autoplay);
    EXPECT_TRUE(o.demo);
    EXPECT_TRUE(o.drawAtWindowSize);

    auto defaults = harness::parseCommandLine({}, "default");
    ASSERT_TRUE(defaults.options);
    EXPECT_EQ(defaults.options->run.data, "default");
    EXPECT_FALSE(defaults.options->headless);
    // The run length is optional, so "not given" stays distinct from a length of zero.
    EXPECT_FALSE(defaults.options->seconds);
    EXPECT_FALSE(defaults.options->drawAtWindowSize);
    // Without an option the address is the one from the build's own configuration.
    EXPECT_EQ(defaults.options->run.game.privacyUrl, GameConfig::fromBuild().privacyUrl);
}

// One case for each way to go wrong: an unknown option, a missing value, a value that is no
// number, negative or too large, a malformed preset, a value given to a plain flag, and a stray
// word. Each must give an error text and no options.
TEST(CommandLine, RejectsWhatItDoesNotKnow) {
    const std::vector<std::vector<std::string>> bad = {
        {"--fullscreen"},     {"--seconds"},        {"--seconds", "soon"}, {"--seconds", "-1"},
        {"--seconds", "7e7"}, {"--set", "k=int:x"}, {"--headless=yes"},    {"extra"}};
    for (const auto& args : bad) {
        auto line = harness::parseCommandLine(args, "d");
        EXPECT_FALSE(line.options) << args[0];
        EXPECT_FALSE(line.error.empty());
    }
}

// A build, an installed tree and a copy of either moved elsewhere find their
// assets from the program's folder alone.
TEST(CommandLine, FindsTheAssetsBesideTheProgram) {
    engine::test::ScratchFolder scratch("beside");
    const fs::path root = scratch.path();
    // One small file, scenes/MainScene.csb, is enough to make a folder count as the game's assets.
    // The temporary stream closes at the end of its statement, so the file is complete before the
    // lookup runs.
    auto makeAssets = [&](const fs::path& folder) {
        fs::create_directories(root / folder / "scenes");
        std::ofstream(root / folder / "scenes" / "MainScene.csb") << "{}";
    };
    fs::create_directories(root / "usr/bin");
    EXPECT_FALSE(harness::assetsBesideProgram((root / "usr/bin").string())) << "nothing there yet";
    fs::create_directories(root / "usr/assets");
    EXPECT_FALSE(harness::assetsBesideProgram((root / "usr/bin").string())) << "a folder without the game's files";

    makeAssets("usr/share/cradlekin");
    // The lookup starts at the program's folder and goes up and across. The result is compared as
    // text, so it must come back without any ".." in it.
    EXPECT_EQ(harness::assetsBesideProgram((root / "usr/bin").string()), (root / "usr/share/cradlekin").string());
    // A trailing slash counts as an empty last part in std::filesystem, so a plain parent_path()
    // would stay in usr/bin; the answer must be the same either way.
    EXPECT_EQ(harness::assetsBesideProgram((root / "usr/bin/").string()), (root / "usr/share/cradlekin").string());

    makeAssets("usr/assets");  // a build tree: build/desktop beside build/assets wins
    EXPECT_EQ(harness::assetsBesideProgram((root / "usr/bin").string()), (root / "usr/assets").string());
}

}  // namespace

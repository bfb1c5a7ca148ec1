// The script runner drives a tiny scene the way a finger would.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TinyScene.h"
#include "desktop/harness/Harness.h"
#include "desktop/harness/Script.h"
#include "engine/actions/Shorthands.h"
#include "engine/render/Image.h"
#include "engine/services/Settings.h"

using engine::TouchPhase;
using harness::Harness;
using harness::Script;
using harness_test::TinyScene;
using harness_test::TouchRecord;

namespace {

// Where the target of the tiny scene resolves to in design space. Taps and rubs by name are
// expected here, so this value has to follow the scene if the target is moved.
constexpr engine::Vec2 kTargetCentre{300, 220};

// Every test gets its own harness and scene, launched in SetUp, so its script starts at frame 0.
// The harness is declared before the scene and is therefore built first and destroyed last.
class ScriptRunner : public ::testing::Test {
protected:
    // The options are taken at construction, so a lambda fills them in beforehand. Rendering is
    // on, as one test saves a screenshot and reads it back.
    Harness h{[] {
        harness::Options o;
        o.render = true;
        return o;
    }()};
    TinyScene tiny;

    void SetUp() override { h.launchScene(tiny.scene); }

    // A limit of 0 means no limit. The name given to the parser is what failure messages start
    // with. A malformed text throws from parse, while a command that fails as it runs comes back
    // in the result.
    harness::ScriptResult run(const std::string& text, double limit = 0) {
        return Script::parse(text, "tiny.script").run(h, limit);
    }
    // The store events' (key, t, frame), as the trace shows them.
    std::vector<std::tuple<std::string, double, long>> storeTimes() {
        std::vector<std::tuple<std::string, double, long>> out;
        for (auto& e : h.trace("store")) out.emplace_back(e["key"], e["t"], e["frame"]);
        return out;
    }
};

// Positions get a tiny tolerance for rounding; the phase and the frame must match exactly.
void expectTouch(const TouchRecord& r, TouchPhase phase, engine::Vec2 at, long frame) {
    EXPECT_EQ(r.phase, phase);
    EXPECT_NEAR(r.at.x, at.x, 1e-9);
    EXPECT_NEAR(r.at.y, at.y, 1e-9);
    EXPECT_EQ(r.frame, frame);
}

TEST_F(ScriptRunner, TapOnANamedNodeReachesItsCentre) {
    for (const char* target : {"target", "holder/target"}) {
        tiny.targetTouches.clear();
        // The second pass goes on where the first one stopped, so frames are counted from here and
        // not from 0.
        const long start = h.frame();
        ASSERT_TRUE(run(std::string("tap ") + target).ok) << target;
        ASSERT_EQ(tiny.targetTouches.size(), 2u) << target;
        // A tap takes two steps, one for the touch down and one for the release, and the script
        // ends with the second.
        expectTouch(tiny.targetTouches[0], TouchPhase::Began, kTargetCentre, start + 1);
        expectTouch(tiny.targetTouches[1], TouchPhase::Ended, kTargetCentre, start + 2);
        EXPECT_EQ(h.frame(), start + 2);
    }
}

TEST_F(ScriptRunner, TapOnAPointElsewhereMissesTheNode) {
    ASSERT_TRUE(run("tap 1,1").ok);
    // The target records only touches that reach it, while allTouches also sees the ones that
    // miss.
    EXPECT_TRUE(tiny.targetTouches.empty());
    ASSERT_EQ(tiny.allTouches.size(), 2u);
    expectTouch(tiny.allTouches[0], TouchPhase::Began, {1, 1}, 1);
}

TEST_F(ScriptRunner, ATargetNamingNoNodeFailsWithFileAndLine) {
    for (const char* target : {"nobody", "holder/nobody", "target/holder"}) {
        auto result = run(std::string("wait 0.1\ntap ") + target);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.message.rfind(std::string("tiny.script:2: tap ") + target + ": ", 0), 0u) << result.message;
        EXPECT_EQ(result.message.find('\n'), std::string::npos);
    }
    // The target is looked up before any touch is sent, so three failed taps leave no trace in the
    // scene.
    EXPECT_TRUE(tiny.allTouches.empty());
}

TEST_F(ScriptRunner, WaitsAdvanceWholeStepsAndTheTraceShowsExactTimes) {
    ASSERT_TRUE(run("wait 0.5\nset a int 1\nwait 0.25\nset b int 2\ntap target\nset c bool true\n").ok);
    // 0.25 s is 7.5 steps: rounded to 8.
    const std::vector<std::tuple<std::string, double, long>> expected = {
        {"a", 0.5, 15}, {"b", 0.766667, 23}, {"c", 0.833333, 25}};
    // 15 + 8 = 23 steps give 23 / 30 = 0.766667, and the tap adds two more: 25 / 30 = 0.833333.
    // The times can be compared exactly because the trace holds them rounded to six decimals.
    EXPECT_EQ(storeTimes(), expected);
}

TEST_F(ScriptRunner, GesturesUnfoldOneStepPerEvent) {
    ASSERT_TRUE(run("drag 100,100 300,100 0.2\ndown 10,10\nmove 10,10\nup 10,10\nrub target 5").ok);
    const auto& all = tiny.allTouches;
    // drag: down, 6 moves along the line, up; then down, an unchanged move, up; then the rub.
    ASSERT_EQ(all.size(), 8u + 3u + 7u);
    expectTouch(all[0], TouchPhase::Began, {100, 100}, 1);
    // The 200 points are split evenly over the moves: the third is at x = 100 + 200 * 3 / 6 = 200,
    // in frame 4.
    for (int i = 1; i <= 6; ++i) expectTouch(all[i], TouchPhase::Moved, {100 + 200.0 * i / 6, 100}, 1 + i);
    expectTouch(all[7], TouchPhase::Ended, {300, 100}, 8);
    // A move to the same point is still delivered as an event of its own.
    expectTouch(all[9], TouchPhase::Moved, {10, 10}, 10);
    expectTouch(all[11], TouchPhase::Began, kTargetCentre, 12);
    for (int i = 12; i < 17; ++i) {
        EXPECT_EQ(all[i].phase, TouchPhase::Moved);
        // The rub keeps 6 points away from the centre. Only the distance is checked, so the angles
        // are free to change.
        EXPECT_NEAR(std::hypot(all[i].at.x - kTargetCentre.x, all[i].at.y - kTargetCentre.y), 6, 1e-9);
    }
    expectTouch(all[17], TouchPhase::Ended, kTargetCentre, 18);
    // The rub stayed on the target, which claimed it.
    EXPECT_EQ(tiny.targetTouches.size(), 7u);
}

TEST_F(ScriptRunner, KeysCarryTheGamesCodes) {
    ASSERT_TRUE(run("key back\nkey backspace\nkey 42").ok);
    // The two names become the codes 6 and 7, and a plain number is passed on unchanged. Each key
    // takes one step.
    const std::vector<std::pair<int, long>> expected = {{6, 1}, {7, 2}, {42, 3}};
    EXPECT_EQ(tiny.keys, expected);
}

TEST_F(ScriptRunner, ExpectSceneWaitsForTheSwitchToFinish) {
    // One second in, the probe asks for another scene with the 0.5 s fade.
    tiny.scene->runAction(engine::seq(
        {engine::wait(1),
         engine::call([] { engine::Director::instance().replaceScene(harness_test::sceneOf("OtherLayer"), 0.5); })}));
    ASSERT_TRUE(run("expect-scene OtherLayer 3").ok);
    EXPECT_EQ(h.trace("switch").back()["frame"], 30);
    // It returns in the very step the switch finished, not later.
    EXPECT_EQ(h.trace("ready").back()["name"], "OtherLayer");
    EXPECT_EQ(h.trace("ready").back()["frame"], h.frame());
    // The fade lasts 0.5 s, or 15 steps after frame 30. The loose bound shows that the command
    // waited for it without fixing the exact step.
    EXPECT_GT(h.frame(), 40);
}

TEST_F(ScriptRunner, ExpectSceneThatNeverComesFailsInOneLine) {
    auto result = run("# waits in vain\nexpect-scene Nowhere 1");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message.rfind("tiny.script:2: expect-scene Nowhere 1: ", 0), 0u) << result.message;
    // The message has to name the scene that is up instead, so that the failure explains itself.
    EXPECT_NE(result.message.find("ProbeLayer"), std::string::npos) << result.message;
    // The command gives up only once its whole limit of 1 s, 30 steps, is spent.
    EXPECT_EQ(h.frame(), 30);
}

TEST_F(ScriptRunner, SetWritesTheStoreAsTheHostWould) {
    // A string value runs to the end of the line, spaces and ampersand included, but without the
    // comment and the blanks before it.
    ASSERT_TRUE(run("set who string Ada & Bo  # a comment\nset level int -3\nset sound bool false").ok);
    EXPECT_EQ(h.settings().getString("who"), "Ada & Bo");
    EXPECT_EQ(h.settings().getInt("level"), -3);
    EXPECT_TRUE(h.settings().has("sound"));
    // The fallback passed in is true, so a false answer can come only from the stored value.
    EXPECT_FALSE(h.settings().getBool("sound", true));
}

TEST_F(ScriptRunner, ScreenshotAndDumpWriteTheirFiles) {
    // Nothing here makes the shots folder; the screenshot command has to create it.
    const std::string png = h.dataFolder() + "/shots/frame.png", json = h.dataFolder() + "/tree.json";
    ASSERT_TRUE(run("screenshot " + png + "\ndump " + json).ok);
    auto image = engine::loadImage(png);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 960);
    EXPECT_EQ(image->height, 640);
    std::ifstream in(json);
    auto tree = nlohmann::json::parse(in);
    EXPECT_EQ(tree["type"], "Scene");
    EXPECT_EQ(tree["children"][0]["type"], "ProbeLayer");
    EXPECT_EQ(tree["children"][0]["children"][0]["name"], "holder");
}

TEST_F(ScriptRunner, AFailedScreenshotFailsTheRunAtItsOwnLine) {
    // A folder that cannot exist (its parent is a file) fails at once; the
    // device that is always full opens and fails as the picture is written,
    // beside the run, which still fails at the screenshot's line.
    const std::string file = h.dataFolder() + "/plain-file";
    std::ofstream(file) << "x";
    for (const std::string& path : {file + "/x.png", std::string("/dev/full")}) {
        auto result = run("wait 0.1\nscreenshot " + h.dataFolder() + "/fine.png\nscreenshot " + path + "\nwait 0.1");
        EXPECT_FALSE(result.ok) << path;
        EXPECT_EQ(result.message, "tiny.script:3: screenshot " + path + ": could not save the screenshot " + path);
        // The log gets the same sentence without the script's name and line.
        EXPECT_EQ(h.logLines().back().text, "could not save the screenshot " + path);
        EXPECT_TRUE(engine::loadImage(h.dataFolder() + "/fine.png")) << path;
    }
}

TEST_F(ScriptRunner, BackgroundCallsTheHooksAndStopsTheClock) {
    int hooks = 0;
    // Adding 1 and 10 keeps the two hooks apart: 11 comes out only if each ran exactly once.
    h.setBackgroundHooks([&] { hooks += 1; }, [&] { hooks += 10; });
    ASSERT_TRUE(run("background\nwait 1\nforeground\nwait 1").ok);
    EXPECT_EQ(hooks, 11);
    // The wait in the background adds no frame, so only the second one counts.
    EXPECT_EQ(h.frame(), 30);
}

TEST_F(ScriptRunner, ATimeLimitCutsTheScriptShort) {
    // Reaching the limit is no failure: the run is still ok, but the wait stops after 30 steps and
    // the set behind it does not run.
    ASSERT_TRUE(run("wait 5\nset late int 1", 1.0).ok);
    EXPECT_EQ(h.frame(), 30);
    EXPECT_FALSE(h.settings().has("late"));
}

TEST(ScriptTimeLimit, BoundsGesturesToo) {
    // A step for the touch down and one for the release may run past the
    // limit; the moves in between may not.
    for (const char* gesture : {"rub 300,220 2000000000", "drag 10,10 900,600 1e6"}) {
        SCOPED_TRACE(gesture);
        Harness fresh;
        TinyScene tiny;
        fresh.launchScene(tiny.scene);
        const long start = fresh.frame();
        ASSERT_TRUE(Script::parse(gesture, "g.script").run(fresh, 2.0).ok);
        EXPECT_LE(fresh.frame() - start, 60 + 2);
        EXPECT_GE(fresh.frame() - start, 60);
    }
}

TEST_F(ScriptRunner, TheScriptStopsWhenTheGameEnds) {
    // The game ends itself after half a second, in the middle of the wait. The script then stops
    // without an error, and the code 3 is left for exitCode() to report.
    tiny.scene->runAction(engine::seq({engine::wait(0.5), engine::call([] { engine::Director::instance().end(3); })}));
    ASSERT_TRUE(run("wait 2\nset late int 1").ok);
    EXPECT_TRUE(h.hasEnded());
    EXPECT_EQ(h.exitCode(), 3);
    EXPECT_FALSE(h.settings().has("late"));
}

TEST(ScriptParse, CommentsAndBlankLinesAreSkippedAndLinesKeepTheirNumbers) {
    auto script = Script::parse("# a scenario\n\n  tap target   # the node\nwait 1.5\ndrag a b\n", "s.script");
    ASSERT_EQ(script.commands().size(), 3u);
    EXPECT_EQ(script.commands()[0].line, 3);
    EXPECT_EQ(script.commands()[0].text, "tap target");
    EXPECT_DOUBLE_EQ(script.commands()[1].seconds, 1.5);
    // A drag without a time takes half a second, and expect-scene without a limit waits up to 10
    // s.
    EXPECT_DOUBLE_EQ(script.commands()[2].seconds, 0.5);
    EXPECT_EQ(Script::parse("expect-scene Menu", "s").commands()[0].seconds, 10);
}

TEST(ScriptParse, AMalformedLineNamesFileAndLine) {
    const char* bad[] = {"wait",
                         "wait soon",
                         "wait -1",
                         "jump 1",
                         "tap",
                         "tap 1,x",
                         "tap a b",
                         "drag 1,2",
                         "rub target -1",
                         "rub target",
                         "key up",
                         "set k int many",
                         "set k",
                         "set k real 1",
                         "set k bool yes",
                         "expect-scene",
                         "expect-scene A soon",
                         "background now",
                         "screenshot",
                         "dump a b"};
    for (const char* line : bad) {
        // Caught by hand because the message itself is checked, which EXPECT_THROW would not
        // allow.
        try {
            Script::parse(std::string("wait 1\n") + line + "\n", "bad.script");
            ADD_FAILURE() << "accepted: " << line;
        } catch (const harness::ScriptError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("bad.script:2: ", 0), 0u) << e.what();
        }
    }
}

TEST(ScriptParse, AnyBytesGiveCommandsOrOneLineNamingFileAndLine) {
    using namespace std::string_literals;
    // Blank to the trimming, blank to the word splitter: skipped.
    for (const std::string& blank : {"\f"s, "\v\v"s, " \f\t\v\r"s, "\f# note"s}) {
        SCOPED_TRACE(::testing::PrintToString(blank));
        EXPECT_TRUE(Script::parse("\n" + blank + "\n", "odd.script").commands().empty());
    }
    // Form feed and vertical tab part words just as a space does, so this reads as "wait 1".
    EXPECT_EQ(Script::parse("wait\f1\v\n", "odd.script").commands()[0].seconds, 1);
    // The s suffix keeps the full length, so the text with a zero byte in front is not cut off
    // there as a plain C string would be. In "wait\f1\v2" the fault is one argument too many.
    for (const std::string& bad : {"\x01"s, "\0wait 1"s, "wait\f1\v2"s, "\xFF\xFE"s, "key \x1B[2J"s}) {
        SCOPED_TRACE(::testing::PrintToString(bad));
        try {
            Script::parse("wait 1\n" + bad + "\n", "odd.script");
            ADD_FAILURE() << "accepted";
        } catch (const harness::ScriptError& e) {
            const std::string message = e.what();
            EXPECT_EQ(message.rfind("odd.script:2: ", 0), 0u) << message;
            // A message must stay one printable line, so control bytes from the script may not be
            // repeated in it raw. The unsigned type keeps bytes above 0x7F from comparing as
            // negative.
            for (unsigned char c : message) EXPECT_GE(c, 0x20) << message;
        }
    }
}

TEST(ScriptParse, NumbersTheClockCannotCountAreRefused) {
    // The times are valid numbers but too long, and 3000000000 is beyond a signed 32-bit count,
    // whose largest value is 2147483647. They are refused while parsing, before any step is run.
    for (const char* line : {"wait 7e7", "wait 1e300", "drag a b 2e7", "expect-scene Menu 1e8", "rub a 3000000000"}) {
        SCOPED_TRACE(line);
        EXPECT_THROW(Script::parse(line, "big.script"), harness::ScriptError);
    }
    // A wait of 1e7 s, or 3e8 steps, is still accepted, so the limit for a wait lies between this
    // and the 7e7 refused above.
    EXPECT_DOUBLE_EQ(Script::parse("wait 1e7", "big.script").commands()[0].seconds, 1e7);
}

TEST(ScriptParse, AMissingFileIsAnError) {
    // Loading throws the same type as parsing, so one handler is enough for both.
    EXPECT_THROW(Script::load("/nonexistent/s.script"), harness::ScriptError);
}

}  // namespace

// The main menu as the child and the host see it: the host calls on every
// visit, the intro and idle animations on their timelines, the busy flag and
// the title's guard, the store links and the way into activity 1.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/events/KeyCodes.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Node.h"
#include "game/screens/ShellRun.h"

using namespace shell_test;

namespace {

const char* const kMoreAppsUrl = "http://127.0.0.1:9/more";

RunOptions hostWithEveryMethod() {
    RunOptions o;
    o.hostMethods = everyHostMethod();
    o.game.promoMoreAppsUrl = kMoreAppsUrl;
    return o;
}

// Flattens each host event to one string so that whole sequences can be compared: "showAd" with
// the argument 1 becomes "showAd(1)", and a null argument leaves the bare method name.
std::vector<std::string> hostCalls(const std::vector<nlohmann::json>& events) {
    std::vector<std::string> out;
    for (auto& e : events)
        out.push_back(e["method"].get<std::string>() + (e["arg"].is_null() ? "" : "(" + e["arg"].dump() + ")"));
    return out;
}

// Runs until `seconds` after the menu's ready event.
void until(ShellRun& run, double seconds) {
    // The target is counted from the ready event, not from the previous wait, so a series of calls
    // does not add up the steps spent on taps in between. If the moment has already passed, the
    // wait is 0 and time does not run back.
    const double target = run.menuReadyTime() + seconds;
    run.h().wait(std::max(0.0, target - run.h().time()));
}

}  // namespace

TEST(MainMenu, AsksForAdsOnEveryVisitAndRepeatsTheMoreAppsRequestOnlyOnTheFirst) {
    ShellRun run(hostWithEveryMethod());
    run.toMainMenu();
    const double firstSwitch = run.events("switch", {{"name", "MainMenu"}})[0]["t"];
    std::vector<nlohmann::json> atFirst;
    // Events of one step carry the same time, so exact equality picks the calls made at the switch
    // itself and drops those of the launch before it and of the menu's later life.
    for (auto& e : run.events("host"))
        if (e["t"] == firstSwitch) atFirst.push_back(e);
    // The whole list is compared, so the order and the repeated "isChartboostAdsReady" matter too.
    // A host call added at the switch has to be added here.
    EXPECT_EQ(hostCalls(atFirst),
              (std::vector<std::string>{"getUniqueID", "showAd(1)", "loadAd(2)", "isChartboostAdsReady",
                                        "isChartboostAdsReady", "showAd(4)"}))
        << "the menu's ads, then the exit dialog's offer of a full-screen ad";
    EXPECT_EQ(run.count("http", {{"url", kMoreAppsUrl}}), 2u) << "launch and the first menu";
    EXPECT_TRUE(run.store().getBool("dDone"));

    // Into activity 1 and back home: a second visit.
    run.h().wait(3.0);
    run.h().tap("play");
    ASSERT_TRUE(run.h().expectScene("GamePlaySceneLevel1", 4));
    run.h().wait(1.0);
    // Taken once the activity is running, so that everything since the mark belongs to the way
    // home and the second visit.
    const std::size_t mark = run.mark();
    run.h().tap("home");
    ASSERT_TRUE(run.h().expectScene("MainMenu", 5));
    auto again = run.eventsSince(mark, "host");
    auto calls = hostCalls(again);
    ASSERT_GE(calls.size(), 2u);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "showAd(1)"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "loadAd(2)"), calls.end());
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "getUniqueID"), 0) << "the bridge is made once";
    EXPECT_TRUE(run.eventsSince(mark, "http", {{"url", kMoreAppsUrl}}).empty()) << "not on a second visit";
}

TEST(MainMenu, TheIntroBringsTheButtonsAndTheTitleInOnTheirTimelines) {
    ShellRun run;
    run.toMainMenu();
    for (const char* name : {"title", "play", "moreApps", "rateUs"}) {
        auto tl = run.timeline(name);
        // The fallback values here and in the next check are the failing ones: a timeline that
        // reports no "playing" or "frame" does not pass for one waiting at frame 0.
        EXPECT_FALSE(tl.value("playing", true)) << name << " waits at frame 0";
        EXPECT_EQ(tl.value("frame", -1), 0) << name;
    }
    EXPECT_FALSE(run.node("moreApps")["visible"]);
    EXPECT_FALSE(run.node("rateUs")["visible"]);
    EXPECT_EQ(run.timeline("MainScene").value("anim", ""), "blink");
    EXPECT_TRUE(run.node("privacybtn")["visible"]) << "the menu's own timeline shows the privacy button";
    EXPECT_GT(run.node("privacybtn")["sx"].get<double>(), 0.9);

    // Things happen on whole steps, so a moment of 0.5 s may show up one step late; the extra step
    // makes sure it has been traced before it is looked up.
    until(run, 0.5 + kStep);
    auto welcome = run.events("effect", {{"op", "play"}, {"file", "sounds/welcome.mp3"}});
    ASSERT_EQ(welcome.size(), 1u);
    EXPECT_NEAR(welcome[0]["t"].get<double>() - run.menuReadyTime(), 0.5, kStep + 1e-6);

    until(run, 0.9 + kStep);
    EXPECT_EQ(run.timeline("moreApps").value("anim", ""), "moreAppsIn");
    EXPECT_EQ(run.timeline("title").value("anim", ""), "tittleIn");
    EXPECT_EQ(run.timeline("play").value("anim", ""), "playIn");
    EXPECT_EQ(run.timeline("rateUs").value("anim", ""), "moreAppsIn");
    until(run, 1.6);
    for (const char* name : {"moreApps", "rateUs"}) {
        EXPECT_TRUE(run.node(name)["visible"]) << name;
        EXPECT_GT(run.node(name)["sx"].get<double>(), 0.9) << name << " popped in";
    }

    until(run, 2.9 + kStep);
    // Only the first entry names std::pair: it fixes the element type and the bare braces after it
    // convert to that. "rateUs" has no idle animation of its own name here, it loops the
    // "moreApps" one.
    for (auto [name, anim] :
         {std::pair{"play", "play"}, {"rateUs", "moreApps"}, {"moreApps", "moreApps"}, {"title", "blink"}}) {
        auto tl = run.timeline(name);
        EXPECT_EQ(tl.value("anim", ""), anim) << name;
        EXPECT_TRUE(tl.value("loop", false)) << name;
    }
}

TEST(MainMenu, TheFamilyAndTheBirdsMoveOnTheirIdleLoops) {
    ShellRun run;
    run.toMainMenu();
    for (const char* bird : {"bird0", "bird1"}) {
        EXPECT_EQ(run.timeline(bird).value("anim", ""), "fly");
        EXPECT_TRUE(run.timeline(bird).value("loop", false));
    }
    struct Beat {
        double at;
        const char* family;  // characters 2, 3 and 4
        const char* mother;  // character 1's first timeline
    };
    // The beats repeat after 9 s: 10.1 expects what 1.1 did, and 13.1 what 4.1 did. The one at 5.6
    // falls where the mother has already gone on to "ani1" while the others are still on "ani2",
    // so the two sequences are checked apart.
    for (const Beat& beat : {Beat{1.1, "Breathing", "ani2"}, Beat{4.1, "ani2", "ani2"}, Beat{5.6, "ani2", "ani1"},
                             Beat{6.6, "ani1", "ani1"}, Beat{10.1, "Breathing", "ani2"}, Beat{13.1, "ani2", "ani2"}}) {
        until(run, beat.at);
        for (const char* member : {"Char2", "Char3", "Char4"})
            EXPECT_EQ(run.timeline(member).value("anim", ""), beat.family) << member << " at " << beat.at;
        EXPECT_EQ(run.timeline("Char1").value("anim", ""), beat.mother) << "at " << beat.at;
    }
    // Between its gestures the mother keeps breathing on her second timeline.
    auto* mother = run.h().findNode("Char1");
    ASSERT_NE(mother, nullptr);
    int breathing = 0;
    // The mother runs more than one timeline, and the lookup by name above reports just her
    // gestures. Her own actions are searched instead, and the cast skips whatever is not a
    // timeline; a count of 2 would mean that breathing was started twice.
    for (auto& action : mother->actions())
        if (auto* tl = dynamic_cast<engine::Timeline*>(action.get()))
            if (tl->currentAnimation() == "Breathing" && tl->isPlaying() && tl->isLooping()) ++breathing;
    EXPECT_EQ(breathing, 1);
}

TEST(MainMenu, TheTitleAnswersOnlyFromTheEndOfTheIntroAndOnceEveryTwoSeconds) {
    ShellRun run;
    run.toMainMenu();
    // The title's sound is traced without a folder, which keeps it apart from the
    // "sounds/welcome.mp3" that the intro plays at 0.5 s. That one has already sounded when the
    // first count must be 0.
    auto titleWelcomes = [&] { return run.count("effect", {{"op", "play"}, {"file", "welcome.mp3"}}); };
    until(run, 1.5);
    run.h().tap("title");
    EXPECT_EQ(titleWelcomes(), 0u) << "not during the intro";

    until(run, 3.0);
    run.h().tap("title");
    run.h().tap("title");
    EXPECT_EQ(titleWelcomes(), 1u);
    EXPECT_EQ(run.timeline("title").value("anim", ""), "touchani");
    // The tap after this wait comes a little over 1 s after the one that was answered, and the
    // last tap a little over 2 s after it. Since the last one is answered, an ignored tap does not
    // start the 2 s anew.
    run.h().wait(1.0);
    run.h().tap("title");
    EXPECT_EQ(titleWelcomes(), 1u) << "still guarded";
    run.h().wait(1.0);
    run.h().tap("title");
    EXPECT_EQ(titleWelcomes(), 2u) << "2 s later it answers again";
}

TEST(MainMenu, RateUsOpensTheStorePageOfTheGame) {
    ShellRun run;
    run.toMainMenu();
    until(run, 3.0);
    run.h().tap("rateUs");
    auto urls = run.events("url");
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0]["url"], "market://details?id=com.Tollberry.Cradlekin");
    EXPECT_EQ(run.count("effect", {{"op", "play"}, {"file", "sounds/selection.mp3"}}), 1u);
}

TEST(MainMenu, MoreAppsOpensTheSisterAppsWebPage) {
    ShellRun run;
    run.toMainMenu();
    until(run, 3.0);
    run.h().tap("moreApps");
    auto urls = run.events("url");
    ASSERT_EQ(urls.size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the address begins with the scheme; elsewhere in the text it would not count.
    EXPECT_EQ(urls[0]["url"].get<std::string>().rfind("https://", 0), 0u) << urls[0]["url"];
    EXPECT_EQ(run.count("effect", {{"op", "play"}, {"file", "sounds/updated/selection.mp3"}}), 1u);
}

TEST(MainMenu, PlayLeavesForActivityOneAfterItsAnimationAndIgnoresEverythingMeanwhile) {
    ShellRun run;
    run.toMainMenu();
    until(run, 3.0);
    run.h().tap("play");
    const double tappedAt = run.h().time();
    EXPECT_EQ(run.timeline("play").value("anim", ""), "outGoing");
    EXPECT_TRUE(run.node("heartEx")["particle"]["active"]);
    EXPECT_FALSE(run.store().getBool("firstLoad", true));

    // From here until the switch the menu is still on screen, playing "outGoing", so its buttons,
    // its title and the back key are all tried while they could still be hit.
    const std::size_t mark = run.mark();
    run.h().tap("rateUs");
    run.h().tap("title");
    run.h().key(engine::kKeyBack);
    EXPECT_TRUE(run.eventsSince(mark, "url").empty());
    EXPECT_TRUE(run.eventsSince(mark, "store", {{"key", "exitVisible"}}).empty()) << "no listener is left";

    ASSERT_TRUE(run.h().expectScene("GamePlaySceneLevel1", 4));
    auto toActivity = run.events("switch", {{"name", "GamePlaySceneLevel1"}});
    ASSERT_EQ(toActivity.size(), 1u);
    // The tap's release takes a step of its own before tappedAt is read, so the measured gap can
    // come out shorter than 1.5 s; two steps of tolerance cover that and the rounding to whole
    // steps.
    EXPECT_NEAR(toActivity[0]["t"].get<double>() - tappedAt, 1.5, 2 * kStep);
    // The switch is traced when the fade begins, while expectScene returns only after it, which is
    // why the same departure gives 1.5 s above and 2.0 s here.
    EXPECT_NEAR(run.h().time() - tappedAt, 2.0, 2 * kStep) << "1.5 s of outGoing, then the 0.5 s fade";
}

TEST(MainMenu, TouchesLeaveATrailOfSparkles) {
    ShellRun run;
    run.toMainMenu();
    // The touch is split into down, move and up because the trail is active only while the finger
    // is on the screen; after a whole tap there would be nothing left to see.
    run.h().down(engine::Vec2{300, 300});
    EXPECT_TRUE(run.node("touchTrail")["particle"]["active"]);
    run.h().move(engine::Vec2{340, 320});
    EXPECT_NEAR(run.node("touchTrail")["x"].get<double>(), 340, 1e-6);
    run.h().up(engine::Vec2{340, 320});
    EXPECT_FALSE(run.node("touchTrail")["particle"]["active"]);
}

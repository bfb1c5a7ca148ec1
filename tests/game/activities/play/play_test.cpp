// The playground played as a child plays it: the five stations in order to
// the popup, each station's opening, ride and choice on time, play again at
// the swing, the train and the trampoline, the done button's disarming, the
// ad offer before the popup, and the home and next buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "activities/ActivitySequence.h"
#include "activities/play/GamePlayScenePlay.h"
#include "engine/core/Director.h"
#include "engine/layout/Timeline.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Audio.h"
#include "game/activities/ActivityPlay.h"
#include "game/activities/FrameProbe.h"

using namespace activity_test;
using engine::Vec2;
using Play = GamePlayScenePlay;

namespace {
constexpr double kFrame = 1.0 / 30;
constexpr double kSlack = kFrame + 1e-6;

// Every play-again button, so the play loops always choose done.
std::set<int> everyAgain() {
    std::set<int> again;
    for (int n = 1; n <= Play::kStations; ++n) again.insert(Play::againStep(n));
    return again;
}

// A fresh playground whose play loops never take play again.
struct Playground {
    explicit Playground(harness::Options options = {}) : p(4, std::move(options)) { p.avoid(everyAgain()); }

    Play* scene() { return p.scene<Play>(); }
    bool flashIsOn() { return dynamic_cast<engine::ParticleSystem*>(p.node("flashPart"))->isActive(); }
    int selections() {
        int n = 0;
        for (auto& e : p.h().trace("effect")) n += e["op"] == "play" && e["file"] == "sounds/selection.mp3";
        return n;
    }
    // Waits for the step and takes it; the time of the take.
    double take(int step) {
        EXPECT_TRUE(p.waitArmed(step)) << "step " << step << " never armed";
        const double t = p.h().time();
        p.take(step);
        return t;
    }
    // Seconds from now until the step is armed.
    double secondsUntilArmed(int step) {
        const double from = p.h().time();
        EXPECT_TRUE(p.waitArmed(step, 0, 30)) << "step " << step << " never armed";
        return p.h().time() - from;
    }
    // Plays the stations before n and waits for station n's button.
    void openUpTo(int n) {
        p.playUntil(Play::buttonStep(n));
        ASSERT_TRUE(p.waitArmed(Play::buttonStep(n)));
    }
    // Opens station n and waits until its first ride is ready.
    void openStation(int n) {
        openUpTo(n);
        take(Play::buttonStep(n));
        ASSERT_TRUE(p.waitArmed(Play::rideStep(n)));
    }
    // Rides every ride of the open station n, up to the choice.
    void rideStation(int n) {
        for (std::size_t i = 0; i < Play::stations()[n - 1].rides.size(); ++i) take(Play::rideStep(n, int(i)));
        ASSERT_TRUE(p.waitArmed(Play::doneStep(n)));
    }
    double handX() { return scene()->handPointer()->position().x; }
    double handY() { return scene()->handPointer()->position().y; }

    ActivityPlay p;
};

std::string hostFile(const std::string& name, const std::string& json) {
    const std::string path = (std::filesystem::path(testing::TempDir()) / name).string();
    std::ofstream(path) << json;
    return path;
}
}  // namespace

TEST(Playground, FiveStationsInOrderToThePopupForActivity4) {
    Playground g;
    const double ready = g.p.h().trace("ready").back()["t"];
    g.p.playThrough();
    g.p.h().wait(2);

    // The opening: the board comes in 2 s after the start with the start
    // voice, and the first button pulses 2 s later, "blink" looping from then on.
    EXPECT_TRUE(g.p.happened("anim gridIn", ready + 2));
    EXPECT_TRUE(g.p.happened("once sounds/tool/startPlay.mp3", ready + 2));
    EXPECT_TRUE(g.p.happened("anim blink", ready + 4));
    auto* main = g.scene()->timeline("main");
    EXPECT_EQ(main->currentAnimation(), "blink");
    EXPECT_TRUE(main->isPlaying() && main->isLooping());

    // Button, ride(s), done, station after station; the trampoline rides twice.
    std::vector<int> expected;
    for (int n = 1; n <= Play::kStations; ++n) {
        expected.push_back(Play::buttonStep(n));
        for (std::size_t i = 0; i < Play::stations()[n - 1].rides.size(); ++i)
            expected.push_back(Play::rideStep(n, int(i)));
        expected.push_back(Play::doneStep(n));
    }
    // (Done disarms play again too, which the recorder counts as a take of it.)
    std::vector<int> taken;
    for (const Take& t : g.p.takes())
        if (!everyAgain().count(t.step)) taken.push_back(t.step);
    EXPECT_EQ(taken, expected);

    // Every station played its ride on its own timeline.
    for (const char* ride : {"station1 move", "station2 train", "station3 jump1", "station3 jump2", "station4 carMove",
                             "station5 slide"}) {
        bool seen = false;
        for (const PlayEvent& e : g.p.events()) seen |= e.what == ride;
        EXPECT_TRUE(seen) << ride;
    }

    // The popup 1.8 s after done on the slide, over the slide still shown.
    const double done = g.p.takes().back().t;
    EXPECT_TRUE(g.p.happened("popup", done + 1.8));
    EXPECT_TRUE(g.p.happened("once sounds/congratulation.mp3", done + 1.8));
    EXPECT_TRUE(g.p.hasPopup());
    EXPECT_TRUE(g.p.node("working5")->isVisible());
    EXPECT_FALSE(g.p.node("grid")->isVisible());
    for (int n = 1; n <= 4; ++n) EXPECT_FALSE(g.p.node(Play::stationNode(n))->isVisible()) << n;
    EXPECT_DOUBLE_EQ(FrameProbe(g.scene()).homeButton()->scaleX(), 0.0);
    EXPECT_DOUBLE_EQ(FrameProbe(g.scene()).nextButton()->scaleX(), 0.0);
    EXPECT_TRUE(engine::Director::instance().audio().loopingEffects().empty());
    EXPECT_TRUE(g.p.h().assetProblems().empty()) << g.p.h().assetProblems().front();
}

// For every station: 2.3 s from the button to the object, the ride's
// animation and looping sound 0.3 s after the tap, a second tap during the
// ride ignored, the looping sound stopped by the expression cue at the end of
// the ride time and the choice (or the second jump) 1 s after it.
TEST(Playground, EachStationOpensRidesAndOffersTheChoiceOnTime) {
    for (int n = 1; n <= Play::kStations; ++n) {
        SCOPED_TRACE("station " + std::to_string(n));
        const Play::Station& station = Play::stations()[n - 1];
        Playground g;
        g.openUpTo(n);
        g.take(Play::buttonStep(n));
        g.p.h().wait(0.3);
        EXPECT_TRUE(g.flashIsOn());
        EXPECT_FALSE(g.p.node("grid")->isVisible());
        EXPECT_TRUE(g.p.node(Play::stationNode(n))->isVisible());
        EXPECT_NEAR(g.secondsUntilArmed(Play::rideStep(n)), 2.0, kSlack) << "2.3 s after the tap";
        EXPECT_TRUE(g.scene()->handPointer()->isVisible());

        for (std::size_t i = 0; i < station.rides.size(); ++i) {
            const Play::Ride& ride = station.rides[i];
            SCOPED_TRACE(ride.target);
            const int step = Play::rideStep(n, int(i));
            EXPECT_NEAR(g.handX(), ride.hand.x, 1e-6);
            EXPECT_NEAR(g.handY(), ride.hand.y, 6) << "the hand nudges down by up to 5";
            const double t = g.take(step);
            EXPECT_FALSE(g.scene()->handPointer()->isVisible());

            g.p.h().wait(1);
            EXPECT_TRUE(g.p.happened(Play::stationTimeline(n) + " " + ride.animation, t + 0.3));
            EXPECT_TRUE(g.p.happened("loop " + ride.sound, t + 0.3));
            auto* timeline = g.scene()->timeline(Play::stationTimeline(n));
            const int frame = timeline->currentFrame();
            const int before = g.selections();
            g.p.h().tap(Play::stationNode(n) + "/" + ride.target);
            EXPECT_EQ(g.selections(), before) << "a tap during the ride is not taken";
            EXPECT_GT(timeline->currentFrame(), frame) << "the ride goes on from where it was";

            g.secondsUntilArmed(i + 1 < station.rides.size() ? Play::rideStep(n, int(i) + 1) : Play::doneStep(n));
            const double cue = t + 0.3 + ride.seconds;
            EXPECT_NEAR(g.p.h().time(), cue + 1, kSlack);
            EXPECT_TRUE(g.p.happened("praise", cue));
            bool stopped = false;
            for (auto& e : g.p.h().trace("effect"))
                stopped |= e["op"] == "stopAll" && std::abs(e["t"].get<double>() - cue) <= kSlack;
            EXPECT_TRUE(stopped) << "the looping sound stops at the expression cue";
            EXPECT_TRUE(engine::Director::instance().audio().loopingEffects().empty());
        }
        EXPECT_TRUE(g.scene()->isArmed(Play::againStep(n)));
        EXPECT_TRUE(g.p.node("playAgain")->isVisible());
        EXPECT_TRUE(g.p.node("doneBtn")->isVisible());
    }
}

// Play again rewinds the station and flashes (not at the swing, which is only
// re-armed), points at the first object and disarms done until the ride has
// ended again; at the trampoline it starts again from the first jump.
TEST(Playground, PlayAgainReturnsToTheFirstRideAndDisarmsDoneUntilItEnds) {
    struct Case {
        int station;
        bool rewinds;
    };
    for (const Case c : {Case{1, false}, Case{2, true}, Case{3, true}}) {
        SCOPED_TRACE("station " + std::to_string(c.station));
        const Play::Station& station = Play::stations()[c.station - 1];
        const Play::Ride& first = station.rides.front();
        Playground g;
        g.openStation(c.station);
        g.rideStation(c.station);
        g.p.h().wait(1);
        ASSERT_FALSE(g.flashIsOn());
        auto* timeline = g.scene()->timeline(Play::stationTimeline(c.station));
        const int endFrame = timeline->currentFrame();

        g.p.h().tap("playAgain");
        EXPECT_EQ(g.flashIsOn(), c.rewinds);
        EXPECT_FALSE(timeline->isPlaying());
        EXPECT_EQ(timeline->currentFrame(), c.rewinds ? 0 : endFrame);
        EXPECT_TRUE(g.scene()->handPointer()->isVisible());
        EXPECT_NEAR(g.handX(), first.hand.x, 1e-6);
        EXPECT_TRUE(g.scene()->isArmed(Play::rideStep(c.station)));
        if (station.rides.size() > 1) {
            EXPECT_FALSE(g.scene()->isArmed(Play::rideStep(c.station, 1)));
        }
        EXPECT_FALSE(g.scene()->isArmed(Play::againStep(c.station)));
        EXPECT_FALSE(g.scene()->isArmed(Play::doneStep(c.station)));
        EXPECT_TRUE(g.p.node("playAgain")->isVisible()) << "both choices stay shown";
        EXPECT_TRUE(g.p.node("doneBtn")->isVisible());

        // Done where it was does nothing now.
        int before = g.selections();
        g.p.h().tap("doneBtn");
        EXPECT_EQ(g.selections(), before);
        g.p.h().wait(2);
        EXPECT_TRUE(g.p.node(Play::stationNode(c.station))->isVisible());

        // The next tap plays the first ride from its start.
        const double t = g.take(Play::rideStep(c.station));
        g.p.h().wait(0.4);
        EXPECT_EQ(timeline->currentAnimation(), first.animation);
        EXPECT_LT(timeline->currentFrame(), 10);
        EXPECT_TRUE(g.p.happened(Play::stationTimeline(c.station) + " " + first.animation, t + 0.3));
        before = g.selections();
        g.p.h().tap("doneBtn");
        EXPECT_EQ(g.selections(), before) << "still riding";

        for (std::size_t i = 1; i < station.rides.size(); ++i) g.take(Play::rideStep(c.station, int(i)));
        g.take(Play::doneStep(c.station));
        g.p.h().wait(2);
        EXPECT_FALSE(g.p.node(Play::stationNode(c.station))->isVisible());
        EXPECT_TRUE(g.scene()->isArmed(Play::buttonStep(c.station + 1)));
    }
}

// The slide's done ends the activity 1.8 s later; the ad bridge is asked
// first and an ad is shown only when the host reports one ready.
TEST(Playground, TheEndingShowsAnAdOnlyWhenTheHostHasOneReady) {
    struct Case {
        const char* name;
        const char* methods;
        bool shown;
    };
    const Case cases[] = {
        {"ready", R"({"isChartboostAdsReady": true, "showAd": null, "loadAd": null})", true},
        {"not ready", R"({"isChartboostAdsReady": false, "showAd": null, "loadAd": null})", false},
        {"no methods", "{}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness::Options o;
        o.hostConfig = hostFile("play-host.json", c.methods);
        Playground g(o);
        g.openStation(5);
        g.rideStation(5);
        const std::size_t mark = g.p.h().trace("host").size();
        const double done = g.take(Play::doneStep(5));
        g.p.h().wait(2);

        ASSERT_TRUE(g.p.hasPopup());
        EXPECT_TRUE(g.p.happened("popup", done + 1.8));
        auto host = g.p.h().trace("host");
        int asked = 0, shown = 0;
        for (std::size_t i = mark; i < host.size(); ++i) {
            asked += host[i]["method"] == "isChartboostAdsReady";
            if (host[i]["method"] == "showAd") {
                ++shown;
                EXPECT_EQ(host[i]["arg"], 4);
                EXPECT_NEAR(host[i]["t"].get<double>(), done + 1.8, kSlack);
            }
        }
        EXPECT_GE(asked, 1);
        EXPECT_EQ(shown, c.shown ? 1 : 0);
    }
    std::filesystem::remove(std::filesystem::path(testing::TempDir()) / "play-host.json");
}

// Home asks for an interstitial at once and leaves for the menu 0.5 s later.
TEST(Playground, HomeAsksForAnInterstitialAndLeavesHalfASecondLater) {
    Playground g;
    g.openStation(2);
    const std::size_t mark = g.p.h().trace("host").size();
    const double t = g.p.h().time();
    g.p.h().tap("home");
    auto host = g.p.h().trace("host");
    bool asked = false;
    for (std::size_t i = mark; i < host.size(); ++i)
        asked |= host[i]["method"] == "loadAd" && host[i]["arg"] == 2 && host[i]["t"].get<double>() <= t + kSlack;
    EXPECT_TRUE(asked) << "loadInterAd before the home action";
    EXPECT_TRUE(g.p.h().expectScene("MainMenu", 2));
    auto switches = g.p.h().trace("switch");
    EXPECT_EQ(switches.back()["name"], "MainMenu");
    EXPECT_NEAR(switches.back()["t"].get<double>(), t + 0.5, kSlack);
    EXPECT_EQ(g.p.h().settings().getInt("HandPointerPosition", 0), 1);
}

// Home tapped just before the ending: the scene leaves during the ending's
// wait, and the ending (the popup, the host's ad) does not follow it into the
// fade: from the switch to the menu's start the host hears nothing more.
TEST(Playground, HomeJustBeforeTheEndingLeavesWithoutItsAd) {
    harness::Options o;
    o.hostConfig = hostFile("play-host-home.json", R"({"isChartboostAdsReady": true, "showAd": null, "loadAd": null})");
    Playground g(o);
    g.openStation(5);
    g.rideStation(5);
    const double done = g.take(Play::doneStep(5));
    g.p.h().wait(done + 1.1 - g.p.h().time());  // the home action comes 0.5 s later, the ending 0.2 s after that
    g.p.h().tap("home");
    ASSERT_TRUE(g.p.h().expectScene("MainMenu", 2));
    const auto trace = g.p.h().trace();
    std::size_t at = trace.size();
    while (at > 0 && trace[at - 1]["ev"] != "switch") --at;
    const int switchFrame = trace[at - 1]["frame"];
    std::string heard;
    for (std::size_t i = at; i < trace.size(); ++i)
        if (trace[i]["ev"] == "host" && trace[i]["frame"] > switchFrame)
            heard += trace[i]["method"].get<std::string>() + " ";
    EXPECT_EQ(heard, "");
    std::filesystem::remove(std::filesystem::path(testing::TempDir()) / "play-host-home.json");
}

// Next leaves for the feeding at any moment; while the build has none, the
// tap changes nothing but one log line.
TEST(Playground, NextLeavesForTheFeedingAtAnyMoment) {
    struct Moment {
        const char* name;
        std::function<void(Playground&)> reach;
    };
    const Moment moments[] = {
        {"during the opening", [](Playground& g) { g.p.h().wait(1.5); }},
        {"during the train's ride",
         [](Playground& g) {
             g.openStation(2);
             g.take(Play::rideStep(2));
             g.p.h().wait(2);
         }},
        {"at the car's choice",
         [](Playground& g) {
             g.openStation(4);
             g.rideStation(4);
         }},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.name);
        Playground g;
        m.reach(g);
        std::set<std::pair<int, int>> armedBefore;
        for (int step = 10; step <= 58; ++step)
            if (g.scene()->isArmed(step)) armedBefore.insert({step, 0});
        const std::size_t lines = g.p.h().logLines().size();
        g.p.h().tap("next");
        g.p.h().wait(0.6);
        if (hasActivityScene(5)) {
            EXPECT_EQ(g.p.h().runningLayerClass(), "GamePlaySceneEating");
            continue;
        }
        EXPECT_EQ(g.p.h().runningLayerClass(), "GamePlayScenePlay");
        int said = 0;
        const auto& log = g.p.h().logLines();
        for (std::size_t i = lines; i < log.size(); ++i) said += log[i].text.find("no activity 5") != std::string::npos;
        EXPECT_EQ(said, 1);
        for (const auto& [step, item] : armedBefore) EXPECT_TRUE(g.scene()->isArmed(step)) << "step " << step;
    }
}

// The idle animation: one endless round per station, all started together
// 1 s after the start, the twins of the hidden stations too.
TEST(Playground, EveryTwinPlaysItsIdleRoundsHiddenStationsToo) {
    Playground g;
    const double ready = g.p.h().trace("ready").back()["t"];
    g.p.h().wait(13);
    for (int n = 1; n <= Play::kStations; ++n) {
        for (const Play::Twin& twin : Play::stations()[n - 1].twins) {
            const std::string name = Play::stationNode(n) + "/" + twin.node;
            SCOPED_TRACE(name);
            for (double round : {0.0, 8.5}) {
                EXPECT_TRUE(g.p.happened(name + " ani1", ready + 1.5 + round));
                EXPECT_TRUE(g.p.happened(name + " Breathing", ready + 4 + round));
            }
            EXPECT_TRUE(g.p.happened(name + " " + twin.lastIdle, ready + 7.5));
        }
    }
    EXPECT_TRUE(g.p.happened("working2/baby1 ani2", ready + 7.5)) << "the boy nods, the girl eats";
    EXPECT_TRUE(g.p.happened("working2/baby2 eat", ready + 7.5));
    EXPECT_FALSE(g.p.node("working2")->isVisible());
}

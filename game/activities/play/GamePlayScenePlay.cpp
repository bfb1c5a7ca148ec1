#include "activities/play/GamePlayScenePlay.h"

#include "engine/layout/Timeline.h"
#include "engine/particles/ParticleSystem.h"
#include "promotion/Root.h"

using engine::Scene;
using engine::Vec2;
using namespace cue;

namespace {
FrameConfig playFrame() {
    FrameConfig c;
    c.number = 4;
    c.chromeAtSetUp = true;
    c.handNudge = FrameConfig::HandNudge::Ease;
    c.interstitial = FrameConfig::Interstitial::OnHomeTap;
    c.homeHandPointerPosition = 1;
    c.homeWithInterScene = true;
    c.trailAgainAfterRows = true;
    return c;
}

const char* const kToy = "sounds/tool/toy1.mp3";
const char* const kFlash = "flashPart";
const char* const kAgain = "playAgain";
const char* const kDone = "doneBtn";

std::string numbered(const std::string& prefix, int n) {
    return prefix + std::to_string(n);
}
}  // namespace

// The five stations in the order the child plays them. Each ride: the tap
// target, where the hand points at it, the station animation, the looping
// sound and the ride time up to the expression cue. The swing has one twin,
// the girl, who eats last in each idle round; the other stations have both,
// the boy nodding last and the girl eating.
const std::vector<GamePlayScenePlay::Station>& GamePlayScenePlay::stations() {
    const std::vector<Twin> both{{"baby1", "ani2"}, {"baby2", "eat"}};
    static const std::vector<Station> table = {
        {.rides = {{"swingUpperfrnt", {515, 260}, "move", kToy, 3.5}},
         .twins = {{"baby2", "eat"}},
         .againRewinds = false},
        {.rides = {{"train", {845, 225}, "train", "sounds/train.mp3", 8.5}}, .twins = both},
        {.rides = {{"jump1", {732, 255}, "jump1", kToy, 2}, {"jump2", {245, 235}, "jump2", kToy, 2}}, .twins = both},
        {.rides = {{"carBack", {625, 440}, "carMove", "sounds/car.mp3", 7.3}}, .twins = both},
        {.rides = {{"slideStairs", {630, 500}, "slide", kToy, 4.5}}, .twins = both, .endsActivity = true},
    };
    return table;
}

Scene* GamePlayScenePlay::createScene() {
    return createPhysicsActivityScene<GamePlayScenePlay>();
}

GamePlayScenePlay* GamePlayScenePlay::create(engine::PhysicsWorld* world) {
    return createPhysicsActivityLayer<GamePlayScenePlay>(world);
}

GamePlayScenePlay::GamePlayScenePlay() : ActivityFrame(playFrame()) {}

// --- set-up -------------------------------------------------------------------------------------
void GamePlayScenePlay::buildScene() {
    loadMainLayout("Level3.csb")->gotoFrameAndPause(0);
    attachTimeline("bg", "bg", "Level3Bg.csb")->play("clouds", true);
    node("grid")->setVisible(true);
    for (int n = 1; n <= kStations; ++n) {
        const Station& station = stations()[n - 1];
        const std::string at = stationNode(n);
        node(numbered("grid/btn", n));
        attachTimeline(stationTimeline(n), at, numbered("Level3Working", n) + ".csb");
        node(at)->setVisible(false);
        for (const Ride& ride : station.rides) node(at + "/" + ride.target);
        // Each twin has its own file: "Level3Working2Baby1.csb" for "baby1" of station 2.
        for (const Twin& twin : station.twins)
            attachTimeline(at + "/" + twin.node, at + "/" + twin.node,
                           numbered("Level3Working", n) + "Baby" + twin.node.substr(4) + ".csb");
    }
    node(kAgain)->setVisible(false);
    node(kDone)->setVisible(false);
    if (auto* flash = dynamic_cast<engine::ParticleSystem*>(node(kFlash))) flash->stop();
    setSteps(rows());
}

Script GamePlayScenePlay::openingScript() {
    return {stopSounds(),
            wait(1),
            run([this] { girlAni(); }),
            wait(1),
            mainOnce("gridIn"),
            sound("sounds/tool/startPlay.mp3"),
            wait(2),
            arm(buttonStep(1)),
            mainLoop("blink")};
}

// Every twin of every station, hidden stations too: they are only seen when
// their station is open.
std::vector<Script> GamePlayScenePlay::idleScripts() {
    std::vector<Script> idle;
    for (int n = 1; n <= kStations; ++n) {
        const std::vector<Twin>& twins = stations()[n - 1].twins;
        auto each = [&](auto animationOf) {
            Script plays;
            for (const Twin& twin : twins) plays.push_back(once(stationNode(n) + "/" + twin.node, animationOf(twin)));
            return plays;
        };
        auto all = [&](const char* animation) { return each([animation](const Twin&) { return animation; }); };
        idle.push_back(Script{wait(0.5)} + all("ani1") + Script{wait(2.5)} + all("Breathing") + Script{wait(3.5)} +
                       each([](const Twin& twin) { return twin.lastIdle; }) + Script{wait(2)});
    }
    return idle;
}

// --- the stations ---------------------------------------------------------------------------------
std::vector<StepRow> GamePlayScenePlay::rows() {
    std::vector<StepRow> all;
    for (int n = 1; n <= kStations; ++n)
        for (StepRow& row : stationRows(n, stations()[n - 1])) all.push_back(std::move(row));
    return all;
}

// One station's life cycle: its button pulses until it opens it, each ride is a tap on its
// object, and after the last ride the child chooses between playing again
// (back to the first ride at once) and done (the station closes and the next
// button pulses, or the activity ends).
std::vector<StepRow> GamePlayScenePlay::stationRows(int n, const Station& station) {
    const std::string at = stationNode(n);
    const std::string button = numbered("grid/btn", n);
    const Ride& first = station.rides.front();
    std::vector<StepRow> out;

    out.push_back(row::tap(buttonStep(n), button,
                           {wait(0.3), emitterStart(kFlash), hide("grid"), show(at), wait(1), praise(), wait(1),
                            handAt(first.hand), arm(rideStep(n))})
                      .through("grid")
                      .pulsing(button)
                      .hidingHand()
                      .runsOn(button));

    for (std::size_t i = 0; i < station.rides.size(); ++i) {
        const Ride& ride = station.rides[i];
        const bool lastRide = i + 1 == station.rides.size();
        Script afterRide = lastRide
                               ? Script{arm(againStep(n)), arm(doneStep(n)), show({kAgain, kDone})}
                               : Script{handAt(station.rides[i + 1].hand), arm(rideStep(n, static_cast<int>(i) + 1))};
        out.push_back(row::tap(rideStep(n, static_cast<int>(i)), at + "/" + ride.target,
                               Script{wait(0.3), once(stationTimeline(n), ride.animation), soundLoop(ride.sound),
                                      wait(ride.seconds), praise(), wait(1)} +
                                   afterRide)
                          .hidingHand()
                          .runsOn(at));
    }

    Script rewind = station.againRewinds ? Script{pause(stationTimeline(n), 0), emitterStart(kFlash)} : Script{};
    out.push_back(
        row::tap(againStep(n), kAgain, rewind + Script{disarm(doneStep(n)), handAt(first.hand), arm(rideStep(n))}));

    Script close =
        station.endsActivity ? Script{emitterStart(kFlash)} : Script{emitterStart(kFlash), show("grid"), hide(at)};
    Script onward = station.endsActivity ? Script{ending()} : Script{arm(buttonStep(n + 1))};
    out.push_back(row::tap(doneStep(n), kDone,
                           Script{disarm(againStep(n)), hide({kAgain, kDone}), wait(0.3)} + close +
                               Script{wait(0.5), praise(), wait(1)} + onward)
                      .hidingHand()
                      .runsOn(at));
    return out;
}

// The ending offers an ad first, when the host has one ready.
void GamePlayScenePlay::beforeEnding() {
    Root* bridge = Root::getInstance();
    if (bridge->isChartboostAdsReady()) bridge->showChartboostAds();
}

/*
 * Runs a check-up as a chain of ten steps, four taps and six drags, written as data and handed to
 * ActivityFrame. buildScene loads the layout and passes the rows on; the opening script arms step
 * 1, and from there each step's script arms the next until step 10 calls ending(). Nothing here
 * counts progress, so a script that lost its arm() would leave the child with no step to take.
 */
#include "activities/checkup/GamePlaySceneLevel1.h"

using engine::Scene;
using engine::Vec2;
using namespace cue;

namespace {
// Called while the base class is still being constructed, so it is a free function that uses
// nothing of the scene.
FrameConfig checkupFrame() {
    FrameConfig c;
    c.number = 1;
    c.loadsAdsInInit = true;
    c.writesHandOnScene = true;
    c.adCover = true;
    c.handPosition = {120, 540};
    c.interstitial = FrameConfig::Interstitial::DuringPlay;
    c.homeHandPointerPosition = 2;
    return c;
}

// Both points only place the hand; the drop itself is tested on the nodes dummy1 and dummy2. If
// the layout moves a zone, its point has to be changed here as well.
const Vec2 kNearZone{596, 268};   // where the hand points for the cream, scanner and thermometer
const Vec2 kMouthZone{546, 442};  // and for the pills and the glass

}  // namespace

Scene* GamePlaySceneLevel1::createScene() {
    return createPlainActivityScene<GamePlaySceneLevel1>();
}

GamePlaySceneLevel1* GamePlaySceneLevel1::create() {
    return createActivityLayer<GamePlaySceneLevel1>();
}

GamePlaySceneLevel1::GamePlaySceneLevel1() : ActivityFrame(checkupFrame()) {}

bool GamePlaySceneLevel1::init() {
    return initFrame();
}

// Taps celebrate and put the hand away; a drag's grab rests the main
// timeline at the tool's rest frame and points the hand at the zone, and a
// tool let go early flies home and its hint comes back.
std::vector<StepRow> GamePlaySceneLevel1::rows() {
    // A tap row has no hint of its own, so the script that arms one also sends the hand to it
    // (steps 1, 4 and 6, and the opening); a drag row brings its blinking timeline instead. arm()
    // stands after the waits so that the next tool cannot be taken while the current animation
    // plays: step 2 waits 0.3 + 7 + 1 + 2, so step 3 is armed after 10.3 s. Steps 4 and 5 share
    // the node xray, and which of them is armed decides whether it is dragged or tapped.
    return {
        row::tap(1, "btn1", {pause("main", 20), wait(0.3), mainOnce("bpIn"), wait(1.5), arm(2), handAt({525, 194})})
            .celebrating()
            .hidingHand(),
        row::tap(2, "bpItem",
                 {wait(0.3), mainOnce("bpCheck"), soundLoop("sounds/clock.mp3"), wait(7), praise(), wait(1),
                  mainOnce("bpOut"), wait(2), arm(3)})
            .celebrating()
            .hidingHand(),
        row::drag({.step = 3,
                   .tool = "careem",
                   .zone = "dummy1",
                   .home = {561, 162},
                   .onGrab = {handAt(kNearZone)},
                   .onDrop = {wait(0.5), mainOnce("careemMove"), soundLoop("sounds/tool/drop.mp3"), wait(5), praise(),
                              wait(1), arm(4)}})
            .hinting("main", "careemBlink")
            .restingAt(395),
        row::drag({.step = 4,
                   .tool = "xray",
                   .zone = "dummy1",
                   .home = {643, 162},
                   .onGrab = {handAt(kNearZone)},
                   .onDrop = {wait(0.5), mainOnce("move"), sound("sounds/tool/drag.mp3"), wait(1),
                              mainOnce("machineIn"), wait(1), praise(), wait(1), arm(5), handAt({680, 280})}})
            .hinting("main", "blink")
            .restingAt(620),
        row::tap(5, "xray",
                 {wait(0.3), mainOnce("baby"), soundLoop("sounds/scanner.mp3"), wait(5.5), praise(),
                  run([this] { showInterAd(); }), wait(1), mainOnce("machineOut"), wait(2), arm(6)})
            .celebrating()
            .hidingHand(),
        row::drag({.step = 6,
                   .tool = "thermometer",
                   .zone = "dummy1",
                   .home = {492, 162},
                   .onGrab = {handAt(kNearZone)},
                   .onDrop = {wait(0.5), mainOnce("meterMove"), sound("sounds/tool/drag.mp3"), wait(1),
                              mainOnce("meter"), wait(3.5), praise(), wait(1), arm(7), handAt({926, 260})}})
            .hinting("main", "meterBlink")
            .restingAt(995),
        row::tap(7, "boxUpper",
                 {wait(0.3), mainOnce("capOut"), sound("sounds/tool/drag.mp3"), wait(1.5), praise(), wait(1), arm(8)})
            .celebrating()
            .hidingHand(),
        row::drag({.step = 8,
                   .tool = "pil1",
                   .zone = "dummy2",
                   .home = {911, 172},
                   .onGrab = {handAt(kMouthZone)},
                   .onDrop = {wait(0.5), mainOnce("pilMove1"), sound("sounds/tool/eating.mp3"), wait(1.5), praise(),
                              wait(1), arm(9)}})
            .hinting("main", "pil1")
            .restingAt(1270),
        row::drag({.step = 9,
                   .tool = "pil2",
                   .zone = "dummy2",
                   .home = {911, 172},
                   .onGrab = {handAt(kMouthZone)},
                   .onDrop = {wait(0.5), mainOnce("pilMove2"), sound("sounds/tool/eating.mp3"), wait(1.5), praise(),
                              wait(1), arm(10)}})
            .hinting("main", "pil2")
            .restingAt(1385),
        row::drag({.step = 10,
                   .tool = "glass",
                   .zone = "dummy2",
                   .home = {718, 132},
                   .onGrab = {handAt(kMouthZone)},
                   .onDrop = {wait(0.5), mainOnce("glassMove"), soundLoop("sounds/tool/drink.mp3"), wait(4), praise(),
                              wait(2), ending()}})
            .hinting("main", "glassblink")
            .restingAt(1525),
    };
}

void GamePlaySceneLevel1::buildScene() {
    loadMainLayout("Level1Part1.csb");
    attachTimeline("mother", "mommy", "MainChar1.csb");
    attachTimeline("child", "boy", "MainChar4.csb");
    // These are the nodes the rows touch or use as zones, looked up once while the scene is built.
    // A row with a new node or zone needs its name added here.
    for (const char* name :
         {"btn1", "bpItem", "careem", "xray", "thermometer", "boxUpper", "pil1", "pil2", "glass", "dummy1", "dummy2"})
        layoutRoot()->requireChild(name);
    setSteps(rows());
}

// Touches on btn1 do nothing during the first two seconds, since step 1 is not armed until the
// wait is over.
Script GamePlaySceneLevel1::openingScript() {
    return {wait(2), sound("sounds/startBabyww.mp3"), handAt({845, 184}), arm(1), startIdle()};
}

// Mother and child share one script so that they change together: ani1 at 0.5 s, Breathing at 4 s,
// and the script ends at 7 s.
std::vector<Script> GamePlaySceneLevel1::idleScripts() {
    return {{wait(0.5), once("mother", "ani1"), once("child", "ani1"), wait(3.5), once("mother", "Breathing"),
             once("child", "Breathing"), wait(3)}};
}

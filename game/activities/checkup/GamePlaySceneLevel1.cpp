#include "activities/checkup/GamePlaySceneLevel1.h"

#include "engine/core/Director.h"
#include "engine/layout/Layout.h"

using engine::Node;
using engine::Scene;
using engine::Timeline;
using engine::Vec2;
using namespace cue;

namespace {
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

const Vec2 kNearZone{596, 268};   // where the hand points for the cream, scanner and thermometer
const Vec2 kMouthZone{546, 442};  // and for the pills and the glass

StepRow tap(int step, const char* node, Script atOnce, Script script) {
    StepRow row;
    row.step = step;
    row.node = node;
    row.atOnce = std::move(atOnce);
    row.script = std::move(script);
    return row;
}

// A drag step: grabbing pauses the main timeline at the tool's rest frame and
// points the hand at the zone; letting go outside flies the tool home and
// replays its hint.
StepRow drag(int step, const char* tool, const char* zone, int restFrame, Vec2 home, const char* hint, Vec2 pointAt,
             Script onDrop) {
    StepRow row;
    row.step = step;
    row.gesture = StepRow::Gesture::Drag;
    row.node = tool;
    row.zone = zone;
    row.home = home;
    row.atOnce = {pause("main", restFrame), handAt(pointAt)};
    row.onDrop = std::move(onDrop);
    row.onRelease = {mainLoop(hint)};
    return row;
}

const std::vector<StepRow>& checkupSteps() {
    static const std::vector<StepRow> rows = {
        tap(1, "btn1", {pause("main", 20)},
            {wait(0.3), mainOnce("bpIn"), wait(1.5), arm(2), handAt({525, 194})}),
        tap(2, "bpItem", {},
            {wait(0.3), mainOnce("bpCheck"), soundLoop("sounds/clock.mp3"), wait(7), praise(), wait(1),
             mainOnce("bpOut"), wait(2), mainLoop("careemBlink"), arm(3)}),
        drag(3, "careem", "dummy1", 395, {561, 162}, "careemBlink", kNearZone,
             {wait(0.5), mainOnce("careemMove"), soundLoop("sounds/tool/drop.mp3"), wait(5), praise(), wait(1),
              mainLoop("blink"), arm(4)}),
        drag(4, "xray", "dummy1", 620, {643, 162}, "blink", kNearZone,
             {wait(0.5), mainOnce("move"), sound("sounds/tool/drag.mp3"), wait(1), mainOnce("machineIn"), wait(1),
              praise(), wait(1), arm(5), handAt({680, 280})}),
        tap(5, "xray", {},
            {wait(0.3), mainOnce("baby"), soundLoop("sounds/scanner.mp3"), wait(5.5), praise(),
             run([](ActivityFrame& f) { f.showInterAd(); }), wait(1), mainOnce("machineOut"), wait(2),
             mainLoop("meterBlink"), arm(6)}),
        drag(6, "thermometer", "dummy1", 995, {492, 162}, "meterBlink", kNearZone,
             {wait(0.5), mainOnce("meterMove"), sound("sounds/tool/drag.mp3"), wait(1), mainOnce("meter"),
              wait(3.5), praise(), wait(1), arm(7), handAt({926, 260})}),
        tap(7, "boxUpper", {},
            {wait(0.3), mainOnce("capOut"), sound("sounds/tool/drag.mp3"), wait(1.5), praise(), wait(1),
             mainLoop("pil1"), arm(8)}),
        drag(8, "pil1", "dummy2", 1270, {911, 172}, "pil1", kMouthZone,
             {wait(0.5), mainOnce("pilMove1"), sound("sounds/tool/eating.mp3"), wait(1.5), praise(), wait(1),
              mainLoop("pil2"), arm(9)}),
        drag(9, "pil2", "dummy2", 1385, {911, 172}, "pil2", kMouthZone,
             {wait(0.5), mainOnce("pilMove2"), sound("sounds/tool/eating.mp3"), wait(1.5), praise(), wait(1),
              mainLoop("glassblink"), arm(10)}),
        drag(10, "glass", "dummy2", 1525, {718, 132}, "glassblink", kMouthZone,
             {wait(0.5), mainOnce("glassMove"), soundLoop("sounds/tool/drink.mp3"), wait(4), praise(), wait(2),
              ending()}),
    };
    return rows;
}
}  // namespace

Scene* GamePlaySceneLevel1::createScene() { return createPlainActivityScene<GamePlaySceneLevel1>(); }

GamePlaySceneLevel1* GamePlaySceneLevel1::create() { return createActivityLayer<GamePlaySceneLevel1>(); }

GamePlaySceneLevel1::GamePlaySceneLevel1() : ActivityFrame(checkupFrame()) {}

bool GamePlaySceneLevel1::init() { return initFrame(); }

void GamePlaySceneLevel1::buildScene() {
    main_ = loadMainLayout("Level1Part1.csb");
    Node* root = layoutRoot();

    mother_ = engine::loadTimeline("MainChar1.csb");
    root->requireChild("mommy")->runAction(mother_);
    mother_->gotoFrameAndPause(0);
    child_ = engine::loadTimeline("MainChar4.csb");
    root->requireChild("boy")->runAction(child_);
    child_->gotoFrameAndPause(0);
    for (const char* name : {"btn1", "bpItem", "careem", "xray", "thermometer", "boxUpper", "pil1", "pil2", "glass",
                             "dummy1", "dummy2"})
        root->requireChild(name);
}

Script GamePlaySceneLevel1::openingScript() {
    return {wait(2), sound("sounds/startBabyww.mp3"), run([](ActivityFrame& f) {
                f.showHandAt({845, 184});
                f.arm(1);
                f.girlAni();
            })};
}

std::vector<Script> GamePlaySceneLevel1::idleScripts() {
    auto once = [](Timeline* t, const char* name) {
        return run([t, name](ActivityFrame&) { t->play(name, false); });
    };
    return {{wait(0.5), once(mother_, "ani1"), once(child_, "ani1"), wait(3.5), once(mother_, "Breathing"),
             once(child_, "Breathing"), wait(3)}};
}

const std::vector<StepRow>& GamePlaySceneLevel1::steps() const { return checkupSteps(); }

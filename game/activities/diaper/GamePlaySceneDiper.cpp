#include "activities/diaper/GamePlaySceneDiper.h"

#include "engine/actions/Action.h"
#include "engine/layout/Bone.h"
#include "engine/layout/Layout.h"
#include "engine/scene/Sprite.h"

using engine::FadeTo;
using engine::MoveTo;
using engine::Node;
using engine::Scene;
using engine::Timeline;
using engine::Vec2;
using namespace cue;
using Baby = GamePlaySceneDiper::Baby;

namespace {
FrameConfig diaperFrame() {
    FrameConfig c;
    c.number = 2;
    c.writesHandOnScene = true;
    c.handPosition = {120, 540};
    c.interstitial = FrameConfig::Interstitial::OnEnter;
    c.homeHandPointerPosition = 2;
    return c;
}

// Where the babies sit: the one being changed in front, the other off to the left.
const Vec2 kBabyHere{273.51, 211.52};
const Vec2 kBabyAway{-273.51, 211.52};
const Vec2 kMotherHere{745, 113};
const Vec2 kMotherAway{1200, 235};  // out of the grid's way
const Vec2 kGirlSelectAway{1040, 411.52};
const Vec2 kGirlSelectShown{897, 411.52};
const Vec2 kNewDiaperHome{821, 137};

const char* const kSelectionDiaperSound = "sounds/tool/diperselection.mp3";
const char* const kIntoBinSound = "sounds/tool/dyper-put-in-bin.mp3";
const char* const kSmellySound = "sounds/smellyDiper.mp3";

GamePlaySceneDiper& diaper(ActivityFrame& f) {
    return static_cast<GamePlaySceneDiper&>(f);
}

// --- cues on the baby being changed, and on plain nodes ----------------------------------
Cue skinOpacityBy(Baby baby, const char* name, int delta) {
    return run([baby, name, delta](ActivityFrame& f) {
        Node* s = diaper(f).skin(baby, name);
        s->setOpacity(s->opacity() + delta);
    });
}

Cue skinOpacity(Baby baby, const char* name, int value) {
    return run([baby, name, value](ActivityFrame& f) { diaper(f).skin(baby, name)->setOpacity(value); });
}

Cue showSkin(Baby baby, const char* name, bool visible) {
    return run([baby, name, visible](ActivityFrame& f) { diaper(f).skin(baby, name)->setVisible(visible); });
}

Cue fadeSkinIn(Baby baby, const char* name, double seconds) {
    return run([baby, name, seconds](ActivityFrame& f) {
        diaper(f).skin(baby, name)->runAction(FadeTo::create(seconds, 255));
    });
}

Cue opacityBy(const char* name, int delta) {
    return run([name, delta](ActivityFrame& f) {
        if (Node* n = f.node(name)) n->setOpacity(n->opacity() + delta);
    });
}

Cue moveNode(const char* name, double seconds, Vec2 to) {
    return run([name, seconds, to](ActivityFrame& f) {
        if (Node* n = f.node(name)) n->runAction(MoveTo::create(seconds, to));
    });
}

Cue place(const char* name, Vec2 at) {
    return run([name, at](ActivityFrame& f) {
        if (Node* n = f.node(name)) n->setPosition(at);
    });
}

Cue pulse(const char* name) {
    return run([name](ActivityFrame& f) {
        if (Node* n = f.node(name)) f.scaleUpDown(n, 0.3, 1.1, 1.0);
    });
}

Cue stopActions(const char* name) {
    return run([name](ActivityFrame& f) {
        if (Node* n = f.node(name)) n->stopAllActions();
    });
}

// --- row shapes ------------------------------------------------------------------------------
StepRow tapRow(int step, const char* node, Script atOnce, Script script) {
    StepRow row;
    row.step = step;
    row.node = node;
    row.atOnce = std::move(atOnce);
    row.script = std::move(script);
    return row;
}

// A tool dragged onto a zone; let go early it flies home and its hint comes back.
StepRow dropRow(int step, const char* tool, const char* zone, Vec2 home, Script atOnce, Script onDrop,
                const char* hint) {
    StepRow row;
    row.step = step;
    row.gesture = StepRow::Gesture::Drag;
    row.node = tool;
    row.zone = zone;
    row.home = home;
    row.atOnce = std::move(atOnce);
    row.onDrop = std::move(onDrop);
    row.onRelease = {hintLoop(hint)};
    return row;
}

// A tool rubbed over the care zone until the bar is full.
StepRow rubRow(int step, const char* touched, const char* tool, Vec2 home, Script atOnce, RubCues rub, Script onDone,
               Script onRelease) {
    StepRow row;
    row.step = step;
    row.gesture = StepRow::Gesture::Rub;
    row.node = touched;
    row.held = tool;
    row.zone = "dummy";
    row.home = home;
    row.atOnce = std::move(atOnce);
    row.rub = std::move(rub);
    row.onDrop = std::move(onDone);
    row.onRelease = std::move(onRelease);
    return row;
}
}  // namespace

// --- the steps of one baby's pass ------------------------------------------------------------------
// Both babies' tables hold every step; they differ in whose skins change and
// in how the pass ends (the boy's leads to the girl, the girl's to the popup).
std::vector<StepRow> GamePlaySceneDiper::passRows(Baby baby) {
    const bool boy = baby == Baby::Boy;
    using Self = GamePlaySceneDiper;
    auto turnTo = [](Baby b) { return run([b](ActivityFrame& f) { diaper(f).setTurn(b); }); };
    auto selectable = [](bool on) { return run([on](ActivityFrame& f) { diaper(f).setSelectable(on); }); };

    RubCues tissue;
    tissue.onStep = {skinOpacityBy(baby, "babyDirt", -1)};
    tissue.onDone = {skinOpacity(baby, "babyDirt", 0)};
    RubCues cream;
    cream.onStep = {skinOpacityBy(baby, "babyCareem", +1), opacityBy("applycareem", -1)};
    cream.onDone = {skinOpacity(baby, "babyCareem", 255), hide("applycareem")};

    Script powderDone{wait(0.5),
                      mainOnce("powderMove"),
                      fadeSkinIn(baby, "babyPowder", 4.5),
                      soundLoop("sounds/tool/powderapply.mp3"),
                      wait(4.5),
                      praise(),
                      wait(1.5)};
    if (boy) powderDone.push_back(sound("sounds/rashes-tube.mp3"));
    powderDone.insert(powderDone.end(), {hintLoop("handCareem"), cue::arm(kCream)});

    Script newDiaperOn{wait(0.5), mainOnce("diperChange")};
    if (boy) newDiaperOn.push_back(sound(kIntoBinSound));
    newDiaperOn.insert(newDiaperOn.end(),
                       {wait(1.5), hide("diperChange"), showSkin(baby, "diper", true), praise(), wait(1.5)});
    if (boy) {
        newDiaperOn.insert(newDiaperOn.end(), {show("girlSelect"), moveNode("girlSelect", 0.2, kGirlSelectShown),
                                               pulse("girlSelect"), wait(0.3), cue::arm(kGirl)});
    } else {
        newDiaperOn.push_back(ending());
    }

    return {
        tapRow(kLight, "light", {pause("main", 20)},
               {wait(1.5), mainOnce("binIn"), turnTo(Baby::Boy), wait(1.5), sound(kSmellySound), hintLoop("hand1"),
                cue::arm(kDirtyDiaper)}),
        dropRow(
            kDirtyDiaper, "itemDrop", "binFront", {281, 85},
            {pause("hint", 0), pause("main", 70), show("itemDrop"), showSkin(baby, "dirtyDiper", false)},
            {wait(0.5), mainOnce("itemDrop"), sound(kIntoBinSound), wait(1.5), praise(), wait(1.5), mainOnce("binOut"),
             wait(1.5), mainOnce("btnIn"), wait(2.5), hintLoop("handTissue"), cue::arm(kTissue)},
            "hand1"),
        rubRow(kTissue, "tissueBox", "tissue", {815, 217}, {pause("hint", 0), show("tissue")}, tissue,
               {hide("tissue"), praise(), wait(1.5), hintLoop("handPowder"), cue::arm(kPowder)},
               {hide("tissue"), hintLoop("handTissue")}),
        dropRow(kPowder, "powder", "dummy", {815, 217}, {pause("hint", 0)}, powderDone, "handPowder"),
        dropRow(kCream, "careem", "dummy", {892, 137}, {pause("hint", 0)},
                {wait(0.5), mainOnce("careemMove"), wait(3.5), praise(), wait(1.5), hintLoop("handDown"),
                 cue::arm(kCreamRub)},
                "handCareem"),
        rubRow(kCreamRub, "handDown", "handDown", {261, 87}, {pause("hint", 360)}, cream,
               {pause("hint", 0), praise(), wait(1.5), pulse("diperBtn"), cue::arm(kDiaperButton)},
               {hintLoop("handDown")}),
        tapRow(kDiaperButton, "diperBtn",
               {stopActions("diperBtn"), show("gridDiper"), moveNode("Mummy", 0.2, kMotherAway)},
               {wait(0.2), mainOnce("btnOut"), wait(1), selectable(true)}),
        tapRow(kTick, "tickBtn",
               {stopActions("tickBtn"), hide("tickBtn"), hide("gridDiper"), moveNode("Mummy", 0.2, kMotherHere),
                selectable(false)},
               {wait(0.2), sound("sounds/tool/newdiaper.mp3"), hintLoop("handDiper"), cue::arm(kNewDiaper)}),
        dropRow(kNewDiaper, "diperChange", "dummy", kNewDiaperHome, {pause("hint", 0)}, newDiaperOn, "handDiper"),
        tapRow(
            kGirl, "girlSelect",
            {hide("girlSelect"), turnTo(Baby::Girl), run([](ActivityFrame& f) {
                 Self& s = diaper(f);
                 s.babyNode(Baby::Boy)->runAction(MoveTo::create(0.5, kBabyAway));
                 s.babyNode(Baby::Girl)->runAction(MoveTo::create(0.5, kBabyHere));
             }),
             place("diperChange", kNewDiaperHome)},
            {wait(1.5), mainOnce("binIn"), wait(1.5), sound(kSmellySound), hintLoop("hand1"), cue::arm(kDirtyDiaper)}),
    };
}

// --- scene -----------------------------------------------------------------------------------------
Scene* GamePlaySceneDiper::createScene() { return createPlainActivityScene<GamePlaySceneDiper>(); }

GamePlaySceneDiper* GamePlaySceneDiper::create() { return createActivityLayer<GamePlaySceneDiper>(); }

GamePlaySceneDiper::GamePlaySceneDiper()
    : ActivityFrame(diaperFrame()), boyRows_(passRows(Baby::Boy)), girlRows_(passRows(Baby::Girl)) {}

bool GamePlaySceneDiper::init() {
    return initFrame();
}

void GamePlaySceneDiper::buildScene() {
    main_ = loadMainLayout("Level1.csb");
    layout_ = layoutRoot();

    hint_ = engine::loadTimeline("Level1Indication.csb");
    layout_->requireChild("Indication")->runAction(hint_);
    hint_->gotoFrameAndPause(0);
    registerTimeline("hint", hint_);

    mother_ = layout_->requireChild("Mummy");
    motherTimeline_ = engine::loadTimeline("Level1Mother.csb");
    mother_->runAction(motherTimeline_);
    motherTimeline_->gotoFrameAndPause(0);
    mother_->runAction(MoveTo::create(0.2, kMotherHere));

    boy_ = layout_->requireChild("Baby1");
    boyTimeline_ = engine::loadTimeline("Level1BabyBoy.csb");
    girl_ = layout_->requireChild("Baby2");
    girlTimeline_ = engine::loadTimeline("Level1BabyGirl.csb");
    auto settle = [](Node* baby, Timeline* timeline, Vec2 at) {
        baby->runAction(timeline);
        timeline->gotoFrameAndPause(0);
        timeline->play("Breathing", true);
        baby->runAction(MoveTo::create(0.2, at));
    };
    settle(boy_, boyTimeline_, kBabyHere);
    settle(girl_, girlTimeline_, kBabyAway);
    resetSkins(Baby::Boy);
    resetSkins(Baby::Girl);

    for (const char* name : {"light", "itemDrop", "binFront", "tissueBox", "powder", "careem", "diperBtn", "dummy"})
        layout_->requireChild(name);
    layout_->requireChild("tissue")->setVisible(false);
    layout_->requireChild("applycareem")->setOpacity(255);
    tick_ = layout_->requireChild("tickBtn");
    tick_->setScale(0);
    tick_->setVisible(false);
    diperChange_ = layout_->requireChild("diperChange");
    diperChange_->setVisible(false);
    grid_ = layout_->requireChild("gridDiper");
    grid_->setVisible(false);
    for (int n = 1; n <= kDiapers; ++n) grid_->requireChild("selectDiper" + std::to_string(n));
    girlSelect_ = layout_->requireChild("girlSelect");
    girlSelect_->runAction(MoveTo::create(0.2, kGirlSelectAway));
    Node* bar = layout_->requireChild("bar");
    bar->setVisible(false);
    bar->setLocalZ(1);
    bar->requireChild("inner");
    layout_->requireChild("Indication")->requireChild("handDown");
}

void GamePlaySceneDiper::resetSkins(Baby baby) {
    skin(baby, "babyDirt")->setOpacity(255);
    skin(baby, "babyPowder")->setOpacity(0);
    skin(baby, "babyCareem")->setOpacity(0);
    skin(baby, "dirtyDiper")->setVisible(true);
    skin(baby, "diper")->setVisible(false);
}

Node* GamePlaySceneDiper::skin(Baby baby, const std::string& name) const {
    return engine::findBonePath(babyNode(baby), {"centerBone", "bodyBone", "diperBone", name});
}

Script GamePlaySceneDiper::openingScript() {
    return {wait(2), sound("sounds/startBaby.mp3"), run([](ActivityFrame& f) {
                f.handPointer()->setVisible(true);
                f.arm(kLight);
                f.girlAni();
            })};
}

std::vector<Script> GamePlaySceneDiper::idleScripts() {
    auto once = [](Timeline* t, const char* name) { return run([t, name](ActivityFrame&) { t->play(name, false); }); };
    Timeline* boy = boyTimeline_;
    Timeline* girl = girlTimeline_;
    Timeline* mother = motherTimeline_;
    return {
        {wait(0.5), once(boy, "ani1"), wait(2.5), once(boy, "Breathing"), wait(3.5)},
        {wait(0.5), once(girl, "ani1"), wait(2.5), once(girl, "Breathing"), wait(3.5)},
        {wait(0.5), once(mother, "ani2"), wait(4), once(mother, "Breathing"), wait(3.5), once(mother, "ani1"), wait(4)},
    };
}

const std::vector<StepRow>& GamePlaySceneDiper::steps() const {
    return girlsTurn_ ? girlRows_ : boyRows_;
}

void GamePlaySceneDiper::setTurn(Baby baby) {
    boysTurn_ = baby == Baby::Boy;
    girlsTurn_ = baby == Baby::Girl;
}

void GamePlaySceneDiper::setSelectable(bool on) {
    selectable_.fill(on);
}

// --- touches ---------------------------------------------------------------------------------------
bool GamePlaySceneDiper::sceneTouchBegan(Vec2 point) {
    ActivityFrame::sceneTouchBegan(point);
    pickDiaper(point);
    return true;
}

void GamePlaySceneDiper::pickDiaper(Vec2 point) {
    const Vec2 inGrid = grid_->toNodeSpace(toWorldSpace(point));
    for (int n = 1; n <= kDiapers; ++n) {
        Node* choice = grid_->requireChild("selectDiper" + std::to_string(n));
        if (!selectable_[n] || !choice->boundingBox().contains(inGrid)) continue;
        playEffect(kSelectionDiaperSound, false);
        for (int other = 1; other <= kDiapers; ++other)
            grid_->requireChild("selectDiper" + std::to_string(other))->setScale(1.0);
        choice->setScale(1.1);
        tick_->setVisible(true);
        const std::string picture = "diper/" + std::to_string(n) + ".png";
        for (Baby baby : {Baby::Boy, Baby::Girl})
            if (auto* sprite = dynamic_cast<engine::Sprite*>(skin(baby, "diper"))) sprite->setTexture(picture);
        if (auto* sprite = dynamic_cast<engine::Sprite*>(diperChange_)) sprite->setTexture(picture);
        diperChange_->setVisible(true);
        // A later pick starts the pulse again; the earlier one goes, so the
        // pulses never pile up on the button.
        tick_->stopAllActions();
        tick_->setScale(1.0);
        scaleUpDown(tick_, 0.3, 1.1, 1.0);
        arm(kTick);
    }
}

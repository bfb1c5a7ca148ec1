#include "activities/cleaning/GamePlaySceneCleaning.h"

#include "base/Music.h"
#include "engine/layout/Timeline.h"
#include "engine/particles/ParticleSystem.h"

using engine::Node;
using engine::Scene;
using engine::Vec2;
using namespace cue;
using Baby = GamePlaySceneCleaning::Baby;

namespace {
const char* const kVoices = "sounds/tool/speaking/";

FrameConfig cleaningFrame() {
    FrameConfig c;
    c.number = 3;
    c.chromeAtSetUp = true;
    c.handNudge = FrameConfig::HandNudge::Ease;
    c.interstitial = FrameConfig::Interstitial::OnEnter;
    c.homeHandPointerPosition = 1;
    c.homeWithInterScene = true;
    c.praiseVoices = kVoices;
    c.trailAgainAfterRows = true;
    return c;
}

const char* const kIntoBoxSound = "sounds/tool/dyper-put-in-bin.mp3";
const char* const kSpongeSound = "sounds/tool/cleaningsponge.mp3";
const char* const kBrushSound = "sounds/tool/cleaningbrush.mp3";

// Where the tools rest when they are let go, and where they go when done.
const Vec2 kSpongeHome{908, 380};
const Vec2 kBrushHome{908, 305};
const Vec2 kDusterHome{908, 205};
const Vec2 kWiperHome{445, 150};
const Vec2 kWiperGone{424, -380};
const Vec2 kGridGone{1080, 320};
const Vec2 kSoapHome{768, 135};
const Vec2 kShowerDone{532, 95};
const Vec2 kTowelHome{167, 120};
// Where the hand pointer shows what to do: the box while a toy is held, the
// table, the window, the bottle, and the baby's head in the bath.
const Vec2 kHandAtBox{885, 180};
const Vec2 kHandAtTable{215, 315};
const Vec2 kHandAtWindow{570, 550};
const Vec2 kHandAtBottle{207, 185};
const Vec2 kHandAtHead{510, 410};
const Vec2 kBottleGone{-300, 100};

// The spa timeline rests here while a bath tool is held.
constexpr int kSpaRest = 185;
// The room timeline rests here while the wiper is held.
constexpr int kWiperRest = 390;

const cue::Names kWallDirt{"wallDust1", "wallDust2", "wallDust3"};
const cue::Names kWallHands{"wallHand1", "wallHand2", "wallHand3"};
const cue::Names kTableDirt{"tableDust1", "tableDust2"};
const cue::Names kWindowDirt{"windowDust1", "windowDust2"};
const cue::Names kFloorDirt{"floorDust1", "floorDust2", "floorDust3", "floorDust4"};
const cue::Names kFloorHands{"floorHand1", "floorHand2", "floorHand3", "floorHand4"};

std::string numbered(const char* prefix, int n) {
    return prefix + std::to_string(n);
}

// A rub that dusts or mops: its sound, and its dirt fading by one per counted
// move and gone at the end, with the hint hands (if any) put away.
RubCues dusting(const char* sound, cue::Names dirt, cue::Names hints = {}) {
    RubCues r;
    r.sound = sound;
    if (hints.size()) r.onContact = {hide(hints)};
    r.onStep = {opacityBy(dirt, -1)};
    r.onFinal = {opacityTo(dirt, 0)};
    if (hints.size()) r.onFinal.push_back(hide(hints));
    return r;
}

void stopEmitter(Node* node) {
    if (auto* emitter = dynamic_cast<engine::ParticleSystem*>(node)) emitter->stop();
}
}  // namespace

std::string GamePlaySceneCleaning::skinPath(Baby baby, const std::string& name) {
    const std::string face = std::string(baby == Baby::Boy ? "babyBoy" : "babyGirl") + "/centerBone/bodyBone/faceBone/";
    const bool onHair = name == "hairDust" || name == "faceSoap2";
    return face + (onHair ? "hairBone/" : "") + name;
}

// --- the room ------------------------------------------------------------------------------------------
// The task buttons are hit in the grid's space, and pulse while their task
// is next. A duster let go early goes back to its place by the grid and its
// button pulses again; the rub keeps its progress, so a second tap on the
// button goes on where it stopped.
std::vector<StepRow> GamePlaySceneCleaning::roomRows() {
    auto taskButtonAgain = [](const char* tool) { return Script{show("grid"), hide(tool)}; };
    return {
        row::tap(kToyBox, "grid/btn1",
                 Script{hide("grid"), wait(0.5), mainOnce("binIn"), wait(1.5)} + armItems(kToys, 1, kToyCount))
            .through("grid")
            .pulsing("grid/btn1")
            .runsOn("boxBack"),
        toyRow(),
        row::rub({.step = kWall,
                  .touched = "grid/btn2",
                  .tool = "duster1",
                  .zone = "dummy1",
                  .home = kSpongeHome,
                  .onGrab = {hide("grid"), show("duster1"), show(kWallHands)},
                  .cues = dusting(kSpongeSound, kWallDirt, kWallHands),
                  .onRubDone = {show("grid"), hide("duster1"), praise(), wait(1.5), arm(kTable)},
                  .onHome = taskButtonAgain("duster1")})
            .through("grid")
            .pulsing("grid/btn2")
            .withEmitter("dustPart1")
            .lettingGo({hide(kWallHands)}),
        row::rub({.step = kTable,
                  .touched = "grid/btn3",
                  .tool = "duster2",
                  .zone = "tableDust1",
                  .home = kBrushHome,
                  .onGrab = {hide("grid"), show("duster2"), handAt(kHandAtTable)},
                  .cues = dusting(kBrushSound, kTableDirt),
                  .onRubDone = {show("grid"), hide("duster2"), praise(), wait(1.5), arm(kWindow)},
                  .onHome = taskButtonAgain("duster2")})
            .through("grid")
            .pulsing("grid/btn3")
            .withEmitter("dustPart2"),
        row::rub({.step = kWindow,
                  .touched = "grid/btn4",
                  .tool = "duster3",
                  .zone = "dummy1",
                  .home = kDusterHome,
                  .onGrab = {hide("grid"), show("duster3"), handAt(kHandAtWindow)},
                  .cues = dusting(kBrushSound, kWindowDirt),
                  .onRubDone = {hide("duster3"), praise(), wait(1), mainOnce("babyBack"), once("boy", "back"),
                                once("girl", "back"), wait(1.5), show("grid"), arm(kWiperOut)},
                  .onHome = taskButtonAgain("duster3")})
            .through("grid")
            .pulsing("grid/btn4")
            .withEmitter("dustPart3"),
        row::tap(kWiperOut, "grid/btn5", {hide("grid"), wait(0.5), mainOnce("wiperIn"), wait(1.5), arm(kFloor)})
            .through("grid")
            .pulsing("grid/btn5")
            .runsOn("wiper"),
        // The mop goes off screen when the floor is clean, and the grid with
        // it: the room is done. Let go early, it blinks again as it lands.
        row::rub({.step = kFloor,
                  .touched = "wiper",
                  .zone = "floorDust4",
                  .home = kWiperHome,
                  .onGrab = {show(kFloorHands)},
                  .cues =
                      [] {
                          RubCues r = dusting(kSpongeSound, kFloorDirt, kFloorHands);
                          r.onFinal.push_back(place("grid", kGridGone));
                          return r;
                      }(),
                  .onRubDone = {praise(), wait(1.5), handAt(kHandAtBottle), arm(kWaterBottle)}})
            .hinting("main", "wiperBlink")
            .restingAt(kWiperRest)
            .hintAfterLanding(0)
            .withEmitter("dustPart4")
            .doneAt(kWiperGone)
            .lettingGo({hide(kFloorHands)}),
        row::tap(kWaterBottle, "waterBottle",
                 {move("waterBottle", 0.2, kBottleGone), wait(0.2), sound(kIntoBoxSound), wait(0.5), praise(),
                  wait(1.5), arm(kPicture)})
            .hidingHand()
            .runsOn("waterBottle"),
        row::tap(kPicture, "pic0",
                 {hide("pic0"), show("pic1"), sound(kIntoBoxSound), wait(0.5), praise(), wait(1.5), arm(kPainting)})
            .pulsing("pic0")
            .runsOn("pic0"),
        // The last room task leads into the bathroom: the boy gets into the
        // tub, the bath panel shows and its tools come in.
        row::tap(
            kPainting, "paint0",
            {run([this] { bathingBoy_ = bathingGirl_ = false; }), hide("paint0"), show("paint1"), sound(kIntoBoxSound),
             wait(0.5), praise(), wait(1.5), mainOnce("boyIn"), wait(1), run([this] { bathingBoy_ = true; }),
             show("Spa"), wait(1), once("spa", "itemsIn"), wait(2), arm(kSoap)})
            .pulsing("paint0")
            .runsOn("paint0"),
    };
}

// The five toys, dropped into the box in any order, each pulsing while it
// waits (and again as it lands after a let-go). Each drop shows that toy
// sinking into the box; the fifth brings the task buttons back.
StepRow GamePlaySceneCleaning::toyRow() {
    std::vector<CountedItem> toys;
    for (int n = 1; n <= kToyCount; ++n) {
        const std::string toy = numbered("toy", n);
        Node* placed = node(toy);
        toys.push_back(
            {.node = toy,
             .home = placed ? placed->position() : Vec2{},
             .onGrab = {handAt(kHandAtBox), run([this, toy] {
                            // Dragged above everything else in the room.
                            if (Node* t = node(toy)) t->setLocalZ(1);
                        })},
             .onDone = {gateClose(), show("itemDrop"), scaleTo(toy, 0), mainOnce("itemDrop"),
                        texture("itemDrop", "btnItems/" + std::to_string(n) + ".png"), sound(kIntoBoxSound), wait(1.5)},
             .hint = {.pulse = toy, .delay = 0}});
    }
    return row::countedDrags(
               {.step = kToys,
                .zone = "boxBack",
                .items = std::move(toys),
                .onEach = {randomSound(kVoices, 9), celebrate(), gateOpen()},
                .onLast = {sound("sounds/completion.mp3"), gateOpen(), celebrate(), randomSound(kVoices, 9), wait(2),
                           mainOnce("binOut"), show("grid"), wait(2), arm(kWall)}})
        .runsOn(".")
        .claims();
}

// --- the bath ------------------------------------------------------------------------------------------
// The soap, the shower and the towel, each rubbed over the baby's head: the
// foam grows over the dirt, the shower washes it off and leaves drops, the
// towel dries them. Each tool's hint is its spa animation, and a grab rests
// the spa timeline. The boy's towel hands over to the girl; hers ends the
// activity.
std::vector<StepRow> GamePlaySceneCleaning::bathRows(Baby baby) {
    auto skin = [baby](const char* name) { return skinPath(baby, name); };
    const std::string foam1 = skin("faceSoap1"), foam2 = skin("faceSoap2"), drops = skin("faceDrops");

    RubCues soaping;
    soaping.onStep = {opacityBy({foam1, foam2}, +1)};
    soaping.onFinal = {opacityTo({foam1, foam2}, 255), hide({skin("faceDust"), skin("hairDust")})};
    RubCues rinsing;
    rinsing.sound = "sounds/tool/shower.mp3";
    rinsing.onStep = {opacityBy({foam1, foam2}, -1), opacityBy(drops, +1)};
    rinsing.onFinal = {opacityTo({foam1, foam2}, 0), opacityTo(drops, 255)};
    RubCues drying;
    drying.sound = "sounds/tool/towel.mp3";
    drying.onStep = {opacityBy(drops, -1)};
    drying.onFinal = {opacityTo(drops, 0)};

    Script towelDone{show("Spa/towel"), hide("Spa/towel1"), praise(), wait(1.5)};
    if (baby == Baby::Boy) {
        towelDone = towelDone + Script{mainOnce("girlIn"), run([this] { bathingBoy_ = false; }), wait(1),
                                       mainLoop("soap"),   run([this] { bathingGirl_ = true; }), arm(kSoap)};
    } else {
        towelDone = towelDone + Script{run([this] { bathingGirl_ = false; }), wait(1), ending()};
    }

    return {
        row::rub({.step = kSoap,
                  .touched = "Spa/soap",
                  .zone = "Spa/dummySpa",
                  .home = kSoapHome,
                  .onGrab = {handAt(kHandAtHead)},
                  .cues = soaping,
                  .onRubDone = {praise(), wait(1.5), arm(kShower)}})
            .hinting("spa", "soap")
            .restingAt(kSpaRest)
            .withEmitter("soapPart"),
        row::rub({.step = kShower,
                  .touched = "Spa/shower",
                  .tool = "Spa/shower1",
                  .zone = "Spa/dummySpa",
                  .home = kSoapHome,
                  .onGrab = {hide("Spa/shower"), show("Spa/shower1"), handAt(kHandAtHead)},
                  .cues = rinsing,
                  .onRubDone = {show("Spa/shower"), hide("Spa/shower1"), praise(), wait(1.5), arm(kTowel)},
                  .onHome = {show("Spa/shower"), hide("Spa/shower1")}})
            .hinting("spa", "shower")
            .restingAt(kSpaRest)
            .withEmitter("Spa/shower1/showerParticles")
            .doneAt(kShowerDone),
        row::rub({.step = kTowel,
                  .touched = "Spa/towel",
                  .tool = "Spa/towel1",
                  .zone = "Spa/dummySpa",
                  .home = kTowelHome,
                  .onGrab = {hide("Spa/towel"), show("Spa/towel1"), handAt(kHandAtHead)},
                  .cues = drying,
                  .onRubDone = towelDone,
                  .onHome = {show("Spa/towel"), hide("Spa/towel1")}})
            .hinting("spa", "towel")
            .restingAt(kSpaRest)
            .withEmitter("soapPart"),
    };
}

// --- scene -----------------------------------------------------------------------------------------------
Scene* GamePlaySceneCleaning::createScene() {
    return createPhysicsActivityScene<GamePlaySceneCleaning>();
}

GamePlaySceneCleaning* GamePlaySceneCleaning::create(engine::PhysicsWorld* world) {
    return createPhysicsActivityLayer<GamePlaySceneCleaning>(world);
}

GamePlaySceneCleaning::GamePlaySceneCleaning() : ActivityFrame(cleaningFrame()) {}

bool GamePlaySceneCleaning::init(engine::PhysicsWorld* world) {
    return initFrame(world);
}

void GamePlaySceneCleaning::buildScene() {
    loadMainLayout("Level2.csb")->gotoFrameAndPause(0);
    attachTimeline("bg", "bg", "Level2Bg.csb")->play("curtain", true);
    attachTimeline("boy", "babyBoy", "Level2BabyBoy.csb");
    attachTimeline("girl", "babyGirl", "Level2BabyGirl.csb");

    // The bath waits hidden until the room is done; both babies come dirty from play.
    attachTimeline("spa", "Spa", "Level2Spa.csb");
    node("Spa")->setVisible(false);
    resetSkins(Baby::Boy);
    resetSkins(Baby::Girl);
    node("Spa/shower1")->setVisible(false);
    node("Spa/towel1")->setVisible(false);
    stopEmitter(node("Spa/shower1/showerParticles"));
    stopEmitter(node("soapPart"));
    node("Spa/dummySpa");

    Node* bar = node("bar");
    bar->setVisible(false);
    bar->setLocalZ(1);
    node("bar/inner");
    node("itemDrop");

    node("pic1")->setVisible(false);
    node("paint1")->setVisible(false);
    for (const char* name : {"pic0", "paint0", "waterBottle", "wiper", "boxBack", "grid", "dummy1"}) node(name);
    for (int n = 1; n <= 5; ++n) node(numbered("grid/btn", n));
    for (const char* dirt : {"tableDust", "windowDust"})
        for (int n = 1; n <= 2; ++n) node(numbered(dirt, n))->setOpacity(255);
    for (int n = 1; n <= 3; ++n) {
        node(numbered("wallDust", n))->setOpacity(255);
        node(numbered("duster", n))->setVisible(false);
    }
    for (int n = 1; n <= 4; ++n) node(numbered("floorDust", n))->setOpacity(255);
    for (const char* hint : {"wallHand", "floorHand"}) {
        for (int n = 1; n <= (hint[0] == 'w' ? 3 : 4); ++n) {
            Node* hand = node(numbered(hint, n));
            hand->setVisible(false);
            shakeNodeEase(hand, 0, -5, 0.5);
        }
    }
    for (int n = 1; n <= 4; ++n) stopEmitter(node(numbered("dustPart", n)));

    // The toys' homes are where the layout puts them, so the rows come last.
    const std::vector<StepRow> room = roomRows();
    boyRows_ = room;
    girlRows_ = room;
    for (StepRow& r : bathRows(Baby::Boy)) boyRows_.push_back(std::move(r));
    for (StepRow& r : bathRows(Baby::Girl)) girlRows_.push_back(std::move(r));
}

void GamePlaySceneCleaning::resetSkins(Baby baby) {
    node(skinPath(baby, "faceDust"))->setOpacity(255);
    node(skinPath(baby, "hairDust"))->setOpacity(255);
    node(skinPath(baby, "faceSoap1"))->setOpacity(0);
    node(skinPath(baby, "faceSoap2"))->setOpacity(0);
    node(skinPath(baby, "faceDrops"))->setOpacity(0);
}

Script GamePlaySceneCleaning::openingScript() {
    return {stopSounds(), wait(1),     mainOnce("gridIn"), startIdle(), sound("sounds/tool/startRoom.mp3"),
            wait(3),      arm(kToyBox)};
}

// The twins take turns: one waves while the other breathes.
std::vector<Script> GamePlaySceneCleaning::idleScripts() {
    return {
        {wait(0.5), once("boy", "ani1"), wait(2.5), once("boy", "Breathing"), wait(3.5)},
        {wait(0.5), once("girl", "Breathing"), wait(2.5), once("girl", "ani1"), wait(3.5)},
    };
}

const std::vector<StepRow>& GamePlaySceneCleaning::steps() const {
    return bathingGirl_ ? girlRows_ : boyRows_;
}

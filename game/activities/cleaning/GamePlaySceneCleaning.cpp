#include "activities/cleaning/GamePlaySceneCleaning.h"

#include "app/Music.h"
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
    c.physics = true;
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
// The task buttons are hit in the grid's space. A duster let go early goes
// back to its place by the grid and its button pulses again; the rub keeps
// its progress, so a second tap on the button goes on where it stopped.
std::vector<StepRow> GamePlaySceneCleaning::roomRows() {
    auto taskButtonAgain = [](const char* tool, const char* button) {
        return Script{show("grid"), hide(tool), wait(0.2), pulse(button)};
    };
    return {
        row::tap(kToyBox, "grid/btn1",
                 Script{stopActions("grid/btn1"), hide("grid"), wait(0.5), mainOnce("binIn"), wait(1.5),
                        pulse({"toy1", "toy2", "toy3", "toy4", "toy5"})} +
                     armItems(kToys, 1, kToyCount))
            .through("grid")
            .runsOn("boxBack"),
        toyRow(),
        row::rub(kWall, "grid/btn2", "duster1", "dummy1", kSpongeHome,
                 {stopActions("grid/btn2"), hide("grid"), show("duster1"), show(kWallHands)},
                 dusting(kSpongeSound, kWallDirt, kWallHands),
                 {show("grid"), hide("duster1"), praise(), wait(1.5), pulse("grid/btn3"), arm(kTable)},
                 taskButtonAgain("duster1", "grid/btn2"))
            .through("grid")
            .withEmitter("dustPart1")
            .lettingGo({hide(kWallHands)}),
        row::rub(kTable, "grid/btn3", "duster2", "tableDust1", kBrushHome,
                 {stopActions("grid/btn3"), hide("grid"), show("duster2"), handAt(kHandAtTable)},
                 dusting(kBrushSound, kTableDirt),
                 {show("grid"), hide("duster2"), praise(), wait(1.5), pulse("grid/btn4"), arm(kWindow)},
                 taskButtonAgain("duster2", "grid/btn3"))
            .through("grid")
            .withEmitter("dustPart2"),
        row::rub(kWindow, "grid/btn4", "duster3", "dummy1", kDusterHome,
                 {stopActions("grid/btn4"), hide("grid"), show("duster3"), handAt(kHandAtWindow)},
                 dusting(kBrushSound, kWindowDirt),
                 {hide("duster3"), praise(), wait(1), mainOnce("babyBack"), once("boy", "back"), once("girl", "back"),
                  wait(1.5), show("grid"), pulse("grid/btn5"), arm(kWiperOut)},
                 taskButtonAgain("duster3", "grid/btn4"))
            .through("grid")
            .withEmitter("dustPart3"),
        row::tap(kWiperOut, "grid/btn5",
                 {stopActions("grid/btn5"), hide("grid"), wait(0.5), mainOnce("wiperIn"), wait(1.5),
                  mainLoop("wiperBlink"), arm(kFloor)})
            .through("grid")
            .runsOn("wiper"),
        // The mop goes off screen when the floor is clean, and the grid with
        // it: the room is done.
        row::rub(kFloor, "wiper", "wiper", "floorDust4", kWiperHome, {pause("main", kWiperRest), show(kFloorHands)},
                 [] {
                     RubCues r = dusting(kSpongeSound, kFloorDirt, kFloorHands);
                     r.onFinal.push_back(place("grid", kGridGone));
                     return r;
                 }(),
                 {praise(), wait(1.5), handAt(kHandAtBottle), arm(kWaterBottle)}, {mainLoop("wiperBlink")})
            .withEmitter("dustPart4")
            .doneAt(kWiperGone)
            .lettingGo({hide(kFloorHands)}),
        row::tap(kWaterBottle, "waterBottle",
                 {move("waterBottle", 0.2, kBottleGone), wait(0.2), sound(kIntoBoxSound), wait(0.5), praise(),
                  wait(1.5), pulse("pic0"), arm(kPicture)})
            .hidingHand()
            .runsOn("waterBottle"),
        row::tap(kPicture, "pic0",
                 {hide("pic0"), stopActions("pic0"), show("pic1"), sound(kIntoBoxSound), wait(0.5), praise(), wait(1.5),
                  pulse("paint0"), arm(kPainting)})
            .runsOn("pic0"),
        // The last room task leads into the bathroom: the boy gets into the
        // tub, the bath panel shows and its tools come in.
        row::tap(kPainting, "paint0",
                 {run([this] { bathingBoy_ = bathingGirl_ = false; }), hide("paint0"), stopActions("paint0"),
                  show("paint1"), sound(kIntoBoxSound), wait(0.5), praise(), wait(1.5), mainOnce("boyIn"), wait(1),
                  run([this] { bathingBoy_ = true; }), show("Spa"), wait(1), once("spa", "itemsIn"), wait(2),
                  loop("spa", "soap"), arm(kSoap)})
            .runsOn("paint0"),
    };
}

// The five toys, dropped into the box in any order. Each drop shows that toy
// sinking into the box; the fifth brings the task buttons back.
StepRow GamePlaySceneCleaning::toyRow() {
    std::vector<CountedItem> toys;
    for (int n = 1; n <= kToyCount; ++n) {
        const std::string toy = numbered("toy", n);
        Node* placed = node(toy);
        toys.push_back(
            {toy,
             placed ? placed->position() : Vec2{},
             {stopActions(toy), handAt(kHandAtBox), run([this, toy] {
                  // Dragged above everything else in the room.
                  if (Node* t = node(toy)) t->setLocalZ(1);
              })},
             {gateClose(), show("itemDrop"), scaleTo(toy, 0), mainOnce("itemDrop"),
              texture("itemDrop", "btnItems/" + std::to_string(n) + ".png"), sound(kIntoBoxSound), wait(1.5)},
             {pulse(toy)}});
    }
    return row::countedDrags(kToys, "", "boxBack", std::move(toys), {},
                             {randomSound(kVoices, 9), celebrate(), gateOpen()},
                             {sound("sounds/completion.mp3"), gateOpen(), celebrate(), randomSound(kVoices, 9), wait(2),
                              mainOnce("binOut"), show("grid"), wait(2), pulse("grid/btn2"), arm(kWall)})
        .runsOn(".")
        .claims();
}

// --- the bath ------------------------------------------------------------------------------------------
// The soap, the shower and the towel, each rubbed over the baby's head: the
// foam grows over the dirt, the shower washes it off and leaves drops, the
// towel dries them. The boy's towel hands over to the girl; hers ends the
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
        row::rub(kSoap, "Spa/soap", "Spa/soap", "Spa/dummySpa", kSoapHome,
                 {pause("spa", kSpaRest), handAt(kHandAtHead)}, soaping,
                 {praise(), wait(1.5), loop("spa", "shower"), arm(kShower)}, {wait(0.2), loop("spa", "soap")})
            .withEmitter("soapPart"),
        row::rub(kShower, "Spa/shower", "Spa/shower1", "Spa/dummySpa", kSoapHome,
                 {hide("Spa/shower"), show("Spa/shower1"), pause("spa", kSpaRest), handAt(kHandAtHead)}, rinsing,
                 {show("Spa/shower"), hide("Spa/shower1"), praise(), wait(1.5), loop("spa", "towel"), arm(kTowel)},
                 {show("Spa/shower"), hide("Spa/shower1"), wait(0.2), loop("spa", "shower")})
            .withEmitter("Spa/shower1/showerParticles")
            .doneAt(kShowerDone),
        row::rub(kTowel, "Spa/towel", "Spa/towel1", "Spa/dummySpa", kTowelHome,
                 {hide("Spa/towel"), show("Spa/towel1"), pause("spa", kSpaRest), handAt(kHandAtHead)}, drying,
                 towelDone, {show("Spa/towel"), hide("Spa/towel1"), wait(0.2), loop("spa", "towel")})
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
    return {
        stopSounds(),       wait(1),     mainOnce("gridIn"), startIdle(), sound("sounds/tool/startRoom.mp3"), wait(3),
        pulse("grid/btn1"), arm(kToyBox)};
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

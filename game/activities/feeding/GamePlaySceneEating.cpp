#include "activities/feeding/GamePlaySceneEating.h"

#include <optional>
#include <string>

#include "engine/layout/Timeline.h"

using engine::Scene;
using engine::Vec2;
using namespace cue;

namespace {
using Meal = GamePlaySceneEating;

FrameConfig eatingFrame() {
    FrameConfig c;
    c.number = 5;
    c.physics = true;
    c.interstitial = FrameConfig::Interstitial::OnEnter;
    c.homeHandPointerPosition = 1;
    c.homeWithInterScene = true;
    c.trailAgainAfterRows = true;
    return c;
}

const char* const kStartVoice = "sounds/tool/startEat.mp3";
const char* const kPouring = "sounds/tool/pouring-liquid.mp3";
const char* const kSugarPouring = "sounds/tool/suger-pouring.mp3";
const char* const kMixing = "sounds/tool/mixtur-pouring.mp3";
const char* const kKnifeSound = "sounds/tool/knife.mp3";
const char* const kDrinking = "sounds/tool/feeder-drink.mp3";
const char* const kEating = "sounds/tool/eating.mp3";
const char* const kCompletion = "sounds/completion.mp3";

const Vec2 kBowl{390, 210};  // where the hand points while the bowl's tools are dragged
const Vec2 kSpoonHome{894, 143};

// The finger takes a tool: whatever it was still doing (a flight home and
// the hint after it, from a let-go a moment ago) stops, the tool's timeline
// shows it at rest and holds, and the hand points where it goes.
Script grab(const std::string& tool, const std::string& timeline, int restFrame, std::optional<Vec2> hand) {
    Script s{stopActions(tool), gateOpen(), pause(timeline, restFrame)};
    if (hand) s.push_back(handAt(*hand));
    return s;
}

// Let go early: back home, and 0.2 s later the hint again.
Script hintAgain(const std::string& timeline, const std::string& hint) {
    return {wait(0.2), loop(timeline, hint)};
}

// A cut of fruit i: the knife cuts, the fruit falls apart and the praise
// comes; then the next fruit comes onto the board, or, after the fourth,
// the knife and the board go and the blender comes in.
Script cut(int fruit) {
    const std::string cutOpen = "fruit" + std::to_string(fruit);
    const Script cutting{
        wait(0.2), mainOnce("knifeMove"), soundLoop(kKnifeSound), wait(2), once("fruits", cutOpen), wait(2), praise()};
    if (fruit < Meal::kFruits) {
        const std::string bringNext = "fruitIn" + std::to_string(fruit + 1);
        return cutting +
               Script{wait(1), once("fruits", bringNext), wait(1.5), mainLoop("knife"), arm(Meal::kKnife, fruit + 1)};
    }
    return cutting + Script{wait(1.5),
                            mainOnce("knifeOut"),
                            once("fruits", "fruitOut"),
                            wait(1.5),
                            once("fruits", "jugIn"),
                            wait(1.5),
                            loop("fruits", "hand1"),
                            arm(Meal::kTray)};
}

// Spoon trip k: a spoonful to the baby's mouth; the first four end with a
// voice line and the spoon's hint, the fifth (onLast) moves on to the glass.
Script spoonful(int trip) {
    const Script feeding{gateClose(), once("eat", "spoonMove"), soundLoop(kEating), wait(4)};
    if (trip == Meal::kSpoonfuls) return feeding;
    return feeding + Script{praise(), loop("eat", "spoonBlink"), arm(Meal::kSpoonTrips, trip + 1), gateOpen()};
}
}  // namespace

Scene* GamePlaySceneEating::createScene() {
    return createPhysicsActivityScene<GamePlaySceneEating>();
}

GamePlaySceneEating* GamePlaySceneEating::create(engine::PhysicsWorld* world) {
    return createPhysicsActivityLayer<GamePlaySceneEating>(world);
}

GamePlaySceneEating::GamePlaySceneEating() : ActivityFrame(eatingFrame()) {}

bool GamePlaySceneEating::init(engine::PhysicsWorld* world) {
    return initFrame(world);
}

// Each drag row: the tool, where it goes, its home; the grab; the script on
// the tool once it gets there; the hint after a let-go.
std::vector<StepRow> GamePlaySceneEating::rows() {
    std::vector<CountedItem> cuts;
    for (int fruit = 1; fruit <= kFruits; ++fruit) cuts.push_back({"", {}, {}, cut(fruit), {}});
    std::vector<CountedItem> trips;
    for (int trip = 1; trip <= kSpoonfuls; ++trip)
        // The spoon's hint comes back as it lands, 0.2 s after the let-go.
        trips.push_back({"", kSpoonHome, {}, spoonful(trip), {loop("eat", "spoonBlink")}});

    return {
        row::drag(kJug, "jug", "bowlUpper", {107, 234}, grab("jug", "main", 55, kBowl),
                  {wait(0.5), mainOnce("jugMove"), soundLoop(kPouring), wait(5.5), praise(), wait(1.5),
                   mainLoop("suger"), arm(kSugar)},
                  hintAgain("main", "jug")),
        row::drag(kSugar, "suger", "bowlUpper", {200, 128}, grab("suger", "main", 260, kBowl),
                  {wait(0.5), mainOnce("sugerMove"), soundLoop(kSugarPouring), wait(3.5), praise(), wait(1.5),
                   mainLoop("cerelac"), arm(kCereal)},
                  hintAgain("main", "suger")),
        row::drag(kCereal, "cerelac", "bowlUpper", {551, 187}, grab("cerelac", "main", 430, kBowl),
                  {wait(0.5), mainOnce("cerelacMove"), soundLoop(kSugarPouring), wait(5.5), praise(), wait(1.5),
                   mainLoop("spoon"), arm(kSpoon)},
                  hintAgain("main", "cerelac")),
        row::drag(
            kSpoon, "spoon", "bowlUpper", {523, 90}, grab("spoon", "main", 680, kBowl),
            {wait(0.5), mainOnce("spoonMove"), soundLoop(kMixing), wait(6), praise(), wait(1.5), mainOnce("bowlOut"),
             wait(1), once("fruits", "fruitIn1"), wait(1), mainLoop("knife"), arm(kKnife, 1)},
            hintAgain("main", "spoon")),
        row::countedTaps(kKnife, "knife", cuts).runsOn("knife"),
        row::drag(kTray, "tray", "shakeJug", {435, 155}, grab("tray", "fruits", 785, std::nullopt),
                  {wait(0.5), once("fruits", "trayMove"), wait(3.5), praise(), wait(1.5), once("fruits", "milkIn"),
                   wait(1), loop("fruits", "milkBlink"), arm(kMilkBox)},
                  hintAgain("fruits", "hand1")),
        row::drag(kMilkBox, "milkBox", "shakeJug", {435, 135}, grab("milkBox", "fruits", 1005, Vec2{190, 410}),
                  {wait(0.5), once("fruits", "milkMove"), soundLoop(kPouring), wait(5.5), praise(), wait(1.5),
                   handAt({192, 178}), arm(kMachine)},
                  hintAgain("fruits", "milkBlink")),
        row::tap(kMachine, "machine",
                 {wait(0.3), once("fruits", "machine"), wait(6.5), praise(), wait(1.5), loop("fruits", "hand2"),
                  arm(kShakeJug)})
            .hidingHand()
            .runsOn("machine"),
        row::drag(kShakeJug, "shakeJug", "glass", {177, 305}, grab("shakeJug", "fruits", 1425, std::nullopt),
                  {wait(0.5), once("fruits", "shake"), soundLoop(kMixing), wait(7), praise(), wait(1.5),
                   once("fruits", "shakeOut"), wait(1.5), once("eat", "eatIn"), wait(1.5), loop("eat", "spoonBlink"),
                   arm(kSpoonTrips, 1)},
                  hintAgain("fruits", "hand2")),
        // A spoon taken stops the touch: the rows below it are not tried.
        row::countedDrags(kSpoonTrips, "babySpoon", "spoonDummy", trips, grab("babySpoon", "eat", 95, Vec2{830, 210}),
                          {},
                          {stopSounds(), sound(kCompletion), gateOpen(), celebrate(),
                           randomSound("sounds/expressions/", 9), wait(2), loop("eat", "glassblink"), arm(kGlass)})
            .runsOn(".")
            .claims(),
        row::drag(kGlass, "babyGlass", "dummy1", {487, 165}, grab("babyGlass", "eat", 315, Vec2{570, 390}),
                  {wait(0.5), once("eat", "glassMove"), soundLoop(kDrinking), wait(3.5), praise(), wait(1.5),
                   loop("eat", "feederBlink"), arm(kFeeder)},
                  hintAgain("eat", "glassblink")),
        row::drag(kFeeder, "feeder", "dummy2", {131, 195}, grab("feeder", "eat", 480, Vec2{830, 335}),
                  {wait(0.5), once("eat", "feederMove"), soundLoop(kDrinking), wait(3.5), praise(), wait(1.5),
                   loop("eat", "food1"), arm(kFood1)},
                  hintAgain("eat", "feederBlink")),
        row::drag(kFood1, "food1", "dummy1", {327, 130}, grab("food1", "eat", 680, Vec2{560, 390}),
                  {wait(0.5), once("eat", "foodMove1"), soundLoop(kEating), wait(1.5), praise(), wait(1.5),
                   loop("eat", "food2"), arm(kFood2)},
                  hintAgain("eat", "food1")),
        row::drag(kFood2, "food2", "dummy3", {261, 153}, grab("food2", "eat", 805, Vec2{325, 415}),
                  {wait(0.5), once("eat", "foodMove2"), soundLoop(kEating), wait(1.5), praise(), wait(1.5), ending()},
                  hintAgain("eat", "food2")),
    };
}

void GamePlaySceneEating::buildScene() {
    loadMainLayout("Level4.csb")->gotoFrameAndPause(0);
    attachTimeline("bg", "bg", "Level4Bg.csb")->play("curtain", true);
    attachTimeline("boy", "bg/babyBoy", "Level4Boy.csb")->play("Breathing", true);
    attachTimeline("girl", "bg/babyGirl", "Level4Girl.csb")->play("Breathing", true);
    attachTimeline("mother", "bg/mummy", "Level4Mummy.csb")->play("Breathing", true);
    attachTimeline("fruits", "Fruits", "Level4Fruits.csb");
    attachTimeline("eat", "Eating", "Level4Eat.csb");
    for (const char* path : {"bowlUpper",
                             "jug",
                             "suger",
                             "cerelac",
                             "spoon",
                             "knife",
                             "Fruits/tray",
                             "Fruits/milkBox",
                             "Fruits/machine",
                             "Fruits/shakeJug",
                             "Fruits/glass",
                             "Eating/babySpoon",
                             "Eating/babyGlass",
                             "Eating/feeder",
                             "Eating/food1",
                             "Eating/food2",
                             "Eating/spoonDummy",
                             "Eating/dummy1",
                             "Eating/dummy2",
                             "Eating/dummy3"})
        node(path);
    setSteps(rows());
}

// No tool reacts before the jug's hint, 3 s in.
Script GamePlaySceneEating::openingScript() {
    return {stopSounds(), sound(kStartVoice), wait(1),  startIdle(), sound(kStartVoice),
            wait(2),      mainLoop("jug"),    arm(kJug)};
}

std::vector<Script> GamePlaySceneEating::idleScripts() {
    return {
        {wait(0.5), once("boy", "ani1"), wait(2.5), once("boy", "Breathing"), wait(3.5), once("boy", "ani2"), wait(2)},
        {wait(0.5), once("girl", "Breathing"), wait(2.5), once("girl", "ani1"), wait(3.5)},
        {wait(0.5), once("mother", "Breathing"), wait(2.5), once("mother", "ani1"), wait(4.5), once("mother", "ani2"),
         wait(4.5)},
    };
}

/*
 * Describes the meal as data: a table of steps, each with a script of waits, animations and sounds
 * that runs when the step is done. The opening script arms the first step, and each step's script
 * arms the one after it, from filling the bowl through cutting fruit and blending to feeding,
 * until the last food runs the ending. The steps are handed to the activity frame once the layouts
 * and their timelines are in place. Scripts reach timelines and nodes by name, so a name has to
 * match between the scene's set-up and the steps.
 */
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
    c.chromeAtSetUp = true;
    c.handNudge = FrameConfig::HandNudge::Ease;
    c.interstitial = FrameConfig::Interstitial::OnEnter;
    c.homeHandPointerPosition = 1;
    c.homeWithInterScene = true;
    c.trailAgainAfterRows = true;
    return c;
}

// Some sounds serve several steps, so replacing one file is heard in each of them: the milk pours
// with the jug's sound, the cereal with the sugar's, and the blender jug shares the spoon's mixing
// sound.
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

// The finger takes a tool: the meal opens the touch gate at every grab, and
// the hand points where the tool goes. (The row's hint rests the tool's
// timeline at its rest frame.)
Script grab(std::optional<Vec2> hand) {
    // Without a point the script leaves the hand alone, as for the tray and the blender jug.
    Script s{gateOpen()};
    if (hand) s.push_back(handAt(*hand));
    return s;
}

// A cut of fruit i: the knife cuts, the fruit falls apart and the praise
// comes; then the next fruit comes onto the board, or, after the fourth,
// the knife and the board go and the blender comes in.
Script cut(int fruit) {
    // Fruits count from 1 and the names are built from the number: cut(2) plays "fruit2", then
    // brings "fruitIn3" and arms the knife for cut 3. The waits add up to 4.2 s before the praise
    // and 2.5 s more before the knife can cut again.
    const std::string cutOpen = "fruit" + std::to_string(fruit);
    const Script cutting{
        wait(0.2), mainOnce("knifeMove"), soundLoop(kKnifeSound), wait(2), once("fruits", cutOpen), wait(2), praise()};
    if (fruit < Meal::kFruits) {
        const std::string bringNext = "fruitIn" + std::to_string(fruit + 1);
        return cutting + Script{wait(1), once("fruits", bringNext), wait(1.5), arm(Meal::kKnife, fruit + 1)};
    }
    // The last cut must not arm the knife again, as there is no further fruit to bring in. It arms
    // the tray instead, 4.5 s after the praise, once the knife, the fruit and the blender have had
    // their moves.
    return cutting + Script{wait(1.5),       mainOnce("knifeOut"),    once("fruits", "fruitOut"),
                            wait(1.5),       once("fruits", "jugIn"), wait(1.5),
                            arm(Meal::kTray)};
}

// Spoon trip k: a spoonful to the baby's mouth; the first four end with a
// voice line and the next trip armed (the spoon's hint with it), the fifth
// (onLast) moves on to the glass.
Script spoonful(int trip) {
    // The gate that the grab opened closes for the 4 s of feeding. On the last trip this script
    // ends with the gate still closed, and the row's onLast opens it; dropping gateOpen() there
    // would leave the gate closed when the glass is armed.
    const Script feeding{gateClose(), once("eat", "spoonMove"), soundLoop(kEating), wait(4)};
    if (trip == Meal::kSpoonfuls) return feeding;
    // The next trip is armed before the gate opens, so the spoon is ready by the time a touch gets
    // through.
    return feeding + Script{praise(), arm(Meal::kSpoonTrips, trip + 1), gateOpen()};
}
}  // namespace

Scene* GamePlaySceneEating::createScene() {
    return createPhysicsActivityScene<GamePlaySceneEating>();
}

GamePlaySceneEating* GamePlaySceneEating::create(engine::PhysicsWorld* world) {
    return createPhysicsActivityLayer<GamePlaySceneEating>(world);
}

// The settings come from a free function because the base class is constructed before any member
// of this class exists.
GamePlaySceneEating::GamePlaySceneEating() : ActivityFrame(eatingFrame()) {}

bool GamePlaySceneEating::init(engine::PhysicsWorld* world) {
    return initFrame(world);
}

// Each drag row: the tool, where it goes, its home; the grab; the script on
// the tool once it gets there; its hint, and the rest frame a grab holds.
std::vector<StepRow> GamePlaySceneEating::rows() {
    // Item 1 of the list is the cut of fruit 1, matching the number given to arm(kKnife, 1). The
    // list is moved into the knife's row below, so it must not be read after that.
    std::vector<CountedItem> cuts;
    for (int fruit = 1; fruit <= kFruits; ++fruit) cuts.push_back({.onDone = cut(fruit)});
    // The spoon goes home to the same place on every trip; only the script differs, by its trip
    // number.
    std::vector<CountedItem> trips;
    for (int trip = 1; trip <= kSpoonfuls; ++trip) trips.push_back({.home = kSpoonHome, .onDone = spoonful(trip)});

    // The order of play comes from the arm() calls, not from the order of the rows. To insert a
    // step, point the arm() of the step before it at the new one and end the new script by arming
    // the step after. Row order still matters for touches: the baby's spoon claims its touch,
    // which keeps it from the glass, the feeder and the foods listed below it. The waits in a drop
    // set the pause before the next tool: for the jug, 0.5 + 5.5 + 1.5 = 7.5 s before the sugar is
    // armed.
    return {
        row::drag({.step = kJug,
                   .tool = "jug",
                   .zone = "bowlUpper",
                   .home = {107, 234},
                   .onGrab = grab(kBowl),
                   .onDrop = {wait(0.5), mainOnce("jugMove"), soundLoop(kPouring), wait(5.5), praise(), wait(1.5),
                              arm(kSugar)}})
            .hinting("main", "jug")
            .restingAt(55),
        row::drag({.step = kSugar,
                   .tool = "suger",
                   .zone = "bowlUpper",
                   .home = {200, 128},
                   .onGrab = grab(kBowl),
                   .onDrop = {wait(0.5), mainOnce("sugerMove"), soundLoop(kSugarPouring), wait(3.5), praise(),
                              wait(1.5), arm(kCereal)}})
            .hinting("main", "suger")
            .restingAt(260),
        row::drag({.step = kCereal,
                   .tool = "cerelac",
                   .zone = "bowlUpper",
                   .home = {551, 187},
                   .onGrab = grab(kBowl),
                   .onDrop = {wait(0.5), mainOnce("cerelacMove"), soundLoop(kSugarPouring), wait(5.5), praise(),
                              wait(1.5), arm(kSpoon)}})
            .hinting("main", "cerelac")
            .restingAt(430),
        row::drag({.step = kSpoon,
                   .tool = "spoon",
                   .zone = "bowlUpper",
                   .home = {523, 90},
                   .onGrab = grab(kBowl),
                   .onDrop = {wait(0.5), mainOnce("spoonMove"), soundLoop(kMixing), wait(6), praise(), wait(1.5),
                              mainOnce("bowlOut"), wait(1), once("fruits", "fruitIn1"), wait(1), arm(kKnife, 1)}})
            .hinting("main", "spoon")
            .restingAt(680),
        // The knife blinks until a cut replaces its animation.
        row::countedTaps({.step = kKnife, .node = "knife", .items = std::move(cuts)})
            .hinting("main", "knife")
            .runsOn("knife"),
        row::drag({.step = kTray,
                   .tool = "tray",
                   .zone = "shakeJug",
                   .home = {435, 155},
                   .onGrab = grab(std::nullopt),
                   .onDrop = {wait(0.5), once("fruits", "trayMove"), wait(3.5), praise(), wait(1.5),
                              once("fruits", "milkIn"), wait(1), arm(kMilkBox)}})
            .hinting("fruits", "hand1")
            .restingAt(785),
        row::drag({.step = kMilkBox,
                   .tool = "milkBox",
                   .zone = "shakeJug",
                   .home = {435, 135},
                   .onGrab = grab(Vec2{190, 410}),
                   .onDrop = {wait(0.5), once("fruits", "milkMove"), soundLoop(kPouring), wait(5.5), praise(),
                              wait(1.5), handAt({192, 178}), arm(kMachine)}})
            .hinting("fruits", "milkBlink")
            .restingAt(1005),
        row::tap(kMachine, "machine",
                 {wait(0.3), once("fruits", "machine"), wait(6.5), praise(), wait(1.5), arm(kShakeJug)})
            .hidingHand()
            .runsOn("machine"),
        row::drag(
            {.step = kShakeJug,
             .tool = "shakeJug",
             .zone = "glass",
             .home = {177, 305},
             .onGrab = grab(std::nullopt),
             .onDrop = {wait(0.5), once("fruits", "shake"), soundLoop(kMixing), wait(7), praise(), wait(1.5),
                        once("fruits", "shakeOut"), wait(1.5), once("eat", "eatIn"), wait(1.5), arm(kSpoonTrips, 1)}})
            .hinting("fruits", "hand2")
            .restingAt(1425),
        // A spoon taken stops the touch: the rows below it are not tried. Its
        // hint comes back as it lands, 0.2 s after the let-go.
        row::countedDrags({.step = kSpoonTrips,
                           .node = "babySpoon",
                           .zone = "spoonDummy",
                           .items = trips,
                           .onGrab = grab(Vec2{830, 210}),
                           .onLast = {stopSounds(), sound(kCompletion), gateOpen(), celebrate(),
                                      randomSound("sounds/expressions/", 9), wait(2), arm(kGlass)}})
            .hinting("eat", "spoonBlink")
            .restingAt(95)
            .hintAfterLanding(0)
            .runsOn(".")
            .claims(),
        row::drag({.step = kGlass,
                   .tool = "babyGlass",
                   .zone = "dummy1",
                   .home = {487, 165},
                   .onGrab = grab(Vec2{570, 390}),
                   .onDrop = {wait(0.5), once("eat", "glassMove"), soundLoop(kDrinking), wait(3.5), praise(), wait(1.5),
                              arm(kFeeder)}})
            .hinting("eat", "glassblink")
            .restingAt(315),
        row::drag({.step = kFeeder,
                   .tool = "feeder",
                   .zone = "dummy2",
                   .home = {131, 195},
                   .onGrab = grab(Vec2{830, 335}),
                   .onDrop = {wait(0.5), once("eat", "feederMove"), soundLoop(kDrinking), wait(3.5), praise(),
                              wait(1.5), arm(kFood1)}})
            .hinting("eat", "feederBlink")
            .restingAt(480),
        row::drag({.step = kFood1,
                   .tool = "food1",
                   .zone = "dummy1",
                   .home = {327, 130},
                   .onGrab = grab(Vec2{560, 390}),
                   .onDrop = {wait(0.5), once("eat", "foodMove1"), soundLoop(kEating), wait(1.5), praise(), wait(1.5),
                              arm(kFood2)}})
            .hinting("eat", "food1")
            .restingAt(680),
        row::drag({.step = kFood2,
                   .tool = "food2",
                   .zone = "dummy3",
                   .home = {261, 153},
                   .onGrab = grab(Vec2{325, 415}),
                   .onDrop = {wait(0.5), once("eat", "foodMove2"), soundLoop(kEating), wait(1.5), praise(), wait(1.5),
                              ending()}})
            .hinting("eat", "food2")
            .restingAt(805),
    };
}

void GamePlaySceneEating::buildScene() {
    // The main timeline is held at its first frame; the steps play its parts later, one animation
    // at a time.
    loadMainLayout("Level4.csb")->gotoFrameAndPause(0);
    // The first argument is the name by which scripts address the timeline, the second the node it
    // belongs to. Renaming "boy", "girl" or "mother" also means changing the idle scripts.
    attachTimeline("bg", "bg", "Level4Bg.csb")->play("curtain", true);
    attachTimeline("boy", "bg/babyBoy", "Level4Boy.csb")->play("Breathing", true);
    attachTimeline("girl", "bg/babyGirl", "Level4Girl.csb")->play("Breathing", true);
    attachTimeline("mother", "bg/mummy", "Level4Mummy.csb")->play("Breathing", true);
    // These two start no animation here: the steps play their parts, "fruits" from the first fruit
    // to the blender leaving, "eat" from the feeding on.
    attachTimeline("fruits", "Fruits", "Level4Fruits.csb");
    attachTimeline("eat", "Eating", "Level4Eat.csb");
    // Every tool and drop zone used in rows() is looked up here by its full path, while the rows
    // use only the last part, such as "tray" for "Fruits/tray". Keep this list in step with the
    // rows when a tool or zone is added or renamed.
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
    // The start voice is asked for twice, at once and again 1 s later when the idle animations
    // start. The closing arm(kJug) sets the whole chain going; without it no later step would ever
    // be armed.
    return {stopSounds(), sound(kStartVoice), wait(1), startIdle(), sound(kStartVoice), wait(2), arm(kJug)};
}

std::vector<Script> GamePlaySceneEating::idleScripts() {
    // One script for each of the boy, the girl and the mother, each using only its own timeline,
    // so they can run side by side. Their waits add up to different lengths, 8.5, 6.5 and 12 s,
    // and every gesture is preceded by a stretch of "Breathing" or a pause.
    return {
        {wait(0.5), once("boy", "ani1"), wait(2.5), once("boy", "Breathing"), wait(3.5), once("boy", "ani2"), wait(2)},
        {wait(0.5), once("girl", "Breathing"), wait(2.5), once("girl", "ani1"), wait(3.5)},
        {wait(0.5), once("mother", "Breathing"), wait(2.5), once("mother", "ani1"), wait(4.5), once("mother", "ani2"),
         wait(4.5)},
    };
}

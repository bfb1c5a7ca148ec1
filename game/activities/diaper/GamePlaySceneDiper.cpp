/*
 * Plays one chain of touch steps twice, once for each baby. The constructor has passRows() build a
 * table of rows per baby, and steps() hands out the table of the one whose turn it is. The opening
 * script arms the light alone; from then on the script of a finished step arms what comes next, so
 * a script that lost its arm() cue would leave the child stuck. The boy's last drop arms the girl
 * button, which changes the turn and arms the dirty diaper again, now with the girl's rows in
 * force. Cues name their nodes by layout path, so paths here and node names in the layout must
 * agree.
 */
#include "activities/diaper/GamePlaySceneDiper.h"

#include "engine/actions/MoveTo.h"
#include "engine/actions/Shorthands.h"
#include "engine/layout/Bone.h"
#include "engine/layout/Layout.h"

using engine::MoveTo;
using engine::Node;
using engine::Scene;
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
// The babies trade these two places when the girl's turn comes: the boy glides to the spot the
// girl has just left.
const Vec2 kBabyAway{-273.51, 211.52};
const Vec2 kMotherHere{745, 113};
const Vec2 kMotherAway{1200, 235};  // out of the grid's way
// The girl button waits at x 1040 and slides 143 to the left, to x 897, once the boy is done.
const Vec2 kGirlSelectAway{1040, 411.52};
const Vec2 kGirlSelectShown{897, 411.52};
// Serves both as the drag's home and as the spot the girl step puts "diperChange" back to, so each
// pass starts with the new diaper in the same place.
const Vec2 kNewDiaperHome{821, 137};

const char* const kSelectionDiaperSound = "sounds/tool/diperselection.mp3";
const char* const kIntoBinSound = "sounds/tool/dyper-put-in-bin.mp3";
const char* const kSmellySound = "sounds/smellyDiper.mp3";

}  // namespace

// Where a skin hangs on a baby's diaper bone.
std::string GamePlaySceneDiper::skinPath(Baby baby, const std::string& name) {
    // The girl's "diper" gives "Baby2/centerBone/bodyBone/diperBone/diper". The bones must stay
    // the same as the chain in skin(), which finds the node itself.
    return std::string(baby == Baby::Boy ? "Baby1" : "Baby2") + "/centerBone/bodyBone/diperBone/" + name;
}

// --- the steps of one baby's pass ------------------------------------------------------------------
// Both babies' tables hold every step; they differ in whose skins change and
// in how the pass ends (the boy's leads to the girl, the girl's to the popup).
// Taps celebrate and put the hand away; tools let go early fly home, and
// 0.2 s after they land their hint comes back.
std::vector<StepRow> GamePlaySceneDiper::passRows(Baby baby) {
    const bool boy = baby == Baby::Boy;
    // Hides the member skin() inside this method: it yields a path for the cues, not a node.
    auto skin = [baby](const char* name) { return skinPath(baby, name); };
    // The diaper button's script ends by arming all six picks (n = 1 to 6 gives steps 21 to 26),
    // and the tick's script disarms the same six.
    Script pickable, unpickable;
    for (int n = 1; n <= kDiapers; ++n) {
        pickable.push_back(arm(kPickFirst + n - 1));
        unpickable.push_back(disarm(kPickFirst + n - 1));
    }

    // Each rub step takes one point of opacity off the dirt. The final cue sets 0 outright, so the
    // skin ends clean however many steps the rubbing took.
    RubCues tissue;
    tissue.onStep = {opacityBy(skin("babyDirt"), -1)};
    tissue.onFinal = {opacityTo(skin("babyDirt"), 0)};
    // While the child rubs, the cream on the skin gains a point as the loose cream loses one; the
    // final cues bring both to their end state whatever values they had reached.
    RubCues cream;
    cream.onStep = {opacityBy(skin("babyCareem"), +1), opacityBy("applycareem", -1)};
    cream.onFinal = {opacityTo(skin("babyCareem"), 255), hide("applycareem")};

    // The 4.5 s wait covers the 4.5 s fade, so the praise comes when the powder is fully there.
    // With the other waits, 0.5 + 4.5 + 1.5 = 6.5 s pass before the cream is armed.
    Script powderDone{wait(0.5),
                      mainOnce("powderMove"),
                      fadeTo(skin("babyPowder"), 4.5, 255),
                      soundLoop("sounds/tool/powderapply.mp3"),
                      wait(4.5),
                      praise(),
                      wait(1.5)};
    if (boy) powderDone.push_back(sound("sounds/rashes-tube.mp3"));
    powderDone.push_back(arm(kCream));

    // Two seconds after the drop (0.5 + 1.5) the carried diaper is hidden and the skin on the baby
    // shown in the same moment. The pick gave both the same picture, so they pass for one diaper.
    Script newDiaperOn{wait(0.5), mainOnce("diperChange")};
    if (boy) newDiaperOn.push_back(sound(kIntoBinSound));
    newDiaperOn = newDiaperOn + Script{wait(1.5), hide("diperChange"), show(skin("diper")), praise(), wait(1.5)};
    // The button needs 0.2 s to slide in and is armed after 0.3 s, so it answers only once it
    // stands still.
    if (boy)
        newDiaperOn = newDiaperOn + Script{show("girlSelect"), move("girlSelect", 0.2, kGirlSelectShown),
                                           pulse("girlSelect"), wait(0.3), arm(kGirl)};
    else
        newDiaperOn.push_back(ending());

    // Waits inside a script set the pause before the next step answers: after the dirty diaper's
    // drop they add up to 0.5 + 1.5 + 1.5 + 1.5 + 2.5 = 7.5 s before the tissue is armed. Grabbing
    // that diaper swaps the skin for the loose "itemDrop", and no cue swaps it back when it is let
    // go early. In the girl's row the turn changes before the dirty diaper is armed, so steps()
    // already returns her table by then.
    std::vector<StepRow> rows{
        row::tap(kLight, "light",
                 {pause("main", 20), wait(1.5), mainOnce("binIn"), run([this] { setTurn(Baby::Boy); }), wait(1.5),
                  sound(kSmellySound), arm(kDirtyDiaper)})
            .celebrating()
            .hidingHand(),
        row::drag({.step = kDirtyDiaper,
                   .tool = "itemDrop",
                   .zone = "binFront",
                   .home = {281, 85},
                   .onGrab = {pause("main", 70), show("itemDrop"), hide(skin("dirtyDiper"))},
                   .onDrop = {wait(0.5), mainOnce("itemDrop"), sound(kIntoBinSound), wait(1.5), praise(), wait(1.5),
                              mainOnce("binOut"), wait(1.5), mainOnce("btnIn"), wait(2.5), arm(kTissue)}})
            .hinting("hint", "hand1")
            .restingAt(0),
        row::rub({.step = kTissue,
                  .touched = "tissueBox",
                  .tool = "tissue",
                  .zone = "dummy",
                  .home = {815, 217},
                  .onGrab = {show("tissue")},
                  .cues = tissue,
                  .onRubDone = {hide("tissue"), praise(), wait(1.5), arm(kPowder)},
                  .onHome = {hide("tissue")}})
            .hinting("hint", "handTissue")
            .restingAt(0),
        row::drag({.step = kPowder, .tool = "powder", .zone = "dummy", .home = {815, 217}, .onDrop = powderDone})
            .hinting("hint", "handPowder")
            .restingAt(0),
        row::drag({.step = kCream,
                   .tool = "careem",
                   .zone = "dummy",
                   .home = {892, 137},
                   .onDrop = {wait(0.5), mainOnce("careemMove"), wait(3.5), praise(), wait(1.5), arm(kCreamRub)}})
            .hinting("hint", "handCareem")
            .restingAt(0),
        row::rub({.step = kCreamRub,
                  .touched = "handDown",
                  .zone = "dummy",
                  .home = {261, 87},
                  .cues = cream,
                  .onRubDone = {pause("hint", 0), praise(), wait(1.5), arm(kDiaperButton)}})
            .hinting("hint", "handDown")
            .restingAt(360),
        row::tap(kDiaperButton, "diperBtn",
                 Script{show("gridDiper"), move("Mummy", 0.2, kMotherAway), wait(0.2), mainOnce("btnOut"), wait(1)} +
                     pickable)
            .pulsing("diperBtn")
            .celebrating()
            .hidingHand(),
        row::tap(kTick, "tickBtn",
                 Script{hide({"tickBtn", "gridDiper"}), move("Mummy", 0.2, kMotherHere)} + unpickable +
                     Script{wait(0.2), sound("sounds/tool/newdiaper.mp3"), arm(kNewDiaper)})
            .pulsing("tickBtn")
            .celebrating()
            .hidingHand(),
        row::drag(
            {.step = kNewDiaper, .tool = "diperChange", .zone = "dummy", .home = kNewDiaperHome, .onDrop = newDiaperOn})
            .hinting("hint", "handDiper")
            .restingAt(0),
        row::tap(kGirl, "girlSelect",
                 {hide("girlSelect"), run([this] { setTurn(Baby::Girl); }), move("Baby1", 0.5, kBabyAway),
                  move("Baby2", 0.5, kBabyHere), place("diperChange", kNewDiaperHome), wait(1.5), mainOnce("binIn"),
                  wait(1.5), sound(kSmellySound), arm(kDirtyDiaper)})
            .celebrating()
            .hidingHand(),
    };
    // The pick from the grid: the touched diaper grows, the tick shows and
    // pulses afresh as it is armed (a later pick starts its pulse again, so
    // they never pile up), and both babies' new diaper takes its picture.
    // Picking again is allowed until the tick.
    for (int n = 1; n <= kDiapers; ++n) {
        // For n = 3 this is "gridDiper/selectDiper3" with the picture "diper/3.png", picked by
        // step 23.
        const std::string choice = "gridDiper/selectDiper" + std::to_string(n);
        const std::string picture = "diper/" + std::to_string(n) + ".png";
        Script pick;
        // All six go back to normal size first, the chosen one included, so an earlier pick does
        // not stay enlarged; the 1.1 must therefore follow this loop.
        for (int other = 1; other <= kDiapers; ++other)
            pick.push_back(scaleTo("gridDiper/selectDiper" + std::to_string(other), 1.0));
        pick = pick +
               Script{scaleTo(choice, 1.1), show("tickBtn"),
                      texture({skinPath(Baby::Boy, "diper"), skinPath(Baby::Girl, "diper"), "diperChange"}, picture),
                      show("diperChange"), arm(kTick)};
        rows.push_back(row::tap(kPickFirst + n - 1, choice, pick)
                           .through("gridDiper")
                           .withSound(kSelectionDiaperSound)
                           .staysArmed());
    }
    return rows;
}

// --- scene -----------------------------------------------------------------------------------------
Scene* GamePlaySceneDiper::createScene() {
    return createPlainActivityScene<GamePlaySceneDiper>();
}

GamePlaySceneDiper* GamePlaySceneDiper::create() {
    return createActivityLayer<GamePlaySceneDiper>();
}

// The tables are built before any layout is loaded. That works because the rows hold paths and
// lambdas to be used later, and passRows() reads no node while building them.
GamePlaySceneDiper::GamePlaySceneDiper()
    : ActivityFrame(diaperFrame()), boyRows_(passRows(Baby::Boy)), girlRows_(passRows(Baby::Girl)) {}

bool GamePlaySceneDiper::init() {
    return initFrame();
}

void GamePlaySceneDiper::buildScene() {
    loadMainLayout("Level1.csb");
    layout_ = layoutRoot();
    attachTimeline("hint", "Indication", "Level1Indication.csb");

    mother_ = layout_->requireChild("Mummy");
    attachTimeline("mother", "Mummy", "Level1Mother.csb");
    mother_->runAction(MoveTo::create(0.2, kMotherHere));

    // resetSkins() reaches the skins through these two pointers, so they must be set before it is
    // called below.
    boy_ = layout_->requireChild("Baby1");
    girl_ = layout_->requireChild("Baby2");
    auto settle = [this](const char* name, const char* baby, const char* file, Vec2 at) {
        attachTimeline(name, baby, file)->play("Breathing", true);
        node(baby)->runAction(MoveTo::create(0.2, at));
    };
    settle("boy", "Baby1", "Level1BabyBoy.csb", kBabyHere);
    settle("girl", "Baby2", "Level1BabyGirl.csb", kBabyAway);
    resetSkins(Baby::Boy);
    resetSkins(Baby::Girl);

    // The nodes found here are not kept, as the rows address them by name.
    for (const char* name : {"light", "itemDrop", "binFront", "tissueBox", "powder", "careem", "diperBtn", "dummy"})
        layout_->requireChild(name);
    layout_->requireChild("tissue")->setVisible(false);
    // Full opacity is the starting point for the cream rub, which takes it down step by step.
    layout_->requireChild("applycareem")->setOpacity(255);
    Node* tick = layout_->requireChild("tickBtn");
    tick->setScale(0);
    tick->setVisible(false);
    layout_->requireChild("diperChange")->setVisible(false);
    Node* grid = layout_->requireChild("gridDiper");
    grid->setVisible(false);
    for (int n = 1; n <= kDiapers; ++n) grid->requireChild("selectDiper" + std::to_string(n));
    layout_->requireChild("girlSelect")->runAction(MoveTo::create(0.2, kGirlSelectAway));
    Node* bar = layout_->requireChild("bar");
    bar->setVisible(false);
    bar->setLocalZ(1);
    bar->requireChild("inner");
    layout_->requireChild("Indication")->requireChild("handDown");
}

// Puts every skin at the opposite end from where the rows take it: the dirt goes from 255 to 0,
// powder and cream from 0 to 255, and the two diapers change places by visibility. Both babies are
// reset while the scene is built, so the girl is ready long before her turn.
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
    return {wait(2), sound("sounds/startBaby.mp3"), showHand(), arm(kLight), startIdle()};
}

std::vector<Script> GamePlaySceneDiper::idleScripts() {
    // The names are those given to attachTimeline() in buildScene(). The wait after each clip
    // gives it time to play before the next one replaces it; one run lasts 6.5 s for a baby and 12
    // s for the mother.
    return {
        {wait(0.5), once("boy", "ani1"), wait(2.5), once("boy", "Breathing"), wait(3.5)},
        {wait(0.5), once("girl", "ani1"), wait(2.5), once("girl", "Breathing"), wait(3.5)},
        {wait(0.5), once("mother", "ani2"), wait(4), once("mother", "Breathing"), wait(3.5), once("mother", "ani1"),
         wait(4)},
    };
}

const std::vector<StepRow>& GamePlaySceneDiper::steps() const {
    // Until the light is tapped neither flag is set, and the boy's table is used; the light's own
    // row comes from there.
    return girlsTurn_ ? girlRows_ : boyRows_;
}

// The only place that writes the flags, and it writes both, so they are never true together.
void GamePlaySceneDiper::setTurn(Baby baby) {
    boysTurn_ = baby == Baby::Boy;
    girlsTurn_ = baby == Baby::Girl;
}

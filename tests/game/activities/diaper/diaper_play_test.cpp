// The diaper change played through: both babies on schedule to the popup,
// the pick from the grid, drops let go too early, and the next button.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "activities/ActivitySequence.h"
#include "activities/diaper/GamePlaySceneDiper.h"
#include "engine/core/Director.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Audio.h"
#include "game/activities/ActivityPlay.h"
#include "game/activities/FrameProbe.h"
#include "screens/LevelUp.h"

using namespace activity_test;
using Step = GamePlaySceneDiper::Step;
using Baby = GamePlaySceneDiper::Baby;
using engine::Vec2;

namespace {
GamePlaySceneDiper* diaper(ActivityPlay& p) {
    return p.scene<GamePlaySceneDiper>();
}

// The child picks the third diaper of the grid.
void pickTheThirdDiaper(ActivityPlay& p) {
    // Diaper n has the pick id kPickFirst + n - 1, so diaper 1 is kPickFirst and diaper 3 is
    // kPickFirst + 2. Every id but that last one goes to avoid, which leaves the third diaper as
    // the one to pick.
    std::set<int> others;
    for (int n = 1; n <= GamePlaySceneDiper::kDiapers; ++n)
        if (n != 3) others.insert(GamePlaySceneDiper::kPickFirst + n - 1);
    p.avoid(others);
}

// One step of the harness clock, used as the tolerance for when the opening voice may start.
constexpr double kFrame = 1.0 / 30;

using Expected = std::vector<std::pair<double, std::string>>;  // offset from the step's take, event

// One pass of steps B to J (the boy's, or the girl's with `boy` false).
std::vector<std::pair<int, Expected>> passSchedule(bool boy) {
    // The two passes share their timing and differ in a few cues: the rash tube line and the bin
    // sound of the new diaper are expected for the boy, the stars and the congratulation for the
    // girl, whose new diaper ends the activity.
    Expected powder = {
        {0.5, "anim powderMove"}, {0.5, "loop sounds/tool/powderapply.mp3"}, {5.0, "praise"}, {6.5, "hint handCareem"}};
    if (boy) powder.push_back({6.5, "once sounds/rashes-tube.mp3"});
    Expected newDiaper = {{0.5, "anim diperChange"}, {2.0, "praise"}};
    // This entry is earlier than the one before it, which does no harm: each expected event is
    // looked up by its own time, not by its place in the list.
    if (boy) newDiaper.push_back({0.5, "once sounds/tool/dyper-put-in-bin.mp3"});
    if (!boy) {
        newDiaper.push_back({3.5, "once sounds/star-particles-2.mp3"});
        newDiaper.push_back({3.5, "once sounds/congratulation.mp3"});
    }
    std::vector<std::pair<int, Expected>> pass = {
        {Step::kDirtyDiaper,
         {{0.5, "anim itemDrop"},
          {0.5, "once sounds/tool/dyper-put-in-bin.mp3"},
          {2.0, "praise"},
          {3.5, "anim binOut"},
          {5.0, "anim btnIn"},
          {7.5, "hint handTissue"}}},
        // A rub is taken by its completing move; its script follows the 0.2 s flight home.
        {Step::kTissue, {{0, "once sounds/completion.mp3"}, {0.2, "praise"}, {1.7, "hint handPowder"}}},
        {Step::kPowder, powder},
        {Step::kCream, {{0.5, "anim careemMove"}, {4.0, "praise"}, {5.5, "hint handDown"}}},
        {Step::kCreamRub, {{0, "once sounds/completion.mp3"}, {0.2, "praise"}}},
        {Step::kDiaperButton, {{0.2, "anim btnOut"}}},
        {Step::kTick, {{0.2, "once sounds/tool/newdiaper.mp3"}, {0.2, "hint handDiper"}}},
        {Step::kNewDiaper, newDiaper},
    };
    // The hand-over to the girl has the same script as the light has for the boy, so her pass also
    // begins at the dirty diaper and needs no light step.
    if (boy)
        pass.push_back({Step::kGirl, {{1.5, "anim binIn"}, {3.0, "once sounds/smellyDiper.mp3"}, {3.0, "hint hand1"}}});
    return pass;
}

// Looks only at the direct children of the scene and returns the first popup, or null while none
// has been added.
LevelUp* popupOf(GamePlaySceneDiper* scene) {
    for (auto& child : scene->children())
        if (auto* popup = dynamic_cast<LevelUp*>(child.get())) return popup;
    return nullptr;
}
}  // namespace

TEST(DiaperChange, BothBabiesOnScheduleToThePopup) {
    ActivityPlay p(2);
    pickTheThirdDiaper(p);
    // Stops just short of the 2 s at which the opening voice starts, to show that the light cannot
    // be taken before it.
    p.h().wait(1.9);
    EXPECT_FALSE(diaper(p)->isArmed(Step::kLight)) << "the opening voice comes first";
    // Stopping as soon as the girl is taken lets the change of turn be checked before her own
    // steps are played.
    p.playUntilTaken(Step::kGirl);
    ASSERT_TRUE(diaper(p)->isGirlsTurn());
    EXPECT_FALSE(diaper(p)->isBoysTurn());
    p.playThrough();  // the girl's B to I
    // The last script runs until 3.5 s after its take; the rest of the wait is for the popup to
    // arrive and become ready.
    p.h().wait(6);

    // The opening: the voice line at 2 s with the hand pointer on the light.
    auto effects = p.h().trace("effect");
    ASSERT_FALSE(effects.empty());
    EXPECT_EQ(effects.front()["file"], "sounds/startBaby.mp3");
    EXPECT_NEAR(effects.front()["t"].get<double>(), 2.0, kFrame + 1e-6);

    // Every step taken once per pass in order, each followed by its script.
    std::vector<std::pair<int, Expected>> schedule = {
        {Step::kLight, {{1.5, "anim binIn"}, {3.0, "once sounds/smellyDiper.mp3"}, {3.0, "hint hand1"}}}};
    // The boy's pass has 9 entries and the girl's 8, as hers lacks the step that selects the girl.
    // With the opening light that makes 18 takes. The pick from the grid has no entry of its own.
    for (bool boy : {true, false})
        for (auto& entry : passSchedule(boy)) schedule.push_back(entry);
    // The sizes must match before the loop, which uses one index for both lists.
    ASSERT_EQ(p.takes().size(), schedule.size());
    for (std::size_t i = 0; i < schedule.size(); ++i) {
        auto& [step, expected] = schedule[i];
        ASSERT_EQ(p.takes()[i].step, step) << "take " << i;
        // Offsets count from the recorded take, not from the start of the scene, so a late take
        // does not shift what follows it: a tissue rub taken at 40.0 s must bring its praise at
        // 40.2 s.
        for (auto& [offset, what] : expected)
            EXPECT_TRUE(p.happened(what, p.takes()[i].t + offset))
                << "step " << step << " (take " << i << "): \"" << what << "\" expected at +" << offset << " s";
    }

    // Both babies changed: clean, powdered, creamed, the picked diaper on.
    for (Baby baby : {Baby::Boy, Baby::Girl}) {
        EXPECT_EQ(diaper(p)->skin(baby, "babyDirt")->opacity(), 0);
        EXPECT_EQ(diaper(p)->skin(baby, "babyPowder")->opacity(), 255);
        EXPECT_EQ(diaper(p)->skin(baby, "babyCareem")->opacity(), 255);
        EXPECT_FALSE(diaper(p)->skin(baby, "dirtyDiper")->isVisible());
        EXPECT_TRUE(diaper(p)->skin(baby, "diper")->isVisible());
        EXPECT_EQ(dynamic_cast<engine::Sprite*>(diaper(p)->skin(baby, "diper"))->textureName(), "diper/3.png");
    }
    EXPECT_NEAR(diaper(p)->babyNode(Baby::Girl)->position().x, 273.51, 1e-6);
    EXPECT_NEAR(diaper(p)->babyNode(Baby::Boy)->position().x, -273.51, 1e-6);
    EXPECT_TRUE(engine::Director::instance().audio().loopingEffects().empty());

    LevelUp* popup = popupOf(diaper(p));
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isReady());
    // Behind the popup the home and next buttons are shrunk to nothing.
    EXPECT_DOUBLE_EQ(FrameProbe(diaper(p)).homeButton()->scaleX(), 0.0);
    EXPECT_DOUBLE_EQ(FrameProbe(diaper(p)).nextButton()->scaleX(), 0.0);
    // Walks the steps as consecutive numbers from the light to the girl; once the activity is over
    // none of them may still be open.
    for (int step = Step::kLight; step <= Step::kGirl; ++step) EXPECT_FALSE(diaper(p)->isArmed(step));
    EXPECT_TRUE(p.h().assetProblems().empty()) << p.h().assetProblems().front();
}

// Taps diaper 3 too early, then 3 and 5 in time. The last pick must win everywhere it shows: on
// the thumbnails, on the skins of both babies and on the diaper to be dragged.
TEST(DiaperChange, ALaterPickReplacesTheEarlierOneBeforeTheTick) {
    ActivityPlay p(2);
    pickTheThirdDiaper(p);
    p.playUntil(Step::kDiaperButton);
    ASSERT_TRUE(p.waitArmed(Step::kDiaperButton));
    p.h().tap("diperBtn");
    EXPECT_TRUE(p.node("gridDiper")->isVisible());
    p.h().tap("gridDiper/selectDiper3");
    EXPECT_FALSE(diaper(p)->isArmed(Step::kTick)) << "the diapers can be picked only 1.2 s after the button";
    p.h().wait(1.2);

    // The trace holds the effects of the whole run, so its length now marks where the two picks
    // begin. Each of them must add one selection sound, and the earlier tap that came too soon is
    // left out of the count.
    const auto picks = p.h().trace("effect").size();
    p.h().tap("gridDiper/selectDiper3");
    p.h().tap("gridDiper/selectDiper5");
    int pickSounds = 0;
    auto effects = p.h().trace("effect");
    for (std::size_t i = picks; i < effects.size(); ++i)
        pickSounds += effects[i]["file"] == "sounds/tool/diperselection.mp3";
    EXPECT_EQ(pickSounds, 2);
    // Only the thumbnail picked last stays enlarged, so diaper 3 must have shrunk back from 1.1 to
    // 1.0 when 5 was picked.
    for (int n = 1; n <= GamePlaySceneDiper::kDiapers; ++n)
        EXPECT_DOUBLE_EQ(p.node("gridDiper/selectDiper" + std::to_string(n))->scaleX(), n == 5 ? 1.1 : 1.0) << n;
    for (Baby baby : {Baby::Boy, Baby::Girl}) {
        auto* diper = dynamic_cast<engine::Sprite*>(diaper(p)->skin(baby, "diper"));
        ASSERT_NE(diper, nullptr);
        EXPECT_EQ(diper->textureName(), "diper/5.png");
        EXPECT_FALSE(diper->isVisible()) << "shown only once the new diaper is put on";
    }
    auto* change = dynamic_cast<engine::Sprite*>(p.node("diperChange"));
    EXPECT_EQ(change->textureName(), "diper/5.png");
    EXPECT_TRUE(change->isVisible());
    engine::Node* tick = p.node("tickBtn");
    EXPECT_TRUE(tick->isVisible());
    EXPECT_EQ(tick->runningActionCount(), 1) << "one pulse, however many picks";
    EXPECT_TRUE(diaper(p)->isArmed(Step::kTick));

    p.h().tap("tickBtn");
    EXPECT_FALSE(tick->isVisible());
    EXPECT_FALSE(p.node("gridDiper")->isVisible());
    for (int n = 1; n <= GamePlaySceneDiper::kDiapers; ++n) EXPECT_FALSE(diaper(p)->isSelectable(n));
    EXPECT_TRUE(p.waitArmed(Step::kNewDiaper));
    p.take(Step::kNewDiaper);
    // Just past the 2.0 s at which the praise follows a new diaper. The pick dressed both skins,
    // but only the baby whose turn it is may show the diaper by now.
    p.h().wait(2.1);
    EXPECT_TRUE(diaper(p)->skin(Baby::Boy, "diper")->isVisible());
    EXPECT_FALSE(diaper(p)->skin(Baby::Girl, "diper")->isVisible());
    EXPECT_FALSE(change->isVisible());
}

TEST(DiaperChange, ADropLetGoAwayFromItsTargetFliesHomeAndReplaysItsHint) {
    struct Case {
        int step;
        const char* tool;
        Vec2 home;
        const char* hint;
    };
    // Each row holds a step, the node to drag, the centre of that node's world box when it is at
    // home, and the hint animation that must come back.
    const Case cases[] = {
        {Step::kDirtyDiaper, "itemDrop", {281, 85}, "hand1"},
        {Step::kPowder, "powder", {815, 217}, "handPowder"},
        {Step::kCream, "careem", {892, 137}, "handCareem"},
        {Step::kNewDiaper, "diperChange", {821, 137}, "handDiper"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        ActivityPlay p(2);
        pickTheThirdDiaper(p);
        p.playUntil(c.step);
        ASSERT_TRUE(p.waitArmed(c.step));
        auto* hint = diaper(p)->timeline("hint");
        p.h().down(c.tool);
        EXPECT_TRUE(FrameProbe(diaper(p)).isDragging(c.step));
        EXPECT_FALSE(hint->isPlaying()) << "the hint stops while the tool is held";
        // This point lies away from the target, and the tool is moved there before the finger
        // lifts, so the release counts as a miss and not as a drop.
        p.h().move(Vec2{480, 420});
        p.h().up(Vec2{480, 420});
        engine::Node* tool = p.node(c.tool);
        EXPECT_FALSE(FrameProbe(diaper(p)).isDragging(c.step));
        // The fallback passed here is the opposite of the value expected, so a setting that was
        // never written fails the check. The later check, which expects true, passes false for the
        // same reason.
        EXPECT_FALSE(p.h().settings().getBool("touchState", true)) << "closed during the flight";
        // The return has two stages: after 0.2 s the tool is home but the hint is still silent,
        // and within another 0.2 s the hint loops again and touch is open.
        p.h().wait(0.2);
        EXPECT_NEAR(tool->worldBoundingBox().center().x, c.home.x, 1e-6);
        EXPECT_NEAR(tool->worldBoundingBox().center().y, c.home.y, 1e-6);
        EXPECT_FALSE(hint->isPlaying());
        p.h().wait(0.2);
        EXPECT_EQ(hint->currentAnimation(), c.hint);
        EXPECT_TRUE(hint->isLooping());
        EXPECT_TRUE(p.h().settings().getBool("touchState", false));
        EXPECT_TRUE(diaper(p)->isArmed(c.step)) << "the child can try again";
        // Playing the step properly after the miss shows that the failed drop left nothing behind
        // that blocks it.
        p.take(c.step);
        EXPECT_FALSE(diaper(p)->isArmed(c.step));
    }
}

TEST(DiaperChange, NextLeavesForTheBathThroughTheActivityTable) {
    ActivityPlay p(2);
    pickTheThirdDiaper(p);
    // Past the opening voice at 2 s, so the light is armed and the last check can tell that the
    // scene was left as it was.
    p.h().wait(2.5);
    p.h().tap("next");
    p.h().wait(0.6);
    // The outcome depends on whether activity 3 has a scene in this build. With one, its layer
    // must be running; without one, the tap may only leave a log line.
    if (hasActivityScene(3)) {
        EXPECT_EQ(p.h().runningLayerClass(), "GamePlaySceneCleaning");
        return;
    }
    EXPECT_EQ(p.h().runningLayerClass(), "GamePlaySceneDiper");
    // The one switch in the trace is the launch of this scene itself.
    EXPECT_EQ(p.h().trace("switch").size(), 1u) << "no scene switch";
    bool logged = false;
    for (auto& line : p.h().logLines()) logged |= line.text.find("no activity 3") != std::string::npos;
    EXPECT_TRUE(logged);
    EXPECT_TRUE(diaper(p)->isArmed(Step::kLight)) << "the scene goes on as it was";
}

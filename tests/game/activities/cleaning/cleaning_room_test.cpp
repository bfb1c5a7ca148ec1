// The room cleaning played as a child plays it: the toys into their box in
// any order, a toy let go outside the box, the four room rubs (contact,
// strokes, completion, homes), and the next button at any moment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities/ActivitySequence.h"
#include "activities/cleaning/GamePlaySceneCleaning.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Sprite.h"
#include "game/activities/ActivityPlay.h"
#include "game/activities/FrameProbe.h"

using namespace activity_test;
using Step = GamePlaySceneCleaning::Step;
using Baby = GamePlaySceneCleaning::Baby;
using engine::Vec2;

namespace {
GamePlaySceneCleaning* cleaning(const ActivityPlay& p) {
    return p.scene<GamePlaySceneCleaning>();
}

constexpr double kFrame = 1.0 / 30;

// Compares in design space, with a small tolerance because flights home end in floating-point
// positions.
void expectAt(const ActivityPlay& p, const std::string& path, Vec2 at) {
    const Vec2 place = p.placeOf(path);
    EXPECT_NEAR(place.x, at.x, 1e-3) << path;
    EXPECT_NEAR(place.y, at.y, 1e-3) << path;
}
}  // namespace

// Puts the toys away out of numerical order and checks the picture, the toy and the touch gate
// after each one. The completion sound may come only once, with the fifth.
TEST(CleaningRoom, TheFiveToysGoIntoTheBoxInAnyOrderEachShowingItsPicture) {
    ActivityPlay p(3);
    p.playUntil(Step::kToys);
    // Toy 1 stands for the set here; the loop then starts with toy 3.
    ASSERT_TRUE(p.waitArmed(Step::kToys, 1));
    // The texture name belongs to Sprite, so the plain node has to be cast first.
    auto* shown = dynamic_cast<engine::Sprite*>(p.node("itemDrop"));
    ASSERT_NE(shown, nullptr);
    // Earlier steps may have played this sound too, so only the difference counts.
    const int completions = p.plays("sounds/completion.mp3");
    for (int n : {3, 1, 5, 2, 4}) {
        SCOPED_TRACE("toy " + std::to_string(n));
        const std::string toy = "toy" + std::to_string(n);
        EXPECT_GE(p.node(toy)->runningActionCount(), 1) << "the toy pulses until it is taken";
        p.h().drag(toy, "boxBack");
        EXPECT_TRUE(shown->isVisible());
        EXPECT_EQ(shown->textureName(), "btnItems/" + std::to_string(n) + ".png");
        EXPECT_EQ(p.node(toy)->scaleX(), 0) << "the toy is in the box";
        EXPECT_FALSE(cleaning(p)->isArmed(Step::kToys, n));
        // The default is the opposite of the expected value, so an unset key cannot pass.
        EXPECT_FALSE(p.h().settings().getBool("touchState", true)) << "the gate is shut while the toy sinks";
        // Lets the boxed toy's sequence finish, so the next drag meets an open gate.
        p.h().wait(1.6);
        // Holds after the fifth toy as well: the wall arms a little later than the box completes.
        EXPECT_FALSE(cleaning(p)->isArmed(Step::kWall));
    }
    EXPECT_EQ(p.plays("sounds/completion.mp3"), completions + 1) << "the fifth toy completes the box";
    EXPECT_TRUE(p.h().settings().getBool("touchState", false));
    ASSERT_TRUE(p.waitArmed(Step::kWall));
    EXPECT_TRUE(p.node("grid")->isVisible());
    EXPECT_EQ(cleaning(p)->timeline("main")->currentAnimation(), "binOut");
}

// Follows toy 2 through a miss and then a hit. After the miss it must be as it was before, after
// the hit it must be out of reach.
TEST(CleaningRoom, AToyLetGoOutsideTheBoxFliesHomeAndABoxedToyStaysInIt) {
    ActivityPlay p(3);
    p.playUntil(Step::kToys);
    ASSERT_TRUE(p.waitArmed(Step::kToys, 2));
    // Read before the drag, since the toy moves with the finger.
    const Vec2 home = p.placeOf("toy2");

    p.h().drag(p.h().targetPoint("toy2"), Vec2{480, 420});
    EXPECT_FALSE(p.h().settings().getBool("touchState", true));
    // The flight home takes 0.2 s; the extra frame lets its last step and the follow-up run.
    p.h().wait(0.2 + kFrame);
    expectAt(p, "toy2", home);
    EXPECT_GE(p.node("toy2")->runningActionCount(), 1) << "it pulses again";
    EXPECT_TRUE(p.h().settings().getBool("touchState", false));
    EXPECT_TRUE(cleaning(p)->isArmed(Step::kToys, 2)) << "it can be taken again";

    p.h().drag("toy2", "boxBack");
    EXPECT_FALSE(cleaning(p)->isArmed(Step::kToys, 2));
    p.h().wait(1.6);
    // A finger on the box where the toy went in takes nothing out.
    p.h().down("boxBack");
    p.h().move(Vec2{300, 400});
    // Asks for item 2 in particular, the toy that was dropped at this spot.
    EXPECT_FALSE(FrameProbe(cleaning(p)).isDragging(Step::kToys, 2));
    p.h().up(Vec2{300, 400});
    EXPECT_EQ(p.node("toy2")->scaleX(), 0);
    // Only the drop into the box was counted, not the earlier miss.
    EXPECT_EQ(cleaning(p)->countOf(Step::kToys), 1);
}

// Each room rub: moves apart from the target change nothing; the rub goes
// on over two strokes with the dirt and the bar carried over, completes on
// the first move in contact after 250 counted ones, and the tool rests by
// its home or goes away.
TEST(CleaningRoom, EachRoomRubCountsOnlyInContactCarriesOverStrokesAndCompletesOnThe251stMove) {
    // What one rub needs and leaves behind. The dirt nodes fade together, so one expected opacity
    // serves for the whole list.
    struct Case {
        int step;
        std::vector<std::string> dirt;
        const char* tool;
        const char* sound;
        const char* emitter;
        // The dusters return to the same place either way. The wiper goes to (445, 150) when let
        // go early but to (424, -380) once the floor is done.
        Vec2 letGoHome;
        Vec2 doneHome;
        int next;
    };
    const std::vector<Case> cases = {
        {Step::kWall,
         {"wallDust1", "wallDust2", "wallDust3"},
         "duster1",
         "sounds/tool/cleaningsponge.mp3",
         "dustPart1",
         {908, 380},
         {908, 380},
         Step::kTable},
        {Step::kTable,
         {"tableDust1", "tableDust2"},
         "duster2",
         "sounds/tool/cleaningbrush.mp3",
         "dustPart2",
         {908, 305},
         {908, 305},
         Step::kWindow},
        {Step::kWindow,
         {"windowDust1", "windowDust2"},
         "duster3",
         "sounds/tool/cleaningbrush.mp3",
         "dustPart3",
         {908, 205},
         {908, 205},
         Step::kWiperOut},
        {Step::kFloor,
         {"floorDust1", "floorDust2", "floorDust3", "floorDust4"},
         "wiper",
         "sounds/tool/cleaningsponge.mp3",
         "dustPart4",
         {445, 150},
         {424, -380},
         Step::kWaterBottle},
    };
    // Every case starts a fresh play and works its way to its step, so no dirt or fill is left
    // over from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.step));
        ActivityPlay p(3);
        p.playUntil(c.step);
        ASSERT_TRUE(p.waitArmed(c.step));
        auto opacityOfDirt = [&] {
            std::vector<int> o;
            for (auto& d : c.dirt) o.push_back(p.node(d)->opacity());
            return o;
        };
        const std::vector<int> full(c.dirt.size(), 255);

        // Held over the empty wall by the door: nothing counts, nothing sounds.
        const int soundsBefore = p.plays(c.sound);
        p.grab(c.step);
        // Each move shifts the finger by one unit, from y 600 down to 581, so these are real moves
        // that differ from a rub only in missing the target.
        for (int i = 0; i < 20; ++i) p.h().move(Vec2{120, 600.0 - i});
        EXPECT_EQ(opacityOfDirt(), full);
        EXPECT_EQ(p.fill()->scaleX(), 0);
        EXPECT_FALSE(p.node("bar")->isVisible());
        EXPECT_EQ(p.plays(c.sound), soundsBefore);

        // A counted move takes one off the opacity: 255 - 100 = 155.
        p.rubMovesOf(c.step, 100);
        EXPECT_EQ(opacityOfDirt(), std::vector<int>(c.dirt.size(), 155));
        EXPECT_EQ(p.loopsOf(c.sound), 1);
        p.h().up(Vec2{480, 320});
        EXPECT_EQ(p.loopsOf(c.sound), 0) << "the tool's sound stops when it is let go";
        // Covers the tool's way home and the reopening of touches, both needed before it can be
        // grabbed again.
        p.h().wait(0.4 + kFrame);
        expectAt(p, c.tool, c.letGoHome);
        EXPECT_TRUE(cleaning(p)->isArmed(c.step)) << "the task can be taken up again";
        EXPECT_TRUE(p.h().settings().getBool("touchState", false));

        p.grab(c.step);
        // With the first stroke this makes 250 counted moves, and 255 - 250 leaves 5.
        p.rubMovesOf(c.step, 150);
        EXPECT_EQ(opacityOfDirt(), std::vector<int>(c.dirt.size(), 5)) << "the dirt carried over the strokes";
        EXPECT_GE(p.fill()->scaleX(), 1.0);
        EXPECT_TRUE(FrameProbe(cleaning(p)).isDragging(c.step))
            << "250 counted moves fill the bar but do not complete it";
        const int completions = p.plays("sounds/completion.mp3");
        // Move 251 completes the rub. The dirt drops straight to 0, where one more ordinary move
        // would have left 4.
        p.rubMovesOf(c.step, 1);
        EXPECT_FALSE(FrameProbe(cleaning(p)).isDragging(c.step));
        EXPECT_FALSE(cleaning(p)->isArmed(c.step));
        EXPECT_EQ(opacityOfDirt(), std::vector<int>(c.dirt.size(), 0));
        // The bar is emptied and hidden on completion, so the next rub starts from nothing.
        EXPECT_EQ(p.fill()->scaleX(), 0);
        EXPECT_FALSE(p.node("bar")->isVisible());
        EXPECT_EQ(p.plays("sounds/completion.mp3"), completions + 1);
        EXPECT_EQ(p.loopsOf(c.sound), 0);
        p.h().up(Vec2{480, 320});
        // Shorter than the wait after the first release, because only the tool's resting place is
        // checked here.
        p.h().wait(0.2 + kFrame);
        expectAt(p, c.tool, c.doneHome);
        // Completing the rub must also lead on to the following step.
        EXPECT_TRUE(p.waitArmed(c.next));
    }
}

TEST(CleaningRoom, TheNextButtonLeavesForActivity4AtAnyMoment) {
    ActivityPlay p(3);
    // Returns true when the scene stayed because activity 4 has no scene, and false when it was
    // left, in which case there is no cleaning scene to go on with.
    auto tapNext = [&](const char* when) {
        SCOPED_TRACE(when);
        // Remembers where the log ends, so the loop below counts only the lines this tap caused.
        const std::size_t logged = p.h().logLines().size();
        p.h().tap("next");
        p.h().wait(0.6);
        if (hasActivityScene(4)) {
            EXPECT_EQ(p.h().runningLayerClass(), "GamePlayScenePlay");
            return false;
        }
        EXPECT_EQ(p.h().runningLayerClass(), "GamePlaySceneCleaning");
        int lines = 0;
        for (std::size_t i = logged; i < p.h().logLines().size(); ++i)
            lines += p.h().logLines()[i].text == "no activity 4 to go to";
        // Exactly one line per tap: a button that fired twice would show here.
        EXPECT_EQ(lines, 1);
        return true;
    };
    if (!tapNext("at the start")) return;
    p.playUntil(Step::kWall);
    p.grab(Step::kWall);
    p.rubMovesOf(Step::kWall, 30);
    // Lets go first, so the tap on the button is a touch of its own and not part of the rub.
    p.h().up(Vec2{480, 320});
    if (!tapNext("in the middle of the wall")) return;
    EXPECT_TRUE(p.waitArmed(Step::kWall)) << "the scene goes on as it was";
}

// Leaves from a half-rubbed wall. The checks at 0.4 s and 0.6 s after the tap lie on either side
// of the half-second delay.
TEST(CleaningRoom, TheHomeButtonLeavesForTheMenuHalfASecondLaterEvenMidTask) {
    ActivityPlay p(3);
    p.playUntil(Step::kWall);
    p.grab(Step::kWall);
    p.rubMovesOf(Step::kWall, 30);
    p.h().up(Vec2{480, 320});
    // Taken before the tap, so the switches of the launch do not matter.
    const std::size_t switches = p.h().trace("switch").size();
    p.h().tap("home");
    p.h().wait(0.4);
    EXPECT_EQ(p.h().trace("switch").size(), switches) << "not yet";
    p.h().wait(0.2);
    auto after = p.h().trace("switch");
    // Fatal on purpose, since the name is then read from the last entry.
    ASSERT_EQ(after.size(), switches + 1);
    EXPECT_EQ(after.back()["name"], "MainMenu");
    EXPECT_EQ(p.h().settings().getInt("HandPointerPosition", 0), 1);
}

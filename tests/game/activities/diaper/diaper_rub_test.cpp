// The two rubs of the diaper change: the bar fills over 250 counted moves and
// the next one completes; moves away from the baby do not count; a tissue let
// go mid-rub goes home and the rub goes on from the kept fill.
#include <gtest/gtest.h>

#include <string>

#include "activities/diaper/GamePlaySceneDiper.h"
#include "engine/core/Director.h"
#include "engine/layout/Timeline.h"
#include "engine/services/Audio.h"
#include "game/activities/ActivityPlay.h"
#include "game/activities/FrameProbe.h"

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
    // The ids run from kPickFirst for diaper 1, so kPickFirst + 2 is the only one not avoided.
    std::set<int> others;
    for (int n = 1; n <= GamePlaySceneDiper::kDiapers; ++n)
        if (n != 3) others.insert(GamePlaySceneDiper::kPickFirst + n - 1);
    p.avoid(others);
}

// Counts the loops sounding at this moment, so it drops back to 0 when a loop is stopped, unlike
// playsOf, which counts every start since the run began.
int loopsOf(const std::string& file) {
    int n = 0;
    for (auto& e : engine::Director::instance().audio().loopingEffects()) n += e.file == file;
    return n;
}

int playsOf(harness::Harness& h, const std::string& file) {
    int n = 0;
    for (auto& e : h.trace("effect")) n += e["op"] == "play" && e["file"] == file;
    return n;
}
}  // namespace

// Runs both rubs through the same stages: moves off the baby, 250 counted moves, one more move off
// the baby, then the counted move that completes. Each case gets a fresh play.
TEST(DiaperRub, CompletesOnThe251stMoveInContactAndNotBefore) {
    struct Case {
        int step;
        const char* trigger;
        const char* skin;  // the baby's skin a counted move changes
        int perMove;       // its opacity change per counted move
        int atTheEnd;
    };
    // The two skins change in opposite directions, the dirt fading and the cream appearing.
    // Completion sets the end value itself: dirt that starts at 255 is at 5 after 250 moves, and
    // the last move takes it to 0.
    const Case cases[] = {
        {Step::kTissue, "tissueBox", "babyDirt", -1, 0},
        {Step::kCreamRub, "handDown", "babyCareem", +1, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trigger);
        ActivityPlay p(2);
        pickTheThirdDiaper(p);
        p.playUntil(c.step);
        ASSERT_TRUE(p.waitArmed(c.step));
        engine::Node* skin = diaper(p)->skin(Baby::Boy, c.skin);
        const int before = skin->opacity();
        EXPECT_DOUBLE_EQ(p.fill()->scaleX(), 0.0);
        // Steps played on the way here may have made the same sounds, as the tissue rub does
        // before the cream rub, so the counts are compared with these starting values.
        const int rubSounds = playsOf(p.h(), "sounds/tool/rubbing.mp3");
        const int completions = playsOf(p.h(), "sounds/completion.mp3");

        p.h().down(c.trigger);
        // Moves away from the baby neither count nor start the rub.
        for (int i = 0; i < 30; ++i) p.h().move(Vec2{600.0 + i, 450});
        EXPECT_DOUBLE_EQ(p.fill()->scaleX(), 0.0);
        EXPECT_FALSE(p.node("bar")->isVisible());
        EXPECT_EQ(loopsOf("sounds/tool/rubbing.mp3"), 0);

        p.rubMoves(250);
        EXPECT_TRUE(FrameProbe(diaper(p)).isDragging(c.step)) << "250 moves fill the bar but do not complete it";
        EXPECT_TRUE(diaper(p)->isArmed(c.step));
        // Each counted move adds 0.004, so 250 of them make 1.0. Summed in float, the result may
        // end slightly above 1, hence the narrow range. The cast to float changes nothing only if
        // the value was already held as one.
        EXPECT_GE(p.fill()->scaleX(), 1.0);
        EXPECT_LT(p.fill()->scaleX(), 1.0 + 1e-4);
        EXPECT_EQ(static_cast<float>(p.fill()->scaleX()), p.fill()->scaleX()) << "the fill is kept as a float";
        EXPECT_EQ(skin->opacity(), before + 250 * c.perMove);
        EXPECT_TRUE(p.node("bar")->isVisible());
        EXPECT_EQ(loopsOf("sounds/tool/rubbing.mp3"), 1) << "one rub sound from the first contact on";
        EXPECT_EQ(playsOf(p.h(), "sounds/tool/rubbing.mp3"), rubSounds + 1);

        // A move off the baby at a full bar does not complete it either.
        p.h().move(Vec2{600, 450});
        EXPECT_TRUE(FrameProbe(diaper(p)).isDragging(c.step));

        // The 251st counted move: the 31 moves made off the baby are not among them.
        p.rubMoves(1);
        EXPECT_FALSE(FrameProbe(diaper(p)).isDragging(c.step));
        EXPECT_FALSE(diaper(p)->isArmed(c.step));
        EXPECT_DOUBLE_EQ(p.fill()->scaleX(), 0.0);
        EXPECT_FALSE(p.node("bar")->isVisible());
        EXPECT_EQ(skin->opacity(), c.atTheEnd);
        EXPECT_EQ(loopsOf("sounds/tool/rubbing.mp3"), 0);
        EXPECT_EQ(playsOf(p.h(), "sounds/completion.mp3"), completions + 1);
        EXPECT_FALSE(FrameProbe(diaper(p)).rubTask().soundOn());
        p.h().up("dummy");
        EXPECT_EQ(p.h().assetProblems().size(), 0u);
    }
}

// The blob fades by one for each counted move, from 255 to 155 after 100. After 250 it would still
// be at 5, so it is the completion on move 251 that hides it.
TEST(DiaperRub, TheCreamRubWipesTheCreamBlobAway) {
    ActivityPlay p(2);
    pickTheThirdDiaper(p);
    p.playUntil(Step::kCreamRub);
    engine::Node* blob = p.node("applycareem");
    ASSERT_TRUE(p.waitArmed(Step::kCreamRub));
    EXPECT_TRUE(blob->isVisible());
    EXPECT_EQ(blob->opacity(), 255);
    p.h().down("handDown");
    EXPECT_EQ(diaper(p)->timeline("hint")->currentFrame(), 360) << "the open hand at rest, ready to be taken";
    p.rubMoves(100);
    EXPECT_EQ(blob->opacity(), 155);
    p.rubMoves(151);
    EXPECT_FALSE(blob->isVisible());
    p.h().up("dummy");
    // The hand's flight home takes 0.2 s from the release.
    p.h().wait(0.2);
    engine::Node* hand = p.node("handDown");
    EXPECT_NEAR(hand->position().x, 261, 1e-6);
    EXPECT_NEAR(hand->position().y, 87, 1e-6);
    EXPECT_FALSE(hand->isVisible()) << "the hint layer is back at its empty frame";
    EXPECT_TRUE(p.waitArmed(Step::kDiaperButton));
    EXPECT_EQ(p.node("diperBtn")->runningActionCount(), 1) << "the button pulses";
}

// Splits one rub over two holds of the tissue, 100 moves and then 151, to show that the count
// carries over the release and does not start again.
TEST(DiaperRub, ATissueLetGoMidRubGoesHomeAndTheRubGoesOnFromTheKeptFill) {
    ActivityPlay p(2);
    pickTheThirdDiaper(p);
    p.playUntil(Step::kTissue);
    ASSERT_TRUE(p.waitArmed(Step::kTissue));
    engine::Node* tissue = p.node("tissue");
    engine::Node* dirt = diaper(p)->skin(Baby::Boy, "babyDirt");
    EXPECT_FALSE(tissue->isVisible());

    p.h().down("tissueBox");
    EXPECT_TRUE(tissue->isVisible());
    p.rubMoves(100);
    // 100 moves of 0.004 each; the exact value is kept to compare with the bar after the flight
    // home.
    const double kept = p.fill()->scaleX();
    EXPECT_NEAR(kept, 0.4, 1e-5);
    EXPECT_EQ(loopsOf("sounds/tool/rubbing.mp3"), 1);

    p.h().up("dummy");
    EXPECT_EQ(loopsOf("sounds/tool/rubbing.mp3"), 0) << "the rub sound stops with the release";
    EXPECT_FALSE(FrameProbe(diaper(p)).rubTask().soundOn());
    // The fallback is true, so this passes only if the release really wrote false.
    EXPECT_FALSE(p.h().settings().getBool("touchState", true));
    // The tissue reaches home in the first 0.2 s; by the end of the second it is hidden, its hint
    // plays and touch is open again.
    p.h().wait(0.2);
    EXPECT_NEAR(tissue->position().x, 815, 1e-6);
    EXPECT_NEAR(tissue->position().y, 217, 1e-6);
    p.h().wait(0.2);
    EXPECT_FALSE(tissue->isVisible());
    EXPECT_EQ(diaper(p)->timeline("hint")->currentAnimation(), "handTissue");
    EXPECT_TRUE(p.h().settings().getBool("touchState", false));
    EXPECT_TRUE(p.node("bar")->isVisible()) << "the bar keeps its fill and shows it";
    EXPECT_DOUBLE_EQ(p.fill()->scaleX(), kept);
    EXPECT_TRUE(diaper(p)->isArmed(Step::kTissue));

    p.h().down("tissueBox");
    EXPECT_TRUE(tissue->isVisible());
    p.rubMoves(1);
    EXPECT_NEAR(p.fill()->scaleX(), kept + 0.004, 1e-6);
    EXPECT_EQ(loopsOf("sounds/tool/rubbing.mp3"), 1) << "a new contact starts the sound again";
    // With the 100 moves of the first hold and the single one above, this makes 250, a full bar
    // that still needs one more contact.
    p.rubMoves(149);
    EXPECT_TRUE(FrameProbe(diaper(p)).isDragging(Step::kTissue)) << "250 counted moves in all, not yet complete";
    p.rubMoves(1);
    EXPECT_FALSE(FrameProbe(diaper(p)).isDragging(Step::kTissue));
    EXPECT_EQ(dirt->opacity(), 0);
    p.h().up("dummy");
    p.h().wait(0.25);
    EXPECT_FALSE(tissue->isVisible());
    EXPECT_NEAR(tissue->position().x, 815, 1e-6);
}

// The bath played as a child plays it: what each tool does to the skins of
// the baby being bathed, the shower's resting places, the hand-over to the
// girl, and the whole activity to its popup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities/cleaning/GamePlaySceneCleaning.h"
#include "engine/core/Director.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/activities/ActivityPlay.h"
#include "game/activities/FrameProbe.h"
#include "screens/LevelUp.h"

using namespace activity_test;
using Step = GamePlaySceneCleaning::Step;
using Baby = GamePlaySceneCleaning::Baby;
using engine::Vec2;

namespace {
GamePlaySceneCleaning* cleaning(const ActivityPlay& p) {
    return p.scene<GamePlaySceneCleaning>();
}

constexpr double kFrame = 1.0 / 30;

// The five bath skins of a baby: dust, hair dust (visible or not), foam on
// the face and the hair, drops (opacities).
struct Skins {
    bool dust, hairDust;
    int foam1, foam2, drops;
    bool operator==(const Skins&) const = default;
};

Skins skinsOf(const ActivityPlay& p, Baby baby) {
    auto opacity = [&](const char* name) { return p.node(GamePlaySceneCleaning::skinPath(baby, name))->opacity(); };
    return {p.node(GamePlaySceneCleaning::skinPath(baby, "faceDust"))->isVisible() && opacity("faceDust") == 255,
            p.node(GamePlaySceneCleaning::skinPath(baby, "hairDust"))->isVisible() && opacity("hairDust") == 255,
            opacity("faceSoap1"), opacity("faceSoap2"), opacity("faceDrops")};
}

std::string describe(const Skins& s) {
    return "dust " + std::to_string(s.dust) + ", hair dust " + std::to_string(s.hairDust) + ", foam " +
           std::to_string(s.foam1) + "/" + std::to_string(s.foam2) + ", drops " + std::to_string(s.drops);
}

const Skins kDirty{true, true, 0, 0, 0};
const Skins kClean{false, false, 0, 0, 0};

LevelUp* popupOf(const ActivityPlay& p) {
    for (auto& child : cleaning(p)->children())
        if (auto* popup = dynamic_cast<LevelUp*>(child.get())) return popup;
    return nullptr;
}
}  // namespace

// Half way and at the end of each tool, for the boy and then for the girl:
// only the baby being bathed changes; the dirt stays under the foam until
// the soap is done.
TEST(CleaningBath, EachToolChangesTheSkinsOfTheBabyBeingBathedOnly) {
    struct Stage {
        int step;
        Skins halfWay;  // after 100 counted moves
        Skins done;
    };
    const std::vector<Stage> stages = {
        {Step::kSoap, {true, true, 100, 100, 0}, {false, false, 255, 255, 0}},
        {Step::kShower, {false, false, 155, 155, 100}, {false, false, 0, 0, 255}},
        {Step::kTowel, {false, false, 0, 0, 155}, kClean},
    };
    ActivityPlay p(3);
    p.playUntil(Step::kSoap);
    for (Baby baby : {Baby::Boy, Baby::Girl}) {
        const Baby other = baby == Baby::Boy ? Baby::Girl : Baby::Boy;
        const Skins otherBefore = baby == Baby::Boy ? kDirty : kClean;
        for (const Stage& s : stages) {
            SCOPED_TRACE(std::string(baby == Baby::Boy ? "boy" : "girl") + ", step " + std::to_string(s.step));
            ASSERT_TRUE(p.waitArmed(s.step));
            EXPECT_EQ(cleaning(p)->isBathingBoy(), baby == Baby::Boy);
            EXPECT_EQ(cleaning(p)->isBathingGirl(), baby == Baby::Girl);
            p.grab(s.step);
            p.rubMovesOf(s.step, 100);
            EXPECT_EQ(skinsOf(p, baby), s.halfWay) << describe(skinsOf(p, baby));
            p.h().up(Vec2{480, 600});
            p.h().wait(0.5);
            EXPECT_EQ(p.rubToTheEnd(s.step), 151) << "the bar kept its fill over the release";
            EXPECT_EQ(skinsOf(p, baby), s.done) << describe(skinsOf(p, baby));
            EXPECT_EQ(skinsOf(p, other), otherBefore) << describe(skinsOf(p, other));
        }
    }
}

TEST(CleaningBath, TheShowerRestsByTheSoapWhenLetGoAndOnTheMatWhenDone) {
    ActivityPlay p(3);
    p.playUntil(Step::kShower);
    ASSERT_TRUE(p.waitArmed(Step::kShower));
    p.grab(Step::kShower);
    EXPECT_TRUE(p.node("Spa/shower1")->isVisible());
    EXPECT_FALSE(p.node("Spa/shower")->isVisible());
    EXPECT_EQ(cleaning(p)->timeline("spa")->currentFrame(), 185) << "the bath tools at rest while one is held";
    p.rubMovesOf(Step::kShower, 40);
    EXPECT_TRUE(p.node("Spa/shower1/showerParticles") != nullptr);
    p.h().up(Vec2{480, 600});
    p.h().wait(0.2 + kFrame);
    EXPECT_EQ(p.placeOf("Spa/shower1"), (Vec2{768, 135}));
    EXPECT_FALSE(p.node("Spa/shower1")->isVisible());
    EXPECT_TRUE(p.node("Spa/shower")->isVisible());
    p.h().wait(0.2 + kFrame);
    EXPECT_EQ(cleaning(p)->timeline("spa")->currentAnimation(), "shower") << "its hint bounces again";

    p.rubToTheEnd(Step::kShower);
    p.h().wait(0.2 + kFrame);
    EXPECT_EQ(p.placeOf("Spa/shower1"), (Vec2{532, 95}));
    EXPECT_FALSE(p.node("Spa/shower1")->isVisible());
    EXPECT_TRUE(p.node("Spa/shower")->isVisible());
}

// The whole activity, as the child plays it, ends with the popup for
// activity 3 2.7 s after the girl is dry, with the frame's buttons gone.
TEST(CleaningBath, TheRoomAndBothBathsPlayThroughToThePopupForActivity3) {
    ActivityPlay p(3);
    p.playUntil(Step::kSoap);
    p.playUntil(Step::kTowel);  // the boy
    p.take(Step::kTowel);
    ASSERT_TRUE(p.waitArmed(Step::kSoap));
    EXPECT_TRUE(cleaning(p)->isBathingGirl());
    EXPECT_EQ(cleaning(p)->timeline("main")->currentAnimation(), "soap") << "the girl's soap hint";
    p.playUntil(Step::kTowel);  // the girl
    ASSERT_TRUE(p.waitArmed(Step::kTowel));
    p.grab(Step::kTowel);
    p.rubMovesOf(Step::kTowel, 251);
    const double dry = p.h().time();
    p.h().up(Vec2{480, 600});
    while (!popupOf(p) && p.h().time() < dry + 5) p.h().step();
    ASSERT_NE(popupOf(p), nullptr);
    EXPECT_NEAR(p.h().time() - dry, 2.7, kFrame + 1e-6);
    EXPECT_EQ(FrameProbe(cleaning(p)).homeButton()->scaleX(), 0);
    EXPECT_EQ(FrameProbe(cleaning(p)).nextButton()->scaleX(), 0);
    EXPECT_TRUE(p.h().assetProblems().empty()) << p.h().assetProblems().front();

    p.h().wait(2);  // the popup's buttons come in; replay leads to this activity again
    ASSERT_TRUE(popupOf(p)->isReady());
    p.h().tap("levelUpMenu/replay");
    EXPECT_TRUE(p.h().expectScene("GamePlaySceneCleaning", 2));
    EXPECT_NE(cleaning(p), nullptr);
}

// The engine's demo scene, played through the harness as a person would.
#include <gtest/gtest.h>

#include "desktop/harness/Harness.h"
#include "engine/core/Director.h"
#include "engine/layout/Timeline.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "examples/demo/DemoScene.h"

namespace {

class DemoScene : public ::testing::Test {
protected:
    // The framework builds a new fixture for each test, so every test launches the demo in its own
    // harness.
    harness::Harness h;
    void SetUp() override {
        h.launch(demo::runDemo);
        h.wait(1);
    }
    void TearDown() override {
        // Runs after each test and reports every problem as a separate failure, so a test whose
        // own checks all pass can still fail here.
        for (const auto& problem : h.assetProblems()) ADD_FAILURE() << "asset problem: " << problem;
    }
    // The cast is unchecked, so the path has to lead to a sprite in the running scene.
    std::string shirt() const { return static_cast<engine::Sprite*>(h.findNode("baby/shirt"))->textureName(); }
};

TEST_F(DemoScene, StartsWithMusicAndTheBabyBreathing) {
    EXPECT_EQ(h.runningLayerClass(), "DemoLayer");
    auto music = h.trace("music");
    ASSERT_FALSE(music.empty());
    EXPECT_EQ(music[0]["file"], "demo/music.mp3");
    EXPECT_EQ(music[0]["loop"], true);
    // Goes by child index, so a change in the order of the scene's nodes lands on another node;
    // the name check on the next line catches that.
    auto baby = h.dump()["children"][0]["children"][0]["children"][2];
    ASSERT_EQ(baby["name"], "baby");
    EXPECT_EQ(baby["timeline"]["anim"], "Breathing");
    EXPECT_EQ(baby["timeline"]["loop"], true);
    EXPECT_EQ(shirt(), "demo/shirtRed.png");
}

TEST_F(DemoScene, TheButtonSwapsTheShirtWithATapSound) {
    h.tap("shirtButton");
    EXPECT_EQ(shirt(), "demo/shirtBlue.png");
    EXPECT_EQ(h.trace("effect").back()["file"], "demo/tap.mp3");
    h.tap("shirtButton");
    EXPECT_EQ(shirt(), "demo/shirtRed.png");
}

TEST_F(DemoScene, TappingTheBabyWavesOnceThenBreathesAgain) {
    h.tap("baby/shirt");
    auto* timeline = engine::timelineOf(h.findNode("baby"));
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->currentAnimation(), "wave");
    // That is 1.5 seconds, so two seconds leave half a second to spare.
    h.wait(2);  // the wave is 90 frames at 60 per second
    EXPECT_EQ(timeline->currentAnimation(), "Breathing");
    EXPECT_TRUE(timeline->isLooping());
}

TEST_F(DemoScene, ATapAnywhereRestartsTheStarsThere) {
    h.tap("700,300");
    auto* stars = static_cast<engine::ParticleSystem*>(h.findNode("stars"));
    EXPECT_TRUE(stars->isActive());
    EXPECT_EQ(stars->worldBoundingBox().center(), (engine::Vec2{700, 300}));
}

TEST_F(DemoScene, TheProgressBarFills) {
    auto* bar = static_cast<engine::ProgressBar*>(h.findNode("progress"));
    // Read after the second that the setup has already played, so the bar must still have room to
    // grow.
    const double before = bar->percentage();
    h.wait(0.5);
    EXPECT_GT(bar->percentage(), before);
}

TEST_F(DemoScene, BackFadesToTheSecondSceneAndBack) {
    h.key(6);
    EXPECT_EQ(h.trace("switch").back()["name"], "DemoSecondLayer");
    const long asked = h.frame();
    ASSERT_TRUE(h.expectScene("DemoSecondLayer", 1));
    // At 30 frames a second the fade takes 15 frames, with one frame allowed either way.
    EXPECT_NEAR(h.frame() - asked, 15, 1);  // the 0.5 s fade
    h.key(6);
    ASSERT_TRUE(h.expectScene("DemoLayer", 1));
    // One event in total means that neither scene change started the music again or stopped it.
    EXPECT_EQ(h.trace("music").size(), 1u);  // the music plays on through both
}

// The harness is gone when this returns, so a second call launches the demo afresh.
std::vector<std::uint8_t> frameAfterAShirtSwap() {
    harness::Harness h;
    h.launch(demo::runDemo);
    h.wait(1);
    h.tap("shirtButton");
    // Restarts the stars at this point, which brings the particles into the comparison as well.
    h.tap("600,300");
    h.wait(1);
    return engine::Director::instance().snapshot().rgba;
}

TEST(DemoSceneRuns, TwoRunsDrawTheSamePixels) {
    const auto first = frameAfterAShirtSwap();
    // That is 2,457,600 bytes. Checking the size first keeps two empty pictures from passing as
    // equal.
    ASSERT_EQ(first.size(), 960u * 640u * 4u);
    EXPECT_TRUE(first == frameAfterAShirtSwap());
}

}  // namespace

// The sound state as the child and the host see it: the stored
// "soundState", the menu music, the sound button's picture, the gate that
// blocks the toggle (but not its bounce) and effects that ignore the mute.
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/scene/Menu.h"
#include "engine/services/Audio.h"
#include "game/screens/ShellRun.h"

using namespace shell_test;

namespace {

// Puts the stored sound state in place through the run's options, so the launch and the menu
// already find it there.
RunOptions withSound(bool on) {
    RunOptions o;
    o.presets.push_back({"soundState", on});
    return o;
}

// A dynamic_cast of a null pointer gives null, so a missing node and a node that is no menu item
// both return an empty string. That matches neither picture name, and the comparison fails instead
// of crashing.
std::string buttonPicture(ShellRun& run) {
    auto* item = dynamic_cast<engine::MenuItem*>(run.h().findNode("soundButton"));
    return item ? item->normalImage() : "";
}

}  // namespace

TEST(Sound, MutedAtLaunchTheMenuStaysSilentUntilTheButtonStartsTheTrack) {
    ShellRun run(withSound(false));
    run.toMainMenu();
    EXPECT_EQ(run.count("music", {{"op", "play"}}), 0u) << "bg.ogg is not started with sound off";
    EXPECT_EQ(engine::Director::instance().audio().musicVolume(), 0.0f);
    EXPECT_EQ(buttonPicture(run), "soundOff.png") << "the button shows the stored state";

    run.h().tap("soundButton");
    // The file name tells who started the track: the menu plays bg.ogg by itself, while the button
    // starts bg.mp3 when no music was begun at launch.
    auto plays = run.events("music", {{"op", "play"}});
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0]["file"], "bg.mp3");
    EXPECT_EQ(plays[0]["loop"], true);
    EXPECT_EQ(engine::Director::instance().audio().musicVolume(), 1.0f);
    EXPECT_TRUE(run.store().getBool("soundState", false));
    EXPECT_EQ(buttonPicture(run), "soundOn.png");
}

TEST(Sound, WithSoundOnTheMenuPlaysItsMusicAndTheButtonOnlyMutesIt) {
    ShellRun run;
    run.toMainMenu();
    auto plays = run.events("music", {{"op", "play"}});
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0]["file"], "bg.ogg");
    EXPECT_EQ(plays[0]["loop"], true);

    // Set after the menu has started its music, so the list below holds just what the tap caused.
    // One volume event with value 0 means the tap neither stopped the track nor started another.
    const std::size_t mark = run.mark();
    run.h().tap("soundButton");
    EXPECT_FALSE(run.store().getBool("soundState", true));
    EXPECT_EQ(buttonPicture(run), "soundOff.png");
    auto after = run.eventsSince(mark, "music");
    ASSERT_EQ(after.size(), 1u) << "the track keeps running, silently";
    EXPECT_EQ(after[0]["op"], "volume");
    EXPECT_EQ(after[0]["value"], 0.0);
}

TEST(Sound, AClosedGateBouncesTheButtonButChangesNothing) {
    ShellRun run;
    run.toMainMenu();
    // Written before the mark, and directly into the store, so the test does not depend on any
    // scene closing the gate.
    run.store().setBool("touchState", false);  // as a scene's script would
    const std::size_t mark = run.mark();
    run.h().down("soundButton");
    run.h().up("soundButton");
    // The bounce is sampled twice: 0.2 s after the release the button is near its smallest scale,
    // 0.8, and at 0.5 s it is back at exactly 1. The wide tolerance of 0.03 is for the first
    // sample, which is taken while the scale is moving.
    run.h().wait(0.2);
    auto* item = run.h().findNode("soundButton");
    ASSERT_NE(item, nullptr);
    EXPECT_NEAR(item->scale(), 0.8, 0.03) << "the press bounce runs whatever the gate says";
    run.h().wait(0.3);
    EXPECT_NEAR(item->scale(), 1.0, 1e-6);

    EXPECT_TRUE(run.store().getBool("soundState", true));
    EXPECT_EQ(buttonPicture(run), "soundOn.png");
    EXPECT_TRUE(run.eventsSince(mark, "music").empty());
    EXPECT_TRUE(run.eventsSince(mark, "store", {{"key", "soundState"}}).empty());
}

TEST(Sound, EffectsPlayAtFullGainWhenMuted) {
    ShellRun run(withSound(false));
    run.toMainMenu();
    // Gives the menu time to start its welcome effect. With soundState false the music is silent,
    // yet the effect is expected at gain 1.0, so the stored state governs the music alone in this
    // check.
    run.h().wait(0.6);
    auto welcome = run.events("effect", {{"op", "play"}, {"file", "sounds/welcome.mp3"}});
    ASSERT_EQ(welcome.size(), 1u);
    EXPECT_EQ(welcome[0]["gain"], 1.0);
}

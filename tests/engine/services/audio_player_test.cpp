// The audio facade: what the game asked to play, what the trace says, and
// what reaches the backend.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/base/Trace.h"
#include "engine/services/Audio.h"
#include "support/TraceRecorder.h"

using namespace engine;

namespace {

// Writes down every call the facade makes, in order.
struct RecordingBackend : AudioBackend {
    // Points to a list the test owns. The player takes the backend over, so the test reads the
    // calls through this list, which has to be declared before the player in order to outlive it.
    std::vector<std::string>* calls;
    explicit RecordingBackend(std::vector<std::string>* c) : calls(c) {}
    void playMusic(const std::string& name, bool loop) override {
        calls->push_back("music " + name + (loop ? " loop" : " once"));
    }
    // std::to_string writes six decimals, so 0.25 becomes "volume 0.250000"; expected lines have
    // to be built with the same call.
    void setMusicVolume(float v) override { calls->push_back("volume " + std::to_string(v)); }
    void stopMusic() override { calls->push_back("stop music"); }
    // The fourth argument is left out of the line, so comparing lines checks id, name, loop, pan
    // and gain but not that one.
    void playEffect(unsigned id, const std::string& name, bool loop, float, float pan, float gain) override {
        calls->push_back("effect " + std::to_string(id) + " " + name + (loop ? " loop" : " once") + " pan " +
                         std::to_string(pan) + " gain " + std::to_string(gain));
    }
    void stopEffect(unsigned id) override { calls->push_back("stop " + std::to_string(id)); }
    void stopAllEffects() override { calls->push_back("stop all"); }
    void pauseAll() override { calls->push_back("pause"); }
    void resumeAll() override { calls->push_back("resume"); }
};

// Keeps the player's order, so comparing the result checks the order of the loops as well as their
// names.
std::vector<std::string> loopingFiles(const AudioPlayer& player) {
    std::vector<std::string> files;
    for (auto& e : player.loopingEffects()) files.push_back(e.file);
    return files;
}

struct AudioPlayerTest : ::testing::Test {
    // Declared first because the recorder and the player are both built on it. Members are
    // destroyed in reverse order, so it also goes last.
    Trace trace;
    test::TraceRecorder events{trace};
    std::unique_ptr<AudioPlayer> player;
    // The silent backend leaves only the player's own record and the trace to look at. Each test
    // gets a new fixture, so no loop or event carries over from another.
    void SetUp() override { player = std::make_unique<AudioPlayer>(std::make_unique<SilentAudioBackend>(), trace); }
};

TEST_F(AudioPlayerTest, RecordKeepsTheLoopingEffectsThatAreStillOn) {
    unsigned click = player->playEffect("click.mp3");
    unsigned water = player->playEffect("water.mp3", true);
    unsigned brush = player->playEffect("brush.mp3", true, 1, 0, 0.5f);
    EXPECT_NE(click, water);
    EXPECT_NE(water, brush);
    // The click is missing because it does not loop; the two loops stand in the order they were
    // started.
    EXPECT_EQ(loopingFiles(*player), (std::vector<std::string>{"water.mp3", "brush.mp3"}));
    EXPECT_FLOAT_EQ(player->loopingEffects()[1].gain, 0.5f);

    player->stopEffect(water);
    EXPECT_EQ(loopingFiles(*player), (std::vector<std::string>{"brush.mp3"}));
    player->stopEffect(click);  // a one-shot's id is harmless to stop
    EXPECT_EQ(loopingFiles(*player), (std::vector<std::string>{"brush.mp3"}));

    // The brush is still on here, so there are two loops for the stop-all to clear.
    player->playEffect("fan.mp3", true);
    player->stopAllEffects();
    EXPECT_TRUE(player->loopingEffects().empty());
}

TEST_F(AudioPlayerTest, EffectsAreTracedWithFileLoopAndId) {
    unsigned id = player->playEffect("water.mp3", true);
    player->stopEffect(id);
    // The only loop is already stopped by now, so this shows that a stop-all is traced even with
    // nothing left to stop.
    player->stopAllEffects();
    // An assertion that ends the test, because the indexes below would read past the end if an
    // event were missing.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["ev"], "effect");
    EXPECT_EQ(events[0]["op"], "play");
    EXPECT_EQ(events[0]["file"], "water.mp3");
    EXPECT_EQ(events[0]["loop"], true);
    EXPECT_EQ(events[0]["id"], id);
    EXPECT_EQ(events[1]["op"], "stop");
    EXPECT_EQ(events[1]["id"], id);
    EXPECT_EQ(events[2]["op"], "stopAll");
}

TEST_F(AudioPlayerTest, MusicAtVolumeZeroKeepsPlayingAndVolumeIsClamped) {
    player->playBackgroundMusic("theme.mp3", true);
    // Volume zero must not count as a stop: the file, the loop flag and the playing state all have
    // to survive it.
    player->setBackgroundMusicVolume(0);
    EXPECT_TRUE(player->isMusicPlaying());
    EXPECT_TRUE(player->isMusicLooping());
    EXPECT_EQ(player->musicFile(), "theme.mp3");
    EXPECT_FLOAT_EQ(player->musicVolume(), 0);

    player->setBackgroundMusicVolume(1.7f);
    // Volume is held between 0 and 1, so 1.7 is kept as 1 and -0.2 further down as 0.
    EXPECT_FLOAT_EQ(player->musicVolume(), 1);
    player->setBackgroundMusicVolume(-0.2f);
    EXPECT_FLOAT_EQ(player->musicVolume(), 0);

    player->stopBackgroundMusic();
    EXPECT_FALSE(player->isMusicPlaying());
    std::vector<std::string> ops;
    for (auto& e : events) ops.push_back(e["op"]);
    // Each of the three volume calls leaves its own event, including the two whose values were
    // clamped.
    EXPECT_EQ(ops, (std::vector<std::string>{"play", "volume", "volume", "volume", "stop"}));
    EXPECT_EQ(events[0]["file"], "theme.mp3");
    EXPECT_EQ(events[0]["loop"], true);
    EXPECT_EQ(events[1]["value"], 0.0);
}

TEST(AudioPlayerBackend, ReceivesNamesIdsPanAndGainInOrder) {
    Trace trace;
    std::vector<std::string> calls;
    AudioPlayer player(std::make_unique<RecordingBackend>(&calls), trace);
    player.playBackgroundMusic("theme.mp3", false);
    player.setBackgroundMusicVolume(0.25f);
    // Pan -1 and gain 0.5 differ from each other, so the expected line would not match if the two
    // were swapped on the way.
    unsigned id = player.playEffect("pop.mp3", true, 1, -1, 0.5f);
    player.stopEffect(id);
    player.stopAllEffects();
    player.stopBackgroundMusic();
    // Built from the id the player returned, so the test does not depend on where the numbering
    // starts.
    std::string expectedEffect =
        "effect " + std::to_string(id) + " pop.mp3 loop pan " + std::to_string(-1.0f) + " gain " + std::to_string(0.5f);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"music theme.mp3 once", "volume " + std::to_string(0.25f), expectedEffect,
                                        "stop " + std::to_string(id), "stop all", "stop music"}));
}

TEST(AudioPlayerBackend, PauseAndResumeReachTheBackendOnceEachAndKeepTheRecord) {
    Trace trace;
    test::TraceRecorder events{trace};
    std::vector<std::string> calls;
    AudioPlayer player(std::make_unique<RecordingBackend>(&calls), trace);
    player.resumeAll();  // nothing was paused
    player.playBackgroundMusic("theme.mp3", true);
    player.playEffect("water.mp3", true);
    // Drops the calls made while setting up, so the list compared below holds only what pausing
    // and resuming send.
    calls.clear();
    // Counted after the music and the effect have started; the same count at the end proves that
    // pausing and resuming add no events.
    const std::size_t traced = events.size();

    player.pauseAll();
    player.pauseAll();
    EXPECT_TRUE(player.isPaused());
    player.resumeAll();
    player.resumeAll();
    EXPECT_FALSE(player.isPaused());
    EXPECT_EQ(calls, (std::vector<std::string>{"pause", "resume"}));
    EXPECT_TRUE(player.isMusicPlaying()) << "held, not stopped";
    EXPECT_EQ(loopingFiles(player), (std::vector<std::string>{"water.mp3"}));
    EXPECT_EQ(events.size(), traced) << "the trace's music and effect lines stay the game's own";
}

TEST(AudioPlayerBackend, NoBackendMeansSilentNotBroken) {
    Trace trace;
    AudioPlayer player(nullptr, trace);
    // Even with nothing to play through, the effect gets a non-zero id, and as a loop it enters
    // the record like any other.
    EXPECT_NE(player.playEffect("pop.mp3", true), 0u);
    EXPECT_EQ(player.loopingEffects().size(), 1u);
}

}  // namespace

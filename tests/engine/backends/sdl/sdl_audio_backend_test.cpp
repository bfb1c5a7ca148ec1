// The SDL_mixer backend on SDL's dummy audio driver: sounds really load and
// play on mixer channels, and a machine without audio stays silent.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/backends/sdl/SdlAudioBackend.h"
#include "engine/core/Director.h"
#include "engine/services/Assets.h"
#include "support/LogCatcher.h"
#include "support/ScratchFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A 16-bit mono PCM sine tone, as the bytes of a WAV file.
std::string wavBytes(double seconds) {
    const int rate = 22050;
    // The fraction is cut off: 0.05 s is 1102.5 samples, so 1102 are written, or 2204 bytes.
    const auto samples = static_cast<std::uint32_t>(rate * seconds);
    std::vector<std::int16_t> pcm(samples);
    // 0.0627 radians a sample at 22050 samples a second is a tone of about 220 Hz, and 8000 stays
    // well inside the 16-bit range.
    for (std::uint32_t i = 0; i < samples; ++i) pcm[i] = static_cast<std::int16_t>(8000 * std::sin(i * 0.0627));
    std::string out;
    // Copies the number as it lies in memory, which is the order WAV wants on a little-endian
    // machine.
    auto u32 = [&](std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
    const std::uint32_t bytes = samples * 2;
    out += "RIFF";
    // The size counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk, 8 for
    // the data chunk's head, then the samples.
    u32(36 + bytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(bytes);
    out.append(reinterpret_cast<const char*>(pcm.data()), bytes);
    return out;
}

void writeWav(const fs::path& path, double seconds) {
    std::ofstream(path, std::ios::binary) << wavBytes(seconds);
}

// Polls every 10 ms and looks once more after the limit, so a condition that came true during the
// last sleep still counts.
bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(3)) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override { SetUpWithDriver("dummy"); }
    void SetUpWithDriver(const char* driver) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) oldDriver_ = old;
        // Has to be set before the first call of audio(), since SDL picks its driver when the
        // audio is opened.
        setenv("SDL_AUDIODRIVER", driver, 1);
        Director::reset();
        Director::instance().files().setAssetRoot(folder_.string());
        writeWav(folder_ / "blip.wav", 0.05);
        writeWav(folder_ / "hum.wav", 0.5);
    }
    void TearDown() override {
        // The backend goes first, while its driver setting and the Director it reads files through
        // are still in place.
        audio_.reset();
        if (oldDriver_)
            setenv("SDL_AUDIODRIVER", oldDriver_->c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
        Director::reset();
    }
    SdlAudioBackend& audio() {
        // Built on first use, so a test can choose the driver or redirect stderr before the device
        // is opened.
        if (!audio_) audio_ = std::make_unique<SdlAudioBackend>();
        return *audio_;
    }
    // Converts blip.wav with a command-line encoder; false when it is not installed.
    bool encode(const std::string& tool, const std::string& command) {
        // A tool that is present but fails gives false as well, and the caller then skips that
        // format.
        if (std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) != 0) return false;
        return std::system(("cd '" + folder_.string() + "' && " + command + " >/dev/null 2>&1").c_str()) == 0;
    }

    test::ScratchFolder scratch_{"audio"};
    // Must stay below scratch_, because members are initialised in the order they are declared.
    fs::path folder_ = scratch_.path();
    test::LogCatcher log_{test::LogCatcher::Keep::Everything, test::LogCatcher::Show::Text};
    std::unique_ptr<SdlAudioBackend> audio_;
    // Empty means the variable was not set before, and TearDown then removes it rather than
    // setting it to an empty text.
    std::optional<std::string> oldDriver_;
};

TEST_F(SdlAudioTest, LoopingEffectPlaysUntilStoppedAndOneShotEnds) {
    ASSERT_TRUE(audio().hasDevice());
    audio().playEffect(1, "hum.wav", true, 1, 0, 1);
    audio().playEffect(2, "blip.wav", false, 1, -0.5f, 0.3f);
    EXPECT_TRUE(audio().isEffectPlaying(1));
    EXPECT_TRUE(eventually([&] { return !audio().isEffectPlaying(2); })) << "a 50 ms sound ends by itself";
    // The hum is 0.5 s long; looping, it is still on well after that.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_TRUE(audio().isEffectPlaying(1));
    audio().stopEffect(1);
    // Asked without waiting: a stop must show at once, unlike the natural end polled for above.
    EXPECT_FALSE(audio().isEffectPlaying(1));
    EXPECT_TRUE(log_.problems().empty());
}

TEST_F(SdlAudioTest, StopAllEndsEveryEffectAndChannelsGrowWhenAllAreBusy) {
    ASSERT_TRUE(audio().hasDevice());
    const int start = audio().channelCount();
    // Eight more than there are channels, all looping, so none comes free and the backend has to
    // add some.
    const unsigned count = static_cast<unsigned>(start) + 8;
    for (unsigned id = 1; id <= count; ++id) audio().playEffect(id, "hum.wav", true, 1, 0, 0.1f);
    EXPECT_GT(audio().channelCount(), start);
    // Growing must not have cut off an earlier effect to make room for a later one.
    for (unsigned id = 1; id <= count; ++id) EXPECT_TRUE(audio().isEffectPlaying(id)) << id;
    audio().stopAllEffects();
    for (unsigned id = 1; id <= count; ++id) EXPECT_FALSE(audio().isEffectPlaying(id)) << id;
}

TEST_F(SdlAudioTest, StoppingAFinishedEffectLeavesTheNewOneOnItsChannel) {
    ASSERT_TRUE(audio().hasDevice());
    audio().playEffect(1, "blip.wav", false, 1, 0, 1);
    ASSERT_TRUE(eventually([&] { return !audio().isEffectPlaying(1); }));
    // Every channel is free again, so the newer effect may take the old one's.
    for (unsigned id = 2; id < 2 + static_cast<unsigned>(audio().channelCount()); ++id)
        audio().playEffect(id, "hum.wav", true, 1, 0, 1);
    // Id 1 is stale by now. Stopping it must go by the id and not by the channel it once used, or
    // a newer hum would fall silent.
    audio().stopEffect(1);
    for (unsigned id = 2; id < 2 + static_cast<unsigned>(audio().channelCount()); ++id)
        EXPECT_TRUE(audio().isEffectPlaying(id)) << id;
}

TEST_F(SdlAudioTest, MusicKeepsRunningSilentlyAtVolumeZero) {
    ASSERT_TRUE(audio().hasDevice());
    audio().playMusic("hum.wav", true);
    audio().setMusicVolume(0);
    // Longer than the 0.5 s track, so music that stopped at volume zero, or did not loop, would be
    // over by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_TRUE(audio().isMusicPlaying());
    audio().setMusicVolume(1);
    EXPECT_TRUE(audio().isMusicPlaying());
    audio().stopMusic();
    EXPECT_FALSE(audio().isMusicPlaying());

    audio().playMusic("blip.wav", false);
    EXPECT_TRUE(eventually([&] { return !audio().isMusicPlaying(); })) << "a track played once ends";
    EXPECT_TRUE(log_.problems().empty());
}

TEST_F(SdlAudioTest, OggAndMp3BothPlay) {
    ASSERT_TRUE(audio().hasDevice());
    bool ogg = encode("oggenc", "oggenc -Q -o blip.ogg hum.wav");
    bool mp3 = encode("lame", "lame --quiet hum.wav blip.mp3");
    if (!ogg && !mp3) GTEST_SKIP() << "neither oggenc nor lame is installed";
    if (ogg) {
        audio().playEffect(1, "blip.ogg", true, 1, 0, 1);
        EXPECT_TRUE(audio().isEffectPlaying(1));
        audio().playMusic("blip.ogg", true);
        EXPECT_TRUE(audio().isMusicPlaying());
    }
    if (mp3) {
        audio().playEffect(2, "blip.mp3", true, 1, 0, 1);
        EXPECT_TRUE(audio().isEffectPlaying(2));
        audio().playMusic("blip.mp3", true);
        EXPECT_TRUE(audio().isMusicPlaying());
    }
    // front() is reached only when the check fails, so it is not called on an empty list.
    EXPECT_TRUE(log_.problems().empty()) << log_.problems().front();
}

TEST_F(SdlAudioTest, MissingOrBrokenSoundLogsOnceAndStaysSilent) {
    ASSERT_TRUE(audio().hasDevice());
    std::ofstream(folder_ / "broken.mp3") << "not a sound at all";
    // Nine requests in three rounds may log two lines, one for each file. The effect and the music
    // share the line for gone.mp3, which comes first because it is asked for first.
    for (int i = 0; i < 3; ++i) {
        audio().playEffect(1 + i, "gone.mp3", true, 1, 0, 1);
        audio().playEffect(10 + i, "broken.mp3", true, 1, 0, 1);
        audio().playMusic("gone.mp3", true);
    }
    EXPECT_FALSE(audio().isEffectPlaying(1));
    EXPECT_FALSE(audio().isEffectPlaying(10));
    EXPECT_FALSE(audio().isMusicPlaying());
    ASSERT_EQ(log_.problems().size(), 2u);
    EXPECT_NE(log_.problems()[0].find("gone.mp3"), std::string::npos);
    EXPECT_NE(log_.problems()[1].find("broken.mp3"), std::string::npos);
}

// A packaged tree has no files to open: the sounds come as bytes through the
// asset reader, and the track keeps streaming from the backend's own copy.
TEST_F(SdlAudioTest, SoundsPlayFromAPackageThatHasNoFiles) {
    ASSERT_TRUE(audio().hasDevice());
    auto package =
        std::make_unique<MemoryAssetSource>(std::map<std::string, std::string>{{"sounds/hum.wav", wavBytes(0.5)}});
    // Moving the unique_ptr leaves the object where it is, so this reference stays good until
    // setSource replaces the package further down. It must not be used after that.
    MemoryAssetSource& packaged = *package;
    Director::instance().files().setSource(std::move(package));
    Director::instance().files().addSearchPath("sounds/");

    audio().playEffect(1, "hum.wav", true, 1, 0, 1);
    audio().playMusic("hum.wav", true);
    EXPECT_TRUE(audio().isEffectPlaying(1));
    EXPECT_TRUE(audio().isMusicPlaying());
    // One read for the effect and one for the music. The search path turned "hum.wav" into this
    // full name.
    EXPECT_EQ(packaged.reads("sounds/hum.wav"), 2);
    // From here on the reader has nothing to give, so music that loops past its end can only come
    // from bytes the backend kept.
    Director::instance().files().setSource(std::make_unique<NoAssetSource>());
    std::this_thread::sleep_for(std::chrono::milliseconds(700));  // past the track's end: it loops
    EXPECT_TRUE(audio().isMusicPlaying());
    EXPECT_TRUE(log_.problems().empty());
}

TEST_F(SdlAudioTest, AnEmptyPackagedSoundLogsOnceAndStaysSilent) {
    ASSERT_TRUE(audio().hasDevice());
    Director::instance().files().setSource(
        std::make_unique<MemoryAssetSource>(std::map<std::string, std::string>{{"empty.wav", ""}}));
    // Here the read succeeds but gives no bytes. Four requests, by effect and by music, may log
    // one line between them.
    for (unsigned id = 1; id <= 2; ++id) {
        audio().playEffect(id, "empty.wav", false, 1, 0, 1);
        audio().playMusic("empty.wav", false);
    }
    EXPECT_FALSE(audio().isEffectPlaying(1));
    EXPECT_FALSE(audio().isMusicPlaying());
    ASSERT_EQ(log_.problems().size(), 1u);
    EXPECT_NE(log_.problems()[0].find("empty.wav"), std::string::npos);
}

class SdlAudioWithoutDeviceTest : public SdlAudioTest {
protected:
    // Calls SetUpWithDriver directly and not the parent's SetUp, which would choose the dummy
    // driver.
    void SetUp() override { SetUpWithDriver("cradlekin-no-such-driver"); }
};

TEST_F(SdlAudioWithoutDeviceTest, IsSilentWithOnePlainWarning) {
    EXPECT_FALSE(audio().hasDevice());
    // Without a device these calls must do nothing and add no log line: the list compared at the
    // end holds the one warning alone.
    audio().playMusic("hum.wav", true);
    audio().setMusicVolume(0.5f);
    audio().playEffect(1, "hum.wav", true, 1, 0, 1);
    audio().stopEffect(1);
    audio().stopAllEffects();
    audio().stopMusic();
    EXPECT_FALSE(audio().isMusicPlaying());
    EXPECT_FALSE(audio().isEffectPlaying(1));
    EXPECT_EQ(log_.problems(), std::vector<std::string>{"no sound device: the game plays silently"});
}

// Everything written to the process's stderr (the C library's own output
// included) while it lives.
class StderrCapture {
public:
    // Works on the descriptor and not on the stream, so text that libraries write to stderr is
    // caught too. The flush comes before the switch, so that earlier buffered text goes to the old
    // stderr.
    StderrCapture() : file_(std::tmpfile()), saved_(dup(STDERR_FILENO)) {
        std::fflush(stderr);
        dup2(fileno(file_), STDERR_FILENO);
    }
    ~StderrCapture() {
        restore();
        std::fclose(file_);
    }
    std::string text() {
        // Restoring first flushes what is still buffered into the file. Later output goes to the
        // real stderr again and is not part of the text.
        restore();
        std::string all;
        std::rewind(file_);
        for (int c; (c = std::fgetc(file_)) != EOF;) all += static_cast<char>(c);
        return all;
    }

private:
    void restore() {
        // Both text() and the destructor come here. The -1 marks stderr as already put back, so
        // the second call does nothing.
        if (saved_ < 0) return;
        // Must come before dup2, or buffered text would land on the real stderr and be missing
        // from the file.
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
    }
    std::FILE* file_;
    int saved_;
};

class SdlAudioOnAlsaTest : public SdlAudioTest {
protected:
    void SetUp() override { SetUpWithDriver("alsa"); }
};

// On a machine without a sound card ALSA complains in eight raw lines of its
// own; they belong in the debug log, not in front of the player.
TEST_F(SdlAudioOnAlsaTest, AMissingCardPrintsNothingOfItsOwn) {
    // Has to be in place before audio() builds the backend, as opening the device is when ALSA
    // would print.
    StderrCapture captured;
    audio();
    const std::string printed = captured.text();
    // Asked only now because the answer needs the opened backend. With a card present there is no
    // failure to look at.
    if (audio().hasDevice()) GTEST_SKIP() << "this machine has a sound card";
    EXPECT_EQ(printed, "");
    EXPECT_EQ(log_.problems(), std::vector<std::string>{"no sound device: the game plays silently"});
}

}  // namespace

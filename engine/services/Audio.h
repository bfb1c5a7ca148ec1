#pragma once
// The simple audio player: one looping background track plus effects.
// The facade traces every call and keeps what the game asked to play, so a
// test can ask which looping effects are on; the backend makes the sound.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Trace;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Files arrive as asset names; a backend that makes sound resolves them
    // through the director's files. Pitch 1.0 is all the game uses.
    virtual void playMusic(const std::string& path, bool loop) = 0;
    virtual void setMusicVolume(float volume) = 0;
    virtual void stopMusic() = 0;
    virtual void playEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan, float gain) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    // The app left for the background: the music and every effect hold
    // where they are until resumeAll. A muted track stays silent on resume.
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
};

// Makes no sound; the facade's own bookkeeping is the record.
class SilentAudioBackend : public AudioBackend {
public:
    void playMusic(const std::string&, bool) override {}
    void setMusicVolume(float) override {}
    void stopMusic() override {}
    void playEffect(unsigned, const std::string&, bool, float, float, float) override {}
    void stopEffect(unsigned) override {}
    void stopAllEffects() override {}
    void pauseAll() override {}
    void resumeAll() override {}
};

struct PlayingEffect {
    unsigned id = 0;
    std::string file;
    bool loop = false;
    float gain = 1;
};

class AudioPlayer {
public:
    using Resolver = std::string (*)(const std::string&);
    AudioPlayer(std::unique_ptr<AudioBackend> backend, Trace& trace);

    void playBackgroundMusic(const std::string& file, bool loop);
    // 0.0 .. 1.0; at 0 the track keeps running silently.
    void setBackgroundMusicVolume(float volume);
    void stopBackgroundMusic();
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1, float pan = 0, float gain = 1);
    void stopEffect(unsigned id);
    void stopAllEffects();
    // Background and foreground: nothing sounds from an app the child has
    // left. Twice in a row is once; a resume without a pause does nothing.
    void pauseAll();
    void resumeAll();

    // The record.
    const std::string& musicFile() const { return musicFile_; }
    bool isMusicPlaying() const { return musicPlaying_; }
    bool isMusicLooping() const { return musicLoop_; }
    float musicVolume() const { return musicVolume_; }
    bool isPaused() const { return paused_; }
    // Looping effects still on (one-shot effects are not kept).
    std::vector<PlayingEffect> loopingEffects() const;
    AudioBackend& backend() { return *backend_; }

private:
    std::unique_ptr<AudioBackend> backend_;
    Trace& trace_;
    std::string musicFile_;
    bool musicPlaying_ = false;
    bool musicLoop_ = false;
    float musicVolume_ = 1;
    bool paused_ = false;
    unsigned nextId_ = 1;
    std::map<unsigned, PlayingEffect> looping_;
};

}  // namespace engine

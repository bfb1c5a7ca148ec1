#pragma once
// Sound through SDL_mixer: one music stream for the background track and a
// pool of mixer channels for effects. A machine without an audio device is
// not an error: the backend says so in one warning ("no sound device: the
// game plays silently"), keeps the drivers' own chatter off stderr, and stays
// silent.
//
// Only one instance should exist at a time (the mixer is process-wide), and
// every call comes from the main thread.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/services/Assets.h"
#include "engine/services/Audio.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

class SdlAudioBackend : public AudioBackend {
public:
    SdlAudioBackend();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    // Names arrive as asset names; their bytes come through the director's
    // asset reader, so a packaged tree plays as a folder of files does. Only
    // pitch 1.0 is supported: other pitches play at 1.0.
    void playMusic(const std::string& name, bool loop) override;
    void setMusicVolume(float volume) override;
    void stopMusic() override;
    void playEffect(unsigned id, const std::string& name, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAll() override;
    void resumeAll() override;

    // What the mixer is doing now (tests and diagnostics).
    bool hasDevice() const { return open_; }
    bool isMusicPlaying() const;
    bool isEffectPlaying(unsigned id) const;
    int channelCount() const { return static_cast<int>(channelOwner_.size()); }

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* c) const;
    };
    struct MusicDeleter {
        void operator()(_Mix_Music* m) const;
    };
    using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
    using MusicPtr = std::unique_ptr<_Mix_Music, MusicDeleter>;

    // The sound's bytes, or one asset line (once a name) and nothing.
    std::optional<AssetBytes> load(const std::string& name);
    Mix_Chunk* chunkFor(const std::string& name);
    int freeChannel();
    int channelOf(unsigned id) const;

    bool open_ = false;
    bool sdlAudioStarted_ = false;
    // The track streams from these bytes while it plays: declared before
    // music_, so the track goes first.
    AssetBytes musicBytes_;
    MusicPtr music_;
    float musicVolume_ = 1;
    // nullptr marks a sound that failed to load, so it is not retried.
    std::map<std::string, ChunkPtr> chunks_;
    std::set<std::string> reported_;
    // channelOwner_[channel] = the effect id last started there (0: none).
    std::vector<unsigned> channelOwner_;
    std::map<unsigned, int> effectChannel_;
};

}  // namespace engine

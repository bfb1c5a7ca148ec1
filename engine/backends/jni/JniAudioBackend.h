#pragma once
// Sound on a device: the host activity plays what the game's audio player
// asks ("playMusic", "playEffect" and their stops, pauses and resumes), by
// the asset path the asset reader finds for each name. The host has no
// volume: sound off (music volume 0) holds the track, sound on lets it go on.
// Called on the game thread.
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/backends/jni/JniHostClass.h"
#include "engine/services/Audio.h"

namespace engine {

class JniAudioBackend : public AudioBackend {
public:
    explicit JniAudioBackend(std::shared_ptr<JniHostClass> host);

    void playMusic(const std::string& name, bool loop) override;
    void setMusicVolume(float volume) override;
    void stopMusic() override;
    void playEffect(unsigned id, const std::string& name, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAll() override;
    void resumeAll() override;

    // One-shot streams remembered for a stop; older ones are let go.
    static constexpr std::size_t kRememberedShots = 64;

private:
    std::optional<std::string> pathOf(const std::string& name);
    void callVoid(const char* method, const char* signature, const char* lacking);
    std::shared_ptr<JniHostClass> host_;
    bool muted_ = false;
    bool held_ = false;                      // in the background
    std::map<unsigned, int> loops_, shots_;  // the game's effect id -> the host's stream
    std::set<std::string> reported_;
};

}  // namespace engine

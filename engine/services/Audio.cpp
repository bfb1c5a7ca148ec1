/*
 * Keeps a record of what the game asked to play and passes the requests on to the backend. Play,
 * volume and stop calls change the record first, then emit a trace line, then reach the backend.
 * Pausing is a separate flag that leaves the music and effect records as they were.
 */
#include "engine/services/Audio.h"

#include "engine/base/Trace.h"

namespace engine {

AudioPlayer::AudioPlayer(std::unique_ptr<AudioBackend> backend, Trace& trace)
    : backend_(backend ? std::move(backend) : std::make_unique<SilentAudioBackend>()), trace_(trace) {}

void AudioPlayer::playBackgroundMusic(const std::string& file, bool loop) {
    musicFile_ = file;
    musicPlaying_ = true;
    musicLoop_ = loop;
    trace_.emit("music", {{"op", "play"}, {"file", file}, {"loop", loop}});
    backend_->playMusic(file, loop);
}

void AudioPlayer::setBackgroundMusicVolume(float volume) {
    // Clamps before recording, so the trace and the backend get the same value: 1.4 becomes 1 and
    // -0.2 becomes 0.
    musicVolume_ = volume < 0 ? 0 : (volume > 1 ? 1 : volume);
    trace_.emit("music", {{"op", "volume"}, {"value", musicVolume_}});
    backend_->setMusicVolume(musicVolume_);
}

void AudioPlayer::stopBackgroundMusic() {
    musicPlaying_ = false;
    trace_.emit("music", {{"op", "stop"}});
    backend_->stopMusic();
}

unsigned AudioPlayer::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    unsigned id = nextId_++;
    // One-shot effects are not recorded, because nothing here reports their end and the entries
    // would pile up. Their id is still valid for stopEffect, where the erase simply finds nothing.
    if (loop) looping_[id] = PlayingEffect{id, file, loop, gain};
    trace_.emit("effect", {{"op", "play"}, {"file", file}, {"loop", loop}, {"id", id}, {"gain", gain}});
    backend_->playEffect(id, file, loop, pitch, pan, gain);
    return id;
}

void AudioPlayer::stopEffect(unsigned id) {
    looping_.erase(id);
    trace_.emit("effect", {{"op", "stop"}, {"id", id}});
    backend_->stopEffect(id);
}

void AudioPlayer::stopAllEffects() {
    looping_.clear();
    trace_.emit("effect", {{"op", "stopAll"}});
    backend_->stopAllEffects();
}

void AudioPlayer::pauseAll() {
    if (paused_) return;
    paused_ = true;
    backend_->pauseAll();
}

void AudioPlayer::resumeAll() {
    if (!paused_) return;
    paused_ = false;
    backend_->resumeAll();
}

std::vector<PlayingEffect> AudioPlayer::loopingEffects() const {
    std::vector<PlayingEffect> out;
    for (auto& [id, e] : looping_) out.push_back(e);
    return out;
}

}  // namespace engine

#include "engine/backends/sdl/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/backends/sdl/QuietSoundDrivers.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
constexpr int kInitialChannels = 32;
constexpr int kChannelStep = 16;
constexpr int kMaxChannels = 256;

void audioLog(const std::string& text) {
    log(LogLevel::Info, "audio", text);
}

// The one line a player sees; why there is no device goes to the info log.
void reportNoDevice(const std::string& why) {
    audioLog("no audio device (" + why + ")");
    log(LogLevel::Warning, "audio", "no sound device: the game plays silently");
}

int mixerVolume(float v) {
    return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

// A reader over bytes the caller keeps; the mixer closes it. An empty file
// gets none, and the load then fails as for any file it cannot read.
SDL_RWops* memoryOf(const AssetBytes& bytes) {
    return bytes.empty() ? nullptr : SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
}

// pan -1 (left) .. 0 (centre) .. 1 (right); the near side stays at full level.
void applyPan(int channel, float pan) {
    pan = std::clamp(pan, -1.0f, 1.0f);
    auto left = static_cast<Uint8>(pan <= 0 ? 255 : 255 * (1 - pan));
    auto right = static_cast<Uint8>(pan >= 0 ? 255 : 255 * (1 + pan));
    // 255/255 unregisters the panning effect, so centred sounds cost nothing.
    Mix_SetPanning(channel, left, right);
}
}  // namespace

void SdlAudioBackend::ChunkDeleter::operator()(Mix_Chunk* c) const {
    Mix_FreeChunk(c);
}
void SdlAudioBackend::MusicDeleter::operator()(_Mix_Music* m) const {
    Mix_FreeMusic(m);
}

SdlAudioBackend::SdlAudioBackend() {
    quietSoundDrivers();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reportNoDevice(SDL_GetError());
        return;
    }
    sdlAudioStarted_ = true;
    int wanted = MIX_INIT_MP3 | MIX_INIT_OGG;
    int got = Mix_Init(wanted);
    if ((got & wanted) != wanted) audioLog(std::string("some sound formats are unavailable (") + Mix_GetError() + ")");
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        reportNoDevice(Mix_GetError());
        return;
    }
    open_ = true;
    channelOwner_.assign(Mix_AllocateChannels(kInitialChannels), 0);
}

SdlAudioBackend::~SdlAudioBackend() {
    if (open_) {
        // Halt first: a chunk or the music must not be freed while mixing.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        music_.reset();
        chunks_.clear();
        Mix_CloseAudio();
    }
    if (sdlAudioStarted_) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

std::optional<AssetBytes> SdlAudioBackend::load(const std::string& name) {
    const AssetReader& files = Director::instance().files();
    auto path = files.resolve(name);
    if (!path) {
        if (reported_.insert(name).second) logAssetProblem("missing sound file \"" + name + "\"");
        return std::nullopt;
    }
    auto bytes = files.readResolved(*path);
    if (!bytes && reported_.insert(name).second) logAssetProblem("cannot read sound file \"" + name + "\"");
    return bytes;
}

void SdlAudioBackend::playMusic(const std::string& name, bool loop) {
    if (!open_) return;
    Mix_HaltMusic();
    music_.reset();
    auto bytes = load(name);
    if (!bytes) return;
    musicBytes_ = std::move(*bytes);
    music_.reset(Mix_LoadMUS_RW(memoryOf(musicBytes_), 1));
    if (!music_) {
        if (reported_.insert(name).second)
            logAssetProblem("cannot play sound file \"" + name + "\" (" + Mix_GetError() + ")");
        return;
    }
    Mix_VolumeMusic(mixerVolume(musicVolume_));
    if (Mix_PlayMusic(music_.get(), loop ? -1 : 1) != 0)
        audioLog(std::string("music did not start: ") + Mix_GetError());
    // Some decoders reset the level on start; apply it again.
    Mix_VolumeMusic(mixerVolume(musicVolume_));
}

void SdlAudioBackend::setMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    // At 0 the track keeps running silently, so raising the level resumes it
    // where it would have been.
    if (open_) Mix_VolumeMusic(mixerVolume(musicVolume_));
}

void SdlAudioBackend::stopMusic() {
    if (!open_) return;
    Mix_HaltMusic();
    music_.reset();
    musicBytes_ = {};
}

bool SdlAudioBackend::isMusicPlaying() const {
    return open_ && music_ && Mix_PlayingMusic() != 0;
}

Mix_Chunk* SdlAudioBackend::chunkFor(const std::string& name) {
    auto cached = chunks_.find(name);
    if (cached != chunks_.end()) return cached->second.get();
    auto bytes = load(name);
    if (!bytes) return nullptr;  // not cached: the file may appear later (a download)
    // Decoded whole here, so the bytes may go at once.
    ChunkPtr chunk(Mix_LoadWAV_RW(memoryOf(*bytes), 1));
    if (!chunk && reported_.insert(name).second)
        logAssetProblem("cannot play sound file \"" + name + "\" (" + Mix_GetError() + ")");
    return chunks_.emplace(name, std::move(chunk)).first->second.get();
}

int SdlAudioBackend::freeChannel() {
    int channel = Mix_GroupAvailable(-1);
    if (channel >= 0) return channel;
    int count = static_cast<int>(channelOwner_.size());
    if (count >= kMaxChannels) return -1;
    channelOwner_.resize(Mix_AllocateChannels(std::min(count + kChannelStep, kMaxChannels)), 0);
    return Mix_GroupAvailable(-1);
}

void SdlAudioBackend::playEffect(unsigned id, const std::string& name, bool loop, float /*pitch*/, float pan,
                                 float gain) {
    if (!open_) return;
    Mix_Chunk* chunk = chunkFor(name);
    if (!chunk) return;
    int channel = freeChannel();
    if (channel < 0) {
        audioLog("all " + std::to_string(kMaxChannels) + " channels busy, effect \"" + name + "\" dropped");
        return;
    }
    // Level and pan are set before the sound starts, so it never clicks in
    // at the previous sound's settings.
    Mix_Volume(channel, mixerVolume(gain));
    applyPan(channel, pan);
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        audioLog(std::string("effect did not start: ") + Mix_GetError());
        return;
    }
    if (unsigned previous = channelOwner_[channel]) effectChannel_.erase(previous);
    channelOwner_[channel] = id;
    effectChannel_[id] = channel;
}

int SdlAudioBackend::channelOf(unsigned id) const {
    auto it = effectChannel_.find(id);
    if (it == effectChannel_.end()) return -1;
    // A finished one-shot's channel may serve a newer effect by now.
    return channelOwner_[it->second] == id ? it->second : -1;
}

bool SdlAudioBackend::isEffectPlaying(unsigned id) const {
    int channel = channelOf(id);
    return open_ && channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlAudioBackend::stopEffect(unsigned id) {
    if (!open_) return;
    int channel = channelOf(id);
    if (channel >= 0) {
        Mix_HaltChannel(channel);
        channelOwner_[channel] = 0;
    }
    effectChannel_.erase(id);
}

void SdlAudioBackend::stopAllEffects() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    std::fill(channelOwner_.begin(), channelOwner_.end(), 0);
    effectChannel_.clear();
}

void SdlAudioBackend::pauseAll() {
    if (!open_) return;
    Mix_Pause(-1);
    Mix_PauseMusic();
}

void SdlAudioBackend::resumeAll() {
    if (!open_) return;
    Mix_Resume(-1);
    Mix_ResumeMusic();
}

}  // namespace engine

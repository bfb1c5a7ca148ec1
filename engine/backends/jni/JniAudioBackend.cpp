/*
 * Turns the game's audio requests into static calls on the Java host. A play resolves the name to
 * a path, passes it as a Java string, then releases the string and clears any exception. Two
 * flags, muted_ and held_, together decide about music: it is resumed only when both are clear.
 * Effects are kept as pairs of game id and host stream, so that a later stop can find the stream.
 */
#include "engine/backends/jni/JniAudioBackend.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"

namespace engine {
namespace {
const char* const kNoMusic = "the music stays silent";
const char* const kNoEffects = "the effects stay silent";
const char* const kNoPause = "the music plays on with sound off and in the background";
const char* const kNoResume = "held music does not go on";
}  // namespace

JniAudioBackend::JniAudioBackend(std::shared_ptr<JniHostClass> host) : host_(std::move(host)) {}

std::optional<std::string> JniAudioBackend::pathOf(const std::string& name) {
    auto path = Director::instance().files().resolve(name);
    // insert tells whether the name is new, so a missing file is logged once however often it is
    // played.
    if (!path && reported_.insert(name).second) logAssetProblem("missing sound file \"" + name + "\"");
    return path;
}

// Passes no arguments, so the signature must be that of a void method without parameters.
void JniAudioBackend::callVoid(const char* method, const char* signature, const char* lacking) {
    JNIEnv* env = host_->env();
    if (!env) return;
    jmethodID id = host_->method(env, method, signature, lacking);
    if (!id) return;
    env->CallStaticVoidMethod(host_->type(), id);
    // Called for its side effect: it logs and clears a pending exception, which the next JNI call
    // must not start with.
    host_->threw(env, method);
}

void JniAudioBackend::playMusic(const std::string& name, bool loop) {
    auto path = pathOf(name);
    // Each step runs only if the one before gave a result, so a missing file, an unreachable VM
    // and a missing method all end at the check of id.
    JNIEnv* env = path ? host_->env() : nullptr;
    jmethodID id = env ? host_->method(env, "playMusic", "(Ljava/lang/String;Z)V", kNoMusic) : nullptr;
    if (!id) return;
    jstring text = toJavaString(env, *path);
    if (!text) return;
    env->CallStaticVoidMethod(host_->type(), id, text, loop ? JNI_TRUE : JNI_FALSE);
    env->DeleteLocalRef(text);
    host_->threw(env, "playMusic");
    // A track started while sound is off runs silently, as the game has it.
    if (muted_ || held_) callVoid("pauseMusic", "()V", kNoPause);
}

void JniAudioBackend::setMusicVolume(float volume) {
    const bool muted = volume <= 0;
    // Only crossing zero matters: 0.8 to 0.3 calls nothing, 0.3 to 0 pauses the track.
    if (muted == muted_) return;
    // Stored even while held, because resumeAll reads it to decide whether the music goes on.
    muted_ = muted;
    if (held_) return;  // the foreground decides
    if (muted)
        callVoid("pauseMusic", "()V", kNoPause);
    else
        callVoid("resumeMusic", "()V", kNoResume);
}

void JniAudioBackend::stopMusic() {
    callVoid("stopMusic", "()V", "the music plays on until it ends");
}

void JniAudioBackend::playEffect(unsigned id, const std::string& name, bool loop, float, float, float) {
    auto path = pathOf(name);
    JNIEnv* env = path ? host_->env() : nullptr;
    jmethodID method = env ? host_->method(env, "playEffect", "(Ljava/lang/String;Z)I", kNoEffects) : nullptr;
    if (!method) return;
    jstring text = toJavaString(env, *path);
    if (!text) return;
    const jint stream = env->CallStaticIntMethod(host_->type(), method, text, loop ? JNI_TRUE : JNI_FALSE);
    env->DeleteLocalRef(text);
    // Only positive streams are stored, which lets stopEffect use 0 for "not found".
    if (host_->threw(env, "playEffect") || stream <= 0) return;
    auto& streams = loop ? loops_ : shots_;
    streams[id] = stream;
    // Ids only grow, so the first one-shot is the oldest.
    if (shots_.size() > kRememberedShots) shots_.erase(shots_.begin());
}

void JniAudioBackend::stopEffect(unsigned id) {
    int stream = 0;
    // The caller gives only the id, not whether the effect loops, so both maps are searched.
    for (auto* streams : {&loops_, &shots_})
        if (auto it = streams->find(id); it != streams->end()) {
            stream = it->second;
            streams->erase(it);
        }
    if (!stream) return;
    JNIEnv* env = host_->env();
    jmethodID method = env ? host_->method(env, "stopEffect", "(I)V", "an effect plays on until it ends") : nullptr;
    if (!method) return;
    env->CallStaticVoidMethod(host_->type(), method, static_cast<jint>(stream));
    host_->threw(env, "stopEffect");
}

void JniAudioBackend::stopAllEffects() {
    loops_.clear();
    shots_.clear();
    callVoid("stopAllEffects", "()V", "effects play on until they end");
}

void JniAudioBackend::pauseAll() {
    held_ = true;
    callVoid("pauseMusic", "()V", kNoPause);
    callVoid("pauseAllEffects", "()V", "effects play on in the background");
}

void JniAudioBackend::resumeAll() {
    held_ = false;
    callVoid("resumeAllEffects", "()V", "held effects do not go on");
    // With sound off the track stays paused; setMusicVolume resumes it when the volume rises above
    // 0.
    if (!muted_) callVoid("resumeMusic", "()V", kNoResume);
}

}  // namespace engine

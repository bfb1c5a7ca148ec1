/*
 * Serves absolute paths from the file system and all others through the host's Java method. The
 * host shows that an asset exists only by handing over its bytes, so locate remembers the answer
 * for each path and parks the latest bytes for one following read. A packaged path has a stamp
 * only after locate has found it.
 */
#include "engine/backends/jni/JniAssetSource.h"

#include <filesystem>

namespace engine {
namespace {
const char* const kNoAssets = "no packaged asset can be read";
}  // namespace

JniAssetSource::JniAssetSource(std::shared_ptr<JniHostClass> host) : host_(std::move(host)) {}

bool JniAssetSource::available() {
    JNIEnv* env = host_->env();
    return env && host_->method(env, "readAsset", "(Ljava/lang/String;)[B", kNoAssets);
}

std::optional<AssetBytes> JniAssetSource::readFromHost(const std::string& path) {
    JNIEnv* env = host_->env();
    jmethodID id = env ? host_->method(env, "readAsset", "(Ljava/lang/String;)[B", kNoAssets) : nullptr;
    if (!id) return std::nullopt;
    jstring text = toJavaString(env, path);
    if (!text) return std::nullopt;
    auto array = static_cast<jbyteArray>(env->CallStaticObjectMethod(host_->type(), id, text));
    // Deleting a local reference is allowed while an exception is pending, so this can come before
    // the check and covers both outcomes.
    env->DeleteLocalRef(text);
    if (host_->threw(env, "readAsset") || !array) return std::nullopt;
    const jsize length = env->GetArrayLength(array);
    AssetBytes bytes(static_cast<std::size_t>(length));
    if (length > 0) env->GetByteArrayRegion(array, 0, length, reinterpret_cast<jbyte*>(bytes.data()));
    env->DeleteLocalRef(array);
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> JniAssetSource::locate(const std::string& relative) {
    if (std::filesystem::path(relative).is_absolute()) return files_.locate(relative);
    // Absence is remembered too: a path the host once failed to deliver is not asked for again
    // here.
    if (auto it = known_.find(relative); it != known_.end())
        return it->second ? std::optional<std::string>(relative) : std::nullopt;
    auto bytes = readFromHost(relative);
    known_[relative] = bytes.has_value();
    if (!bytes) return std::nullopt;
    lastPath_ = relative;
    lastBytes_ = std::move(bytes);
    return relative;
}

std::optional<AssetBytes> JniAssetSource::read(const std::string& located) {
    if (std::filesystem::path(located).is_absolute()) return files_.read(located);
    if (lastBytes_ && located == lastPath_) {
        auto bytes = std::move(lastBytes_);
        // A moved-from optional still counts as holding a value, so without the reset a second
        // read would return emptied bytes instead of asking the host.
        lastBytes_.reset();
        return bytes;
    }
    return readFromHost(located);
}

std::optional<AssetStamp> JniAssetSource::stamp(const std::string& located) {
    if (std::filesystem::path(located).is_absolute()) return files_.stamp(located);
    // Packaged paths share one default stamp, so comparing stamps never shows a change.
    if (auto it = known_.find(located); it != known_.end() && it->second) return AssetStamp{};
    return std::nullopt;
}

}  // namespace engine

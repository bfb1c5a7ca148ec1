/*
 * Hands an address to a static method of the host class and logs a warning when that method
 * returns false without throwing.
 */
#include "engine/backends/jni/JniUrlOpener.h"

#include "engine/base/Log.h"

namespace engine {

void JniUrlOpener::open(const std::string& url) {
    JNIEnv* env = host_->env();
    jmethodID id = env ? host_->method(env, "openUrl", "(Ljava/lang/String;)Z", "addresses open nowhere") : nullptr;
    if (!id) return;
    jstring text = toJavaString(env, url);
    if (!text) return;
    const bool taken = env->CallStaticBooleanMethod(host_->type(), id, text) == JNI_TRUE;
    env->DeleteLocalRef(text);
    // Asking threw first clears a pending exception whatever `taken` holds.
    if (host_->threw(env, "openUrl") || taken) return;
    log(LogLevel::Warning, "url", "nothing on the device opened " + url);
}

}  // namespace engine

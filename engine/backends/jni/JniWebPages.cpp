/*
 * Shows and hides a web page through two static methods of the host class; each call does nothing
 * when the environment or its method is unavailable.
 */
#include "engine/backends/jni/JniWebPages.h"

namespace engine {

void JniWebPages::show(const std::string& url, const PixelRect& where) {
    JNIEnv* env = host_->env();
    jmethodID id =
        env ? host_->method(env, "showWebView", "(Ljava/lang/String;IIII)V", "web pages show as a panel") : nullptr;
    if (!id) return;
    jstring text = toJavaString(env, url);
    if (!text) return;
    // Varargs are not checked against the signature, so the string and four jints must keep its
    // order and types.
    env->CallStaticVoidMethod(host_->type(), id, text, static_cast<jint>(where.x), static_cast<jint>(where.y),
                              static_cast<jint>(where.width), static_cast<jint>(where.height));
    env->DeleteLocalRef(text);
    host_->threw(env, "showWebView");
}

void JniWebPages::hide() {
    JNIEnv* env = host_->env();
    jmethodID id = env ? host_->method(env, "hideWebView", "()V", "a web page stays up once shown") : nullptr;
    if (!id) return;
    env->CallStaticVoidMethod(host_->type(), id);
    host_->threw(env, "hideWebView");
}

}  // namespace engine

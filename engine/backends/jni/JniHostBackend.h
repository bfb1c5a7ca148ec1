#pragma once
// Host calls through JNI. The same code serves Android (the app's VM) and a
// desktop JVM (tests). The host class is looked up once, on the thread that
// constructs the backend (the main thread, whose class loader sees the app's
// classes), and kept as a global reference (JniHostClass).
#include <jni.h>

#include <string>
#include <utility>

#include "engine/backends/jni/JniHostClass.h"
#include "engine/services/Host.h"

namespace engine {

class JniHostBackend : public HostBackend {
public:
    // classPath uses slashes, e.g. "org/tollberry/cradlekin/AppActivity".
    JniHostBackend(JavaVM* vm, std::string classPath) : host_(vm, std::move(classPath)) {}

    // False when the class was not found: every method is then missing.
    bool hasClass() const { return host_.hasClass(); }
    HostAnswer call(const std::string& method, const std::string& signature, std::optional<int> arg) override;

private:
    HostAnswer invoke(JNIEnv* env, jmethodID id, const HostSignature& shape, jint arg, const std::string& method);

    JniHostClass host_;
};

}  // namespace engine

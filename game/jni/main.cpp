// The entry points of libcradlekin.so, the library the Android host loads.
// Everything else the host calls goes through the engine's glue; the game
// only needs its application object created once, before the view exists.
#include <jni.h>

#include <memory>

#include "app/BuildSettings.h"
#include "app/GameApplication.h"
#include "engine/backends/jni/JniHostBackend.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/services/Host.h"

extern "C" {

// The native initialisation hook: one debug line with its own name, then the
// one GameApplication of the process (replacing any earlier one).
JNIEXPORT void cradlekin_android_app_init(JNIEnv* env) {
    engine::log(engine::LogLevel::Debug, "main", __func__);
    GameApplication::install();
}

// Runs once, on the thread that loads the library, whose class loader sees
// the host activity's class: the host bridge looks the class up here.
JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    // On a device every line goes to the platform log, which filters by level itself.
    engine::setStderrLevel(engine::LogLevel::Debug);
    engine::Director::instance().host().setBackend(std::make_unique<engine::JniHostBackend>(vm, build::kHostClass));
    cradlekin_android_app_init(env);
    return JNI_VERSION_1_6;
}

}  // extern "C"

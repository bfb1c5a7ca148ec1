// The entry points of libcradlekin.so: the hooks the VM calls when it loads
// the library, and the native methods of org.tollberry.cradlekin.GameLibrary,
// the class a host activity's game thread calls. Each method hands its call
// to the one DeviceSession of the process.
#include <jni.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "android/native/DeviceSession.h"
#include "app/BuildSettings.h"
#include "app/GameApplication.h"
#include "engine/backends/jni/JniHostBackend.h"
#include "engine/backends/png/PngCodec.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/ImageCodec.h"
#include "engine/services/Host.h"

#ifdef __ANDROID__
#include <android/log.h>
#endif

using engine::InputEvent;
using engine::LogLevel;

namespace {

jobject theActivity = nullptr;  // global reference, the activity of the last create

DeviceSession& session() {
    static DeviceSession s;
    return s;
}

void bridgeLog(LogLevel level, const std::string& text) {
    engine::log(level, "device", text);
}

std::string fromJava(JNIEnv* env, jstring text) {
    if (!text) return {};
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) {
        env->ExceptionClear();
        return {};
    }
    std::string out(chars);
    env->ReleaseStringUTFChars(text, chars);
    return out;
}

// A Java exception is reported here and goes no further into the game.
bool clearedException(JNIEnv* env, const char* during) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionDescribe();
    env->ExceptionClear();
    bridgeLog(LogLevel::Warning, std::string("the host threw during ") + during);
    return true;
}

// The game has ended and its settings are on disk: the activity is told to
// finish, once, and then the process ends with status 0 through the VM's
// own exit, so the VM shuts down in order.
void endTheApp(JNIEnv* env) {
    if (theActivity) {
        jclass type = env->GetObjectClass(theActivity);
        jmethodID finish = env->GetMethodID(type, "finish", "()V");
        if (!finish) {
            env->ExceptionClear();
            bridgeLog(LogLevel::Warning, "the activity has no finish()");
        } else {
            env->CallVoidMethod(theActivity, finish);
            clearedException(env, "finish()");
        }
        env->DeleteLocalRef(type);
    }
    // The host bridge lets go of its class while this thread can still reach
    // the VM; nothing calls the host after the end anyway.
    engine::Director::instance().host().setBackend(std::make_unique<engine::AbsentHostBackend>());
    jclass system = env->FindClass("java/lang/System");
    jmethodID exit = system ? env->GetStaticMethodID(system, "exit", "(I)V") : nullptr;
    if (exit) env->CallStaticVoidMethod(system, exit, 0);
    env->ExceptionClear();
    std::exit(0);  // only when the VM's exit came back
}

#ifdef __ANDROID__
// Log lines go to the platform log, with their tag, as on any Android app.
void logToLogcat(LogLevel level, const std::string& tag, const std::string& text) {
    const int priority = level == LogLevel::Debug     ? ANDROID_LOG_DEBUG
                         : level == LogLevel::Info    ? ANDROID_LOG_INFO
                         : level == LogLevel::Warning ? ANDROID_LOG_WARN
                                                      : ANDROID_LOG_ERROR;
    __android_log_write(priority, tag.c_str(), text.c_str());
}
#endif

void touch(InputEvent::Kind kind, jint id, jfloat x, jfloat y) {
    session().touch(kind, id, x, y);
}

}  // namespace

extern "C" {

// The native initialisation hook: one debug line with its own name, then the
// one GameApplication of the process (replacing any earlier one).
JNIEXPORT void cradlekin_android_app_init(JNIEnv*) {
    engine::log(LogLevel::Debug, "main", __func__);
    GameApplication::install();
}

// Runs once, on the thread that loads the library, whose class loader sees
// the host activity's class: the host bridge looks the class up here.
JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    // On a device every line goes to the platform log, which filters by level itself.
    engine::setStderrLevel(LogLevel::Debug);
    engine::setImageCodec(std::make_unique<engine::PngCodec>());
#ifdef __ANDROID__
    engine::setLogToStderr(false);
    engine::setLogSink(logToLogcat);
#endif
    engine::Director::instance().host().setBackend(std::make_unique<engine::JniHostBackend>(vm, build::kHostClass));
    cradlekin_android_app_init(env);
    return JNI_VERSION_1_6;
}

JNIEXPORT jboolean JNICALL Java_org_tollberry_cradlekin_GameLibrary_create(JNIEnv* env, jclass, jobject activity,
                                                                           jint width, jint height, jstring assets,
                                                                           jstring writable, jstring settings) {
    if (theActivity) env->DeleteGlobalRef(theActivity);
    theActivity = activity ? env->NewGlobalRef(activity) : nullptr;
    if (!activity) bridgeLog(LogLevel::Warning, "create without an activity: nobody will be told when the game ends");
    SurfaceSetup setup;
    setup.width = width;
    setup.height = height;
    setup.assetFolder = fromJava(env, assets);
    setup.writableFolder = fromJava(env, writable);
    setup.settingsFolder = fromJava(env, settings);
    return session().create(setup) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_org_tollberry_cradlekin_GameLibrary_step(JNIEnv* env, jclass) {
    // The end handler calls back into Java with the env of this call.
    session().setEndHandler([env] { endTheApp(env); });
    return session().step() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_org_tollberry_cradlekin_GameLibrary_frame(JNIEnv* env, jclass, jobject pixels) {
    void* address = pixels ? env->GetDirectBufferAddress(pixels) : nullptr;
    if (!address) {
        bridgeLog(LogLevel::Warning, "the frame needs a direct ByteBuffer");
        return JNI_FALSE;
    }
    const jlong capacity = env->GetDirectBufferCapacity(pixels);
    return session().copyFrame(static_cast<std::uint8_t*>(address), capacity > 0 ? capacity : 0) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_org_tollberry_cradlekin_GameLibrary_touchDown(JNIEnv*, jclass, jint id, jfloat x,
                                                                          jfloat y) {
    touch(InputEvent::Kind::TouchBegan, id, x, y);
}

JNIEXPORT void JNICALL Java_org_tollberry_cradlekin_GameLibrary_touchMove(JNIEnv*, jclass, jint id, jfloat x,
                                                                          jfloat y) {
    touch(InputEvent::Kind::TouchMoved, id, x, y);
}

JNIEXPORT void JNICALL Java_org_tollberry_cradlekin_GameLibrary_touchUp(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    touch(InputEvent::Kind::TouchEnded, id, x, y);
}

JNIEXPORT void JNICALL Java_org_tollberry_cradlekin_GameLibrary_touchCancel(JNIEnv*, jclass, jint id, jfloat x,
                                                                            jfloat y) {
    touch(InputEvent::Kind::TouchCancelled, id, x, y);
}

JNIEXPORT void JNICALL Java_org_tollberry_cradlekin_GameLibrary_keyUp(JNIEnv*, jclass, jint keyCode) {
    session().keyReleased(keyCode);
}

JNIEXPORT void JNICALL Java_org_tollberry_cradlekin_GameLibrary_pause(JNIEnv*, jclass) {
    session().pause();
}

JNIEXPORT void JNICALL Java_org_tollberry_cradlekin_GameLibrary_resume(JNIEnv*, jclass) {
    session().resume();
}

}  // extern "C"

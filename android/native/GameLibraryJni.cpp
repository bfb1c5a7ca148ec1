// The entry points of libcradlekin.so: the hooks the VM calls when it loads
// the library, and the native methods of org.tollberry.cradlekin.GameLibrary,
// the class a host activity's game thread calls. Each method hands its call
// to the one DeviceSession of the process.
#include <jni.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "android/native/DeviceSession.h"
#include "app/GameApplication.h"
#include "base/BuildSettings.h"
#include "engine/backends/freetype/FreeTypeFontBackend.h"
#include "engine/backends/jni/JniAssetSource.h"
#include "engine/backends/jni/JniAudioBackend.h"
#include "engine/backends/jni/JniHostBackend.h"
#include "engine/backends/jni/JniHostClass.h"
#include "engine/backends/jni/JniUrlOpener.h"
#include "engine/backends/jni/JniWebPages.h"
#include "engine/backends/png/PngCodec.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/ImageCodec.h"
#include "engine/services/Host.h"

#ifdef __ANDROID__
#include <android/log.h>
#endif

using engine::InputEvent;
using engine::LogLevel;

namespace {

// The one game of the process, with the host class its services call.
struct Library {
    DeviceSession session;
    std::shared_ptr<engine::JniHostClass> host;
    jobject activity = nullptr;  // global reference, the activity of the last create that took
    std::string caBundle;
    // The VM is going away with the process: the services that call it go
    // back to their silent twins first.
    ~Library() { session.releasePlatform(); }
};

Library& library() {
    static Library l;
    return l;
}

DeviceSession& session() {
    return library().session;
}

void bridgeLog(LogLevel level, const std::string& text) {
    engine::log(level, "device", text);
}

// A Java exception is reported here and goes no further into the game.
bool clearedException(JNIEnv* env, const char* during) {
    if (!env->ExceptionCheck()) return false;
    bridgeLog(LogLevel::Warning,
              std::string("the host threw during ") + during + ": " + engine::takeJavaException(env));
    return true;
}

// The game has ended and its settings are on disk: the activity is told to
// finish, once, and then the process ends with status 0 through the VM's
// own exit, so the VM shuts down in order.
void endTheApp(JNIEnv* env) {
    if (jobject activity = library().activity) {
        jclass type = env->GetObjectClass(activity);
        jmethodID finish = env->GetMethodID(type, "finish", "()V");
        if (!finish) {
            env->ExceptionClear();
            bridgeLog(LogLevel::Warning, "the activity has no finish()");
        } else {
            env->CallVoidMethod(activity, finish);
            clearedException(env, "finish()");
        }
        env->DeleteLocalRef(type);
    }
    // The host bridge lets go of its class while this thread can still reach
    // the VM; nothing calls the host after the end anyway.
    engine::Director::instance().host().setBackend(std::make_unique<engine::AbsentHostBackend>());
    session().releasePlatform();
    jclass system = env->FindClass("java/lang/System");
    jmethodID exit = system ? env->GetStaticMethodID(system, "exit", "(I)V") : nullptr;
    if (exit) env->CallStaticVoidMethod(system, exit, 0);
    env->ExceptionClear();
    std::exit(0);  // only when the VM's exit came back
}

// Runs the game-thread calls that may end the game with this call's env.
template <class Run>
jboolean onGameThread(JNIEnv* env, Run run) {
    session().setEndHandler([env] { endTheApp(env); });
    return run() ? JNI_TRUE : JNI_FALSE;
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

// The services a device host offers, each calling its static methods.
DeviceBackends hostBackends(bool packaged) {
    DeviceBackends backends;
    auto& host = library().host;
    if (!host) return backends;
    backends.audio = std::make_unique<engine::JniAudioBackend>(host);
    backends.urls = std::make_unique<engine::JniUrlOpener>(host);
    backends.webPages = std::make_unique<engine::JniWebPages>(host);
    backends.fonts = std::make_unique<engine::FreeTypeFontBackend>();
    if (packaged) {
        auto assets = std::make_unique<engine::JniAssetSource>(host);
        if (assets->available()) backends.packagedAssets = std::move(assets);
    }
    return backends;
}

bool isReadOnly(JNIEnv* env, jobject buffer) {
    jclass type = env->GetObjectClass(buffer);
    jmethodID readOnly = type ? env->GetMethodID(type, "isReadOnly", "()Z") : nullptr;
    const bool answer = readOnly && env->CallBooleanMethod(buffer, readOnly) == JNI_TRUE;
    if (!readOnly || env->ExceptionCheck()) env->ExceptionClear();
    if (type) env->DeleteLocalRef(type);
    return answer;
}

std::string keyOf(JNIEnv* env, jstring key) {
    return engine::fromJavaString(env, key);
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
    library().host = std::make_shared<engine::JniHostClass>(vm, build::kHostClass);
    cradlekin_android_app_init(env);
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL Java_org_tollberry_cradlekin_GameLibrary_setCaBundle(JNIEnv* env, jclass, jstring path) {
    library().caBundle = engine::fromJavaString(env, path);
}

JNIEXPORT jboolean JNICALL Java_org_tollberry_cradlekin_GameLibrary_create(JNIEnv* env, jclass, jobject activity,
                                                                           jint width, jint height, jstring assets,
                                                                           jstring writable, jstring settings) {
    SurfaceSetup setup;
    setup.width = width;
    setup.height = height;
    setup.assetFolder = engine::fromJavaString(env, assets);
    setup.writableFolder = engine::fromJavaString(env, writable);
    setup.settingsFolder = engine::fromJavaString(env, settings);
    setup.caBundle = library().caBundle;
    if (!session().create(setup, hostBackends(setup.assetFolder.empty()))) return JNI_FALSE;
    // Only a create that took changes who is told at the end.
    Library& l = library();
    if (l.activity) env->DeleteGlobalRef(l.activity);
    l.activity = activity ? env->NewGlobalRef(activity) : nullptr;
    if (!activity) bridgeLog(LogLevel::Warning, "create without an activity: nobody will be told when the game ends");
    return JNI_TRUE;
}

JNIEXPORT jboolean JNICALL Java_org_tollberry_cradlekin_GameLibrary_step(JNIEnv* env, jclass) {
    return onGameThread(env, [] { return session().step(); });
}

JNIEXPORT jboolean JNICALL Java_org_tollberry_cradlekin_GameLibrary_tick(JNIEnv* env, jclass, jlong nanoTime) {
    return onGameThread(env, [nanoTime] { return session().tick(nanoTime); });
}

JNIEXPORT jlong JNICALL Java_org_tollberry_cradlekin_GameLibrary_stepCount(JNIEnv*, jclass) {
    return session().stepCount();
}

JNIEXPORT jint JNICALL Java_org_tollberry_cradlekin_GameLibrary_frameWidth(JNIEnv*, jclass) {
    return session().frameWidth();
}

JNIEXPORT jint JNICALL Java_org_tollberry_cradlekin_GameLibrary_frameHeight(JNIEnv*, jclass) {
    return session().frameHeight();
}

JNIEXPORT jboolean JNICALL Java_org_tollberry_cradlekin_GameLibrary_setFrameSize(JNIEnv*, jclass, jint width,
                                                                                 jint height) {
    return session().setFrameSize(width, height) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_org_tollberry_cradlekin_GameLibrary_frame(JNIEnv* env, jclass, jobject pixels) {
    void* address = pixels ? env->GetDirectBufferAddress(pixels) : nullptr;
    if (!address) {
        bridgeLog(LogLevel::Warning, "the frame needs a direct ByteBuffer");
        return JNI_FALSE;
    }
    if (isReadOnly(env, pixels)) {
        bridgeLog(LogLevel::Warning, "the frame cannot go into a read-only buffer");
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

JNIEXPORT void JNICALL Java_org_tollberry_cradlekin_GameLibrary_setBool(JNIEnv* env, jclass, jstring key,
                                                                        jboolean value) {
    session().setSetting(keyOf(env, key), value == JNI_TRUE);
}

JNIEXPORT void JNICALL Java_org_tollberry_cradlekin_GameLibrary_setInt(JNIEnv* env, jclass, jstring key, jint value) {
    session().setSetting(keyOf(env, key), static_cast<int>(value));
}

JNIEXPORT void JNICALL Java_org_tollberry_cradlekin_GameLibrary_setString(JNIEnv* env, jclass, jstring key,
                                                                          jstring value) {
    session().setSetting(keyOf(env, key), engine::fromJavaString(env, value));
}

JNIEXPORT jboolean JNICALL Java_org_tollberry_cradlekin_GameLibrary_getBool(JNIEnv* env, jclass, jstring key,
                                                                            jboolean fallback) {
    return session().getBool(keyOf(env, key), fallback == JNI_TRUE) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jint JNICALL Java_org_tollberry_cradlekin_GameLibrary_getInt(JNIEnv* env, jclass, jstring key,
                                                                       jint fallback) {
    return session().getInt(keyOf(env, key), fallback);
}

JNIEXPORT jstring JNICALL Java_org_tollberry_cradlekin_GameLibrary_getString(JNIEnv* env, jclass, jstring key,
                                                                             jstring fallback) {
    const std::string value = session().getString(keyOf(env, key), engine::fromJavaString(env, fallback));
    return engine::toJavaString(env, value);
}

}  // extern "C"

#include "engine/backends/jni/JniHostClass.h"

#include <vector>

#include "engine/base/Log.h"

namespace engine {
namespace {

void hostLog(LogLevel level, const std::string& text) {
    log(level, "host", text);
}

// A thread this class attached is detached again when it ends, so the VM
// never holds a dead thread.
struct AttachedThread {
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local AttachedThread attachedThread;

}  // namespace

std::string fromJavaString(JNIEnv* env, jstring text) {
    if (!text) return {};
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) {
        env->ExceptionClear();  // out of memory: the text is lost, not the game
        return {};
    }
    std::string out(chars);
    env->ReleaseStringUTFChars(text, chars);
    return out;
}

jstring toJavaString(JNIEnv* env, const std::string& text) {
    // NewStringUTF takes modified UTF-8: a zero byte would end the text early
    // and is not part of any asset path or address the game makes.
    jstring made = env->NewStringUTF(text.c_str());
    if (!made) env->ExceptionClear();
    return made;
}

std::string takeJavaException(JNIEnv* env) {
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    if (!thrown) return "unknown exception";
    std::string text = "unknown exception";
    jclass type = env->GetObjectClass(thrown);
    jmethodID toString = type ? env->GetMethodID(type, "toString", "()Ljava/lang/String;") : nullptr;
    if (!toString) {
        env->ExceptionClear();
    } else if (auto said = static_cast<jstring>(env->CallObjectMethod(thrown, toString)); env->ExceptionCheck()) {
        env->ExceptionClear();
    } else if (said) {
        text = fromJavaString(env, said);
        env->DeleteLocalRef(said);
    }
    if (type) env->DeleteLocalRef(type);
    env->DeleteLocalRef(thrown);
    return text;
}

JniHostClass::JniHostClass(JavaVM* vm, std::string classPath) : vm_(vm), classPath_(std::move(classPath)) {
    JNIEnv* e = env();
    if (!e) return;
    jclass local = e->FindClass(classPath_.c_str());
    if (!local) {
        e->ExceptionClear();
        hostLog(LogLevel::Warning, "host class \"" + classPath_ + "\" not found: every host method is missing");
        return;
    }
    class_ = static_cast<jclass>(e->NewGlobalRef(local));
    e->DeleteLocalRef(local);
}

JniHostClass::~JniHostClass() {
    if (!class_ || !vm_) return;
    // Only a thread the VM still knows lets go of the class: when the process
    // ends after the VM has shut down there is nothing left to release.
    JNIEnv* e = nullptr;
    if (vm_->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6) == JNI_OK && e) e->DeleteGlobalRef(class_);
}

JNIEnv* JniHostClass::env() {
    if (!vm_) return nullptr;
    JNIEnv* e = nullptr;
    jint state = vm_->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6);
    if (state == JNI_OK) return e;
    if (state == JNI_EDETACHED) {
#ifdef __ANDROID__
        jint attached = vm_->AttachCurrentThread(&e, nullptr);
#else
        jint attached = vm_->AttachCurrentThread(reinterpret_cast<void**>(&e), nullptr);
#endif
        if (attached == JNI_OK) {
            attachedThread.vm = vm_;
            return e;
        }
    }
    hostLog(LogLevel::Error, "cannot reach the Java VM from this thread");
    return nullptr;
}

jmethodID JniHostClass::method(JNIEnv* e, const char* name, const char* signature, const char* lacking) {
    if (!class_) return nullptr;
    auto key = std::make_pair(std::string(name), std::string(signature));
    if (auto it = methods_.find(key); it != methods_.end()) return it->second;
    jmethodID id = e->GetStaticMethodID(class_, name, signature);
    if (!id) {
        e->ExceptionClear();  // NoSuchMethodError: the host lacks it
        hostLog(LogLevel::Warning, "the host has no static " + key.first + key.second + ": " + lacking);
    }
    methods_.emplace(std::move(key), id);
    return id;
}

bool JniHostClass::threw(JNIEnv* e, const char* method) {
    if (!e->ExceptionCheck()) return false;
    hostLog(LogLevel::Warning, std::string("host method ") + method + " threw: " + takeJavaException(e));
    return true;
}

}  // namespace engine

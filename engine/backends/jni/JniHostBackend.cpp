#include "engine/backends/jni/JniHostBackend.h"

#include "engine/base/Log.h"

namespace engine {
namespace {

void hostLog(LogLevel level, const std::string& text) {
    log(level, "host", text);
}

// A thread this backend attached is detached again when it ends, so the VM
// never holds a dead thread.
struct AttachedThread {
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local AttachedThread attachedThread;

std::string fromJava(JNIEnv* env, jstring s) {
    const char* chars = env->GetStringUTFChars(s, nullptr);
    if (!chars) {
        env->ExceptionClear();  // out of memory: the text is lost, not the game
        return {};
    }
    std::string text(chars);
    env->ReleaseStringUTFChars(s, chars);
    return text;
}

// Clears the pending exception and says what it was. Runs inside the
// caller's local frame, so the references it makes are released with it.
std::string takeException(JNIEnv* env) {
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    if (!thrown) return "unknown exception";
    jclass type = env->GetObjectClass(thrown);
    jmethodID toString = env->GetMethodID(type, "toString", "()Ljava/lang/String;");
    if (!toString) {
        env->ExceptionClear();
        return "unknown exception";
    }
    auto text = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
    if (env->ExceptionCheck() || !text) {
        env->ExceptionClear();
        return "unknown exception";
    }
    return fromJava(env, text);
}

}  // namespace

JniHostBackend::JniHostBackend(JavaVM* vm, std::string classPath) : vm_(vm), classPath_(std::move(classPath)) {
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

JniHostBackend::~JniHostBackend() {
    if (!class_ || !vm_) return;
    // Only a thread the VM still knows lets go of the class: when the process
    // ends after the VM has shut down there is nothing left to release.
    JNIEnv* e = nullptr;
    if (vm_->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6) == JNI_OK && e) e->DeleteGlobalRef(class_);
}

JNIEnv* JniHostBackend::env() {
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

HostAnswer JniHostBackend::call(const std::string& method, const std::string& signature, std::optional<int> arg) {
    if (!class_) return {};
    HostSignature shape = HostSignature::parse(signature);
    if (!shape.valid) {
        hostLog(LogLevel::Warning, "host method " + method + signature + " has a signature the bridge cannot call");
        return {};
    }
    JNIEnv* e = env();
    if (!e) return {};
    if (e->ExceptionCheck())  // left by someone else; a JNI call must not start with one
        hostLog(LogLevel::Warning, "cleared a stray Java exception: " + takeException(e));
    // Every local reference made below dies with this frame.
    if (e->PushLocalFrame(16) != 0) {
        e->ExceptionClear();
        hostLog(LogLevel::Error, "no room for Java references, host call " + method + " skipped");
        return {};
    }
    HostAnswer answer;
    jmethodID id = e->GetStaticMethodID(class_, method.c_str(), signature.c_str());
    if (!id)
        e->ExceptionClear();  // NoSuchMethodError: the host lacks the method
    else
        answer = invoke(e, id, shape, arg.value_or(0), method);
    e->PopLocalFrame(nullptr);
    return answer;
}

HostAnswer JniHostBackend::invoke(JNIEnv* e, jmethodID id, const HostSignature& shape, jint arg,
                                  const std::string& method) {
    HostAnswer answer;
    answer.found = true;
    jvalue args[1];
    args[0].i = arg;
    switch (shape.result) {
        case HostSignature::Result::Void:
            e->CallStaticVoidMethodA(class_, id, args);
            break;
        case HostSignature::Result::Boolean:
            answer.boolean = e->CallStaticBooleanMethodA(class_, id, args) == JNI_TRUE;
            break;
        case HostSignature::Result::Int:
            e->CallStaticIntMethodA(class_, id, args);
            break;
        case HostSignature::Result::String: {
            auto text = static_cast<jstring>(e->CallStaticObjectMethodA(class_, id, args));
            if (!e->ExceptionCheck() && text) answer.text = fromJava(e, text);
            break;
        }
        case HostSignature::Result::Object:
            e->CallStaticObjectMethodA(class_, id, args);
            break;
    }
    if (e->ExceptionCheck()) {
        // The host's failure must not unwind through the game: it counts as
        // a call that answered nothing.
        hostLog(LogLevel::Warning, "host method " + method + " threw: " + takeException(e));
        answer.boolean.reset();
        answer.text.reset();
    }
    return answer;
}

}  // namespace engine

/*
 * Calls a static host method by name and signature, with at most one int argument, and turns the
 * result into a HostAnswer. call checks the class, the signature and the VM and looks the method
 * up; invoke picks the JNI function for the result type and absorbs exceptions. Only invoke sets
 * found, so a method that threw still counts as found.
 */
#include "engine/backends/jni/JniHostBackend.h"

#include "engine/base/Log.h"

namespace engine {
namespace {

void hostLog(LogLevel level, const std::string& text) {
    log(level, "host", text);
}

}  // namespace

HostAnswer JniHostBackend::call(const std::string& method, const std::string& signature, std::optional<int> arg) {
    if (!host_.hasClass()) return {};
    HostSignature shape = HostSignature::parse(signature);
    if (!shape.valid) {
        hostLog(LogLevel::Warning, "host method " + method + signature + " has a signature the bridge cannot call");
        return {};
    }
    JNIEnv* e = host_.env();
    if (!e) return {};
    if (e->ExceptionCheck())  // left by someone else; a JNI call must not start with one
        hostLog(LogLevel::Warning, "cleared a stray Java exception: " + takeJavaException(e));
    // Every local reference made below dies with this frame.
    if (e->PushLocalFrame(16) != 0) {
        e->ExceptionClear();
        hostLog(LogLevel::Error, "no room for Java references, host call " + method + " skipped");
        return {};
    }
    HostAnswer answer;
    jmethodID id = e->GetStaticMethodID(host_.type(), method.c_str(), signature.c_str());
    if (!id)
        e->ExceptionClear();  // NoSuchMethodError: the host lacks the method
    else
        answer = invoke(e, id, shape, arg.value_or(0), method);
    // Reached whether or not the method exists, so the pushed frame is always popped. The answer
    // holds no Java reference, so none is carried out of the frame.
    e->PopLocalFrame(nullptr);
    return answer;
}

HostAnswer JniHostBackend::invoke(JNIEnv* e, jmethodID id, const HostSignature& shape, jint arg,
                                  const std::string& method) {
    HostAnswer answer;
    answer.found = true;
    // JNI reads only as many values as the signature has parameters, so a method without any
    // ignores this one; call passes 0 when no argument was given.
    jvalue args[1];
    args[0].i = arg;
    switch (shape.result) {
        case HostSignature::Result::Void:
            e->CallStaticVoidMethodA(host_.type(), id, args);
            break;
        case HostSignature::Result::Boolean:
            answer.boolean = e->CallStaticBooleanMethodA(host_.type(), id, args) == JNI_TRUE;
            break;
        case HostSignature::Result::Int:
            // The number is not reported, but JNI still requires the call function that matches
            // the return type.
            e->CallStaticIntMethodA(host_.type(), id, args);
            break;
        case HostSignature::Result::String: {
            auto text = static_cast<jstring>(e->CallStaticObjectMethodA(host_.type(), id, args));
            // fromJavaString makes JNI calls, which are not allowed with an exception pending. A
            // null string leaves text unset, distinct from an empty one.
            if (!e->ExceptionCheck() && text) answer.text = fromJavaString(e, text);
            break;
        }
        case HostSignature::Result::Object:
            e->CallStaticObjectMethodA(host_.type(), id, args);
            break;
    }
    if (e->ExceptionCheck()) {
        // The host's failure must not unwind through the game: it counts as
        // a call that answered nothing.
        hostLog(LogLevel::Warning, "host method " + method + " threw: " + takeJavaException(e));
        // The boolean was stored before the exception check, and a return value means nothing
        // after a throw.
        answer.boolean.reset();
        answer.text.reset();
    }
    return answer;
}

}  // namespace engine

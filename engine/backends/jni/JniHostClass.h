#pragma once
// The host activity's class as the device services call it: looked up once,
// on the thread that makes this object (whose class loader sees the app's
// classes), and kept as a global reference that the services share. Static
// methods are found by name and signature and kept; a host that lacks one
// is told once in the log, and the caller gets that service silent or absent.
#include <jni.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace engine {

class JniHostClass {
public:
    // classPath uses slashes, e.g. "org/tollberry/cradlekin/AppActivity".
    JniHostClass(JavaVM* vm, std::string classPath);
    ~JniHostClass();
    JniHostClass(const JniHostClass&) = delete;
    JniHostClass& operator=(const JniHostClass&) = delete;

    bool hasClass() const { return class_ != nullptr; }
    jclass type() const { return class_; }
    // This thread's environment, attaching a thread the VM does not know
    // (and detaching it when the thread ends); nullptr, with a log line,
    // when the VM cannot be reached.
    JNIEnv* env();
    // The static method, or nullptr when the host has none; `lacking` says
    // in the one log line what goes without it.
    jmethodID method(JNIEnv* env, const char* name, const char* signature, const char* lacking);
    // Clears a pending exception; true, with a log line naming the method,
    // when there was one: the host's failure goes no further into the game.
    bool threw(JNIEnv* env, const char* method);

private:
    JavaVM* vm_;
    std::string classPath_;
    jclass class_ = nullptr;
    std::map<std::pair<std::string, std::string>, jmethodID> methods_;  // nullptr: the host has none
};

// Text both ways, as modified UTF-8 strings of the VM.
std::string fromJavaString(JNIEnv* env, jstring text);
// A local reference, or nullptr (the VM is out of memory; the pending error
// is cleared).
jstring toJavaString(JNIEnv* env, const std::string& text);
// What a pending exception says; clears it.
std::string takeJavaException(JNIEnv* env);

}  // namespace engine

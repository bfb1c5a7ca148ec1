#pragma once
// One desktop JVM for the whole test program: a process can start a JVM only
// once, so it is created on first use and lives until the process ends.
#include <jni.h>

namespace jni_test {

// The VM, with the compiled test host classes on its class path; nullptr
// (and a test failure) when it cannot start.
JavaVM* vm();
// The calling thread's JNI environment.
JNIEnv* env();

}  // namespace jni_test

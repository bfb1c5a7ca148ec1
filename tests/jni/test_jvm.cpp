#include "jni/test_jvm.h"

#include <gtest/gtest.h>

#include <string>

namespace jni_test {

JavaVM* vm() {
    static JavaVM* created = [] {
        static std::string classPath = "-Djava.class.path=" CRADLEKIN_HOST_TEST_CLASSES;
        JavaVMOption options[3];
        options[0].optionString = classPath.data();
        // Strict JNI checking: a call made with an exception pending, or a
        // misused reference, aborts the test.
        options[1].optionString = const_cast<char*>("-Xcheck:jni");
        // The JVM keeps out of the signals the test program uses.
        options[2].optionString = const_cast<char*>("-Xrs");
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 3;
        args.options = options;
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* vm = nullptr;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK)
            return static_cast<JavaVM*>(nullptr);
        return vm;
    }();
    EXPECT_NE(created, nullptr) << "the JVM did not start";
    return created;
}

JNIEnv* env() {
    JavaVM* machine = vm();
    if (!machine) return nullptr;
    JNIEnv* e = nullptr;
    if (machine->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_8) != JNI_OK)
        machine->AttachCurrentThread(reinterpret_cast<void**>(&e), nullptr);
    return e;
}

}  // namespace jni_test

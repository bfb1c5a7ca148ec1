// The game's host bridge on a real desktop JVM: the ad calls and the device
// id reach the Java host class, a host with none of the methods leaves the
// game running as usual, and the library's native initialisation hook runs
// when the JVM loads libcradlekin.so.
#include <gtest/gtest.h>

#include <string>

#include "desktop/harness/Harness.h"
#include "desktop/harness/Launch.h"
#include "engine/backends/jni/JniHostBackend.h"
#include "engine/core/Director.h"
#include "engine/events/KeyCodes.h"
#include "engine/services/Host.h"
#include "jni/test_jvm.h"
#include "promotion/Root.h"

using engine::Director;

namespace {

const char* const kRecordingHost = "org/tollberry/cradlekin/hosttest/RecordingHost";
const char* const kEmptyHost = "org/tollberry/cradlekin/hosttest/EmptyHost";

// Here the game's own Root makes the calls, with the harness's host swapped for a Java class. A
// test calls useHost before it first touches Root or launches the game, because the device id and
// the menu's ads are asked for at those points.
class RootOnTheJvm : public ::testing::Test {
protected:
    void SetUp() override {
        env_ = jni_test::env();
        ASSERT_NE(env_, nullptr);
        // The Java counters are static and outlast a test, so the exact counts below need a fresh
        // start.
        callStatic("reset");
    }
    // The harness's host becomes the Java class; the run's bridge, made on
    // first use, asks it for the device id.
    void useHost(const char* classPath) {
        Director::instance().host().setBackend(std::make_unique<engine::JniHostBackend>(jni_test::vm(), classPath));
    }
    int field(const char* name) {
        // The record is read from the recording class whichever host is in use.
        jclass c = env_->FindClass(kRecordingHost);
        int value = env_->GetStaticIntField(c, env_->GetStaticFieldID(c, name, "I"));
        env_->DeleteLocalRef(c);
        return value;
    }
    void setAdReady(bool ready) {
        jclass c = env_->FindClass(kRecordingHost);
        env_->SetStaticBooleanField(c, env_->GetStaticFieldID(c, "adReady", "Z"), ready ? JNI_TRUE : JNI_FALSE);
        env_->DeleteLocalRef(c);
    }
    void callStatic(const char* method) {
        jclass c = env_->FindClass(kRecordingHost);
        env_->CallStaticVoidMethod(c, env_->GetStaticMethodID(c, method, "()V"));
        EXPECT_FALSE(env_->ExceptionCheck()) << method;
        env_->DeleteLocalRef(c);
    }

    JNIEnv* env_ = nullptr;
    // Built before SetUp runs, so the harness is already in place when a test swaps its host.
    harness::Harness h_;
};

}  // namespace

TEST_F(RootOnTheJvm, AHostWithEveryMethodGetsEveryCall) {
    useHost(kRecordingHost);
    Root* root = Root::getInstance();
    EXPECT_EQ(root->deviceId(), "jvm-host-7");
    // Reading the id must have cost exactly one call to Java.
    EXPECT_EQ(field("uniqueIdCalls"), 1);

    root->loadAds(2);
    root->showAds(1);
    EXPECT_EQ(field("lastLoadAdKind"), 2);
    EXPECT_EQ(field("lastShowAdKind"), 1);
    EXPECT_TRUE(root->isChartboostAdsReady());
    // This asks the host whether an ad is ready and only then requests kind 4, so the count below
    // is 2: one from showAds(1) and one from here.
    EXPECT_TRUE(root->showChartboostAds());
    EXPECT_EQ(field("lastShowAdKind"), 4);
    EXPECT_EQ(field("showAdCalls"), 2);

    setAdReady(false);
    // With no ad ready the answer is false and the count stays at 2.
    EXPECT_FALSE(root->showChartboostAds());
    EXPECT_EQ(field("showAdCalls"), 2) << "no full-screen ad is asked for when none is ready";
}

TEST_F(RootOnTheJvm, TheMenuAndTheExitDialogReachTheJavaHost) {
    useHost(kRecordingHost);
    // The host is swapped before the launch because the ad calls counted below are made on the way
    // to the menu.
    h_.launch(harness::launchGame);
    ASSERT_TRUE(h_.expectScene("MainMenu", 5));
    EXPECT_EQ(field("loadAdCalls"), 1);
    EXPECT_EQ(field("lastLoadAdKind"), 2);
    EXPECT_EQ(field("showAdCalls"), 2) << "the menu's banner (1) and the exit dialog's full-screen ad (4)";
    // The last kind being 4 also fixes the order: the banner is asked for first, the full-screen
    // ad after it.
    EXPECT_EQ(field("lastShowAdKind"), 4);
    EXPECT_TRUE(h_.assetProblems().empty());
}

TEST_F(RootOnTheJvm, AHostWithNoneOfTheMethodsLeavesTheGameAsUsual) {
    useHost(kEmptyHost);
    // The host cannot answer, so Root keeps its default id.
    EXPECT_EQ(Root::getInstance()->deviceId(), "1234567890");
    EXPECT_FALSE(Root::getInstance()->isChartboostAdsReady());
    EXPECT_FALSE(Root::getInstance()->showChartboostAds());

    h_.launch(harness::launchGame);
    ASSERT_TRUE(h_.expectScene("MainMenu", 5));
    h_.key(engine::kKeyBack);
    // The back key must still open the exit dialog when no ad can be shown with it.
    EXPECT_TRUE(h_.settings().getBool("exitVisible", false));
    for (const auto& call : h_.trace("host")) EXPECT_FALSE(call["found"].get<bool>()) << call.dump();
    // Without this check the loop above would also pass if no host call had been recorded at all.
    EXPECT_FALSE(h_.trace("host").empty());
    EXPECT_TRUE(h_.assetProblems().empty());
}

TEST(NativeHook, LoadingTheLibraryRunsTheHookOnceWithItsOwnName) {
    JNIEnv* env = jni_test::env();
    ASSERT_NE(env, nullptr);
    jclass system = env->FindClass("java/lang/System");
    jmethodID load = env->GetStaticMethodID(system, "load", "(Ljava/lang/String;)V");
    jstring path = env->NewStringUTF(CRADLEKIN_GAME_LIBRARY);

    // Capturing starts before the load because the hook writes its line to stderr while the
    // library is loading.
    testing::internal::CaptureStderr();
    env->CallStaticVoidMethod(system, load, path);
    const bool failed = env->ExceptionCheck();
    // The outcome is kept and the exception cleared at once, since the next JNI call must not be
    // made with one pending.
    if (failed) env->ExceptionClear();
    env->CallStaticVoidMethod(system, load, path);  // the JVM loads a library once
    if (env->ExceptionCheck()) env->ExceptionClear();
    // Capturing ends before the first assertion, so an early return cannot leave stderr
    // redirected, and the text can go into the failure message.
    const std::string err = testing::internal::GetCapturedStderr();
    env->DeleteLocalRef(path);
    env->DeleteLocalRef(system);

    ASSERT_FALSE(failed) << "System.load(" << CRADLEKIN_GAME_LIBRARY << ") failed: " << err;
    const std::string line = "D/main: cradlekin_android_app_init\n";
    const auto first = err.find(line);
    ASSERT_NE(first, std::string::npos) << err;
    // The search resumes one character past the first match, so it finds only a second copy of the
    // line, which would mean the repeated load ran the hook again.
    EXPECT_EQ(err.find(line, first + 1), std::string::npos) << "once: " << err;
}

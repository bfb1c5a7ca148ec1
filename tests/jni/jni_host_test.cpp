// The JNI host bridge against a real desktop JVM: calls reach the Java host
// class's static methods with their arguments, missing methods and classes
// are answers, and a Java exception never escapes into the game.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/backends/jni/JniHostBackend.h"
#include "engine/base/Trace.h"
#include "engine/services/Host.h"
#include "jni/test_jvm.h"
#include "support/LogCatcher.h"
#include "support/TraceRecorder.h"

using namespace engine;

namespace {

// Class names are written with slashes, the form FindClass takes.
const char* const kRecordingHost = "org/tollberry/cradlekin/hosttest/RecordingHost";
const char* const kEmptyHost = "org/tollberry/cradlekin/hosttest/EmptyHost";
const char* const kThrowingHost = "org/tollberry/cradlekin/hosttest/ThrowingHost";

// Each test builds a bridge to one of the Java classes and checks the outcome from up to three
// sides: the class's own static counters, read by plain JNI; the events the bridge records in
// trace_; and the problems that reach the log.
class JniHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        env_ = jni_test::env();
        ASSERT_NE(env_, nullptr);
        // The counters are Java statics in the one JVM that all tests of the program share, so
        // they would otherwise carry over from the test before.
        callStatic(kRecordingHost, "reset");
    }

    HostBridge bridge(const char* classPath) {
        // Every bridge reports to the fixture's trace, so events_ sees the calls of whichever
        // bridge a test makes.
        return HostBridge(std::make_unique<JniHostBackend>(jni_test::vm(), classPath), trace_);
    }
    // Reads the host class's own record, straight from the JVM.
    int field(const char* classPath, const char* name) {
        jclass c = env_->FindClass(classPath);
        int value = env_->GetStaticIntField(c, env_->GetStaticFieldID(c, name, "I"));
        EXPECT_FALSE(env_->ExceptionCheck()) << name;
        // The test thread is native code that does not return to Java between calls, so local
        // references are not released for it and must be dropped by hand.
        env_->DeleteLocalRef(c);
        return value;
    }
    void setAdReady(bool ready) {
        jclass c = env_->FindClass(kRecordingHost);
        env_->SetStaticBooleanField(c, env_->GetStaticFieldID(c, "adReady", "Z"), ready ? JNI_TRUE : JNI_FALSE);
        EXPECT_FALSE(env_->ExceptionCheck());
        env_->DeleteLocalRef(c);
    }
    void callStatic(const char* classPath, const char* method) {
        jclass c = env_->FindClass(classPath);
        // This goes around the bridge, so it adds no event to the trace that a test counts.
        env_->CallStaticVoidMethod(c, env_->GetStaticMethodID(c, method, "()V"));
        EXPECT_FALSE(env_->ExceptionCheck()) << method;
        env_->DeleteLocalRef(c);
    }

    JNIEnv* env_ = nullptr;
    // Declared before events_, which is constructed from it and is destroyed first.
    Trace trace_;
    test::TraceRecorder events_{trace_};
    test::LogCatcher problems_{test::LogCatcher::Keep::Problems, test::LogCatcher::Show::Text};
};

TEST_F(JniHostTest, CallsReachTheJavaMethodsWithTheirArguments) {
    HostBridge host = bridge(kRecordingHost);
    EXPECT_EQ(host.callString("getUniqueID", "()Ljava/lang/String;"), "jvm-host-7");
    EXPECT_TRUE(host.callVoid("loadAd", "(I)V", 2));
    EXPECT_TRUE(host.callVoid("showAd", "(I)V", 4));
    EXPECT_EQ(host.callBool("isChartboostAdsReady", "()Z"), true);
    setAdReady(false);
    EXPECT_EQ(host.callBool("isChartboostAdsReady", "()Z"), false);

    // These values come from the Java side, so they prove what arrived and not just what the
    // bridge says it sent.
    EXPECT_EQ(field(kRecordingHost, "uniqueIdCalls"), 1);
    EXPECT_EQ(field(kRecordingHost, "loadAdCalls"), 1);
    EXPECT_EQ(field(kRecordingHost, "lastLoadAdKind"), 2);
    EXPECT_EQ(field(kRecordingHost, "showAdCalls"), 1);
    EXPECT_EQ(field(kRecordingHost, "lastShowAdKind"), 4);
    EXPECT_EQ(field(kRecordingHost, "readyCalls"), 2);
    EXPECT_TRUE(problems_.empty());

    // One event for each of the five bridge calls; setAdReady and field use JNI directly and leave
    // none. Index 4 is therefore the second readiness question, asked after the flag was cleared.
    ASSERT_EQ(events_.size(), 5u);
    EXPECT_EQ(events_[0]["result"], "jvm-host-7");
    EXPECT_EQ(events_[1]["arg"], 2);
    EXPECT_EQ(events_[1]["found"], true);
    EXPECT_EQ(events_[4]["result"], false);
}

TEST_F(JniHostTest, ASignatureTheClassDoesNotHaveIsMissingAndNothingRuns) {
    HostBridge host = bridge(kRecordingHost);
    // The class does have showAd, but taking an int; the name alone must not be enough to match.
    EXPECT_FALSE(host.callVoid("showAd", "()V"));
    EXPECT_FALSE(host.callVoid("loadAd", "(Z)V"));  // not callable by the bridge at all
    // An empty result means there was no such method, which a caller can tell apart from a method
    // that answered false.
    EXPECT_EQ(host.callBool("getUniqueID", "()Z"), std::nullopt);
    EXPECT_FALSE(host.callVoid("noSuchMethod", "(I)V", 1));
    EXPECT_EQ(field(kRecordingHost, "showAdCalls"), 0);
    EXPECT_EQ(field(kRecordingHost, "uniqueIdCalls"), 0);
    // Nothing was left pending: the next call works (a pending exception
    // would abort the JVM under -Xcheck:jni).
    EXPECT_TRUE(host.callVoid("showAd", "(I)V", 1));
    EXPECT_EQ(field(kRecordingHost, "showAdCalls"), 1);
}

TEST_F(JniHostTest, AClassWithoutTheMethodsGivesMissing) {
    HostBridge host = bridge(kEmptyHost);
    EXPECT_EQ(host.callString("getUniqueID", "()Ljava/lang/String;"), std::nullopt);
    EXPECT_FALSE(host.callVoid("loadAd", "(I)V", 2));
    EXPECT_FALSE(host.callVoid("showAd", "(I)V", 4)) << "an instance method is not a host method";
    EXPECT_EQ(host.callBool("isChartboostAdsReady", "()Z"), std::nullopt);
    for (auto& e : events_) EXPECT_EQ(e["found"], false) << e.dump();
    EXPECT_TRUE(problems_.empty()) << "a missing method is an answer, not a problem";
}

TEST_F(JniHostTest, AMissingClassMakesEveryMethodMissingWithOneLogLine) {
    auto backend = std::make_unique<JniHostBackend>(jni_test::vm(), "org/tollberry/cradlekin/hosttest/NoSuchHost");
    // Asked before the backend is moved into the bridge, after which this pointer is empty.
    EXPECT_FALSE(backend->hasClass());
    HostBridge host(std::move(backend), trace_);
    EXPECT_FALSE(host.callVoid("loadAd", "(I)V", 2));
    EXPECT_EQ(host.callBool("isChartboostAdsReady", "()Z"), std::nullopt);
    // Two calls have been made by now, yet there is a single line: the missing class is logged
    // once and not again for each method.
    EXPECT_EQ(problems_.size(), 1u);
    EXPECT_TRUE(host.callVoid("showAd", "(I)V", 1) == false);
    // A failed FindClass leaves a Java exception pending, so the backend has to clear it.
    EXPECT_FALSE(env_->ExceptionCheck());
}

TEST_F(JniHostTest, AThrowingMethodIsClearedLoggedAndAnswersNothing) {
    HostBridge host = bridge(kThrowingHost);
    EXPECT_EQ(host.callString("getUniqueID", "()Ljava/lang/String;"), std::nullopt)
        << "the caller keeps its default id";
    // True although the method threw: it was found and it ran, as its counter shows below.
    // Likewise callBool gives false here and not the empty result of a missing method.
    EXPECT_TRUE(host.callVoid("showAd", "(I)V", 4));
    EXPECT_EQ(host.callBool("isChartboostAdsReady", "()Z"), false);
    EXPECT_FALSE(env_->ExceptionCheck());
    EXPECT_EQ(field(kThrowingHost, "showAdCalls"), 1);
    // One line for each of the three throwing calls, in call order, with the Java exception's
    // message in the text.
    ASSERT_EQ(problems_.size(), 3u);
    EXPECT_NE(problems_[0].find("no device id today"), std::string::npos) << problems_[0];
    EXPECT_NE(problems_[1].find("ad network down for kind 4"), std::string::npos) << problems_[1];
    // The VM goes on normally.
    HostBridge healthy = bridge(kRecordingHost);
    EXPECT_EQ(healthy.callString("getUniqueID", "()Ljava/lang/String;"), "jvm-host-7");
}

TEST_F(JniHostTest, AnotherThreadIsAttachedForTheCall) {
    HostBridge host = bridge(kRecordingHost);
    bool found = false;
    // A JNIEnv belongs to one thread, and this new one has none until it is attached. The join
    // below comes before found is read, so the two threads never touch it at once.
    std::thread worker([&] { found = host.callVoid("loadAd", "(I)V", 7); });
    worker.join();
    EXPECT_TRUE(found);
    EXPECT_EQ(field(kRecordingHost, "lastLoadAdKind"), 7);
}

TEST_F(JniHostTest, ManyCallsInARowKeepWorking) {
    HostBridge host = bridge(kRecordingHost);
    // Each call returns a new Java string. On a native thread its local reference lasts until it
    // is deleted, so a bridge that kept them would pile up 5000 here.
    for (int i = 0; i < 5000; ++i) ASSERT_EQ(host.callString("getUniqueID", "()Ljava/lang/String;"), "jvm-host-7");
    EXPECT_EQ(field(kRecordingHost, "uniqueIdCalls"), 5000);
}

}  // namespace

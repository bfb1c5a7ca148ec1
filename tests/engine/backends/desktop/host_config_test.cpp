// The host bridge with the desktop's configured host: which methods exist,
// what they answer, what the trace shows, and a broken config.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "engine/backends/desktop/ConfigHostBackend.h"
#include "engine/core/Trace.h"
#include "engine/services/Host.h"
#include "support/LogCatcher.h"
#include "support/ScratchFolder.h"
#include "support/TraceRecorder.h"

using namespace engine;

namespace {

// One row of the table: a JNI method signature and what parsing it should give.
struct SignatureCase {
    const char* signature;
    bool valid;
    bool takesInt;
    HostSignature::Result result;
};
// Printed in ctest's listing by label rather than as raw bytes.
void PrintTo(const SignatureCase& c, std::ostream* os) {
    *os << c.signature;
}

class HostSignatureTest : public ::testing::TestWithParam<SignatureCase> {};

TEST_P(HostSignatureTest, Parses) {
    const SignatureCase& c = GetParam();
    HostSignature s = HostSignature::parse(c.signature);
    EXPECT_EQ(s.valid, c.valid);
    // For a refused signature the other two fields are not compared, so the false and Void in
    // those rows are mere fillers.
    if (!c.valid) return;
    EXPECT_EQ(s.takesInt, c.takesInt);
    EXPECT_EQ(s.result, c.result);
}

using R = HostSignature::Result;
// Accepted are no parameter or a single int, with a known result; a byte array counts as Object.
// Refused are a string parameter, two ints, a missing result, the unknown letter Q and a signature
// without parentheses.
INSTANTIATE_TEST_SUITE_P(
    Signatures, HostSignatureTest,
    ::testing::Values(
        SignatureCase{"()Ljava/lang/String;", true, false, R::String}, SignatureCase{"(I)V", true, true, R::Void},
        SignatureCase{"()Z", true, false, R::Boolean}, SignatureCase{"()I", true, false, R::Int},
        SignatureCase{"(I)Ljava/lang/Object;", true, true, R::Object}, SignatureCase{"()[B", true, false, R::Object},
        SignatureCase{"(Ljava/lang/String;)V", false, false, R::Void}, SignatureCase{"(II)V", false, false, R::Void},
        SignatureCase{"()", false, false, R::Void}, SignatureCase{"()Q", false, false, R::Void},
        SignatureCase{"V", false, false, R::Void}, SignatureCase{"", false, false, R::Void}));

class ConfigHostTest : public ::testing::Test {
protected:
    std::string writeConfig(const std::string& text) {
        // The name is fixed, so a second call in one test replaces the first file. The temporary
        // stream closes at the end of the next statement, so the text is written out before the
        // path is returned.
        std::string path = folder_.file("host.json");
        std::ofstream(path) << text;
        return path;
    }
    HostBridge bridgeFor(const std::string& configPath) {
        return HostBridge(ConfigHostBackend::fromFile(configPath), trace_);
    }

    // The recorder is declared after the trace it listens to, and so is destroyed before it.
    test::ScratchFolder folder_{"host"};
    Trace trace_;
    test::TraceRecorder events_{trace_};
    test::LogCatcher problems_{test::LogCatcher::Keep::Problems, test::LogCatcher::Show::Text};
};

TEST_F(ConfigHostTest, ConfiguredMethodsAnswerAndTheRestAreMissing) {
    // A null value still makes loadAd exist, as a method with nothing to answer; showAd is absent
    // from the file and so counts as missing.
    HostBridge host =
        bridgeFor(writeConfig(R"({"getUniqueID": "desk-42", "loadAd": null, "isChartboostAdsReady": true})"));
    EXPECT_EQ(host.callString("getUniqueID", "()Ljava/lang/String;"), "desk-42");
    EXPECT_TRUE(host.callVoid("loadAd", "(I)V", 2));
    EXPECT_EQ(host.callBool("isChartboostAdsReady", "()Z"), true);
    EXPECT_FALSE(host.callVoid("showAd", "(I)V", 4));
    EXPECT_TRUE(problems_.empty());

    // The call to the missing method is traced too, with found false, so four calls give four
    // events.
    ASSERT_EQ(events_.size(), 4u);
    EXPECT_EQ(events_[0]["ev"], "host");
    EXPECT_EQ(events_[0]["method"], "getUniqueID");
    EXPECT_EQ(events_[0]["sig"], "()Ljava/lang/String;");
    EXPECT_EQ(events_[0]["found"], true);
    EXPECT_EQ(events_[0]["result"], "desk-42");
    EXPECT_TRUE(events_[0]["arg"].is_null());
    EXPECT_EQ(events_[1]["arg"], 2);
    EXPECT_TRUE(events_[1]["result"].is_null());
    EXPECT_EQ(events_[2]["result"], true);
    EXPECT_EQ(events_[3]["method"], "showAd");
    EXPECT_EQ(events_[3]["arg"], 4);
    EXPECT_EQ(events_[3]["found"], false);
}

TEST_F(ConfigHostTest, AHostThatSaysNoAnswersFalseNotMissing) {
    auto backend = std::make_unique<ConfigHostBackend>(nlohmann::json{{"isChartboostAdsReady", false}});
    // Kept before the move, to read the call count later; the bridge owns the backend from then
    // on.
    ConfigHostBackend* config = backend.get();
    HostBridge host(std::move(backend), trace_);
    // The answer is an optional: an empty one does not equal false, so this check fails if the
    // method is taken for missing.
    EXPECT_EQ(host.callBool("isChartboostAdsReady", "()Z"), false);
    EXPECT_EQ(host.callBool("isChartboostAdsReady", "()Z"), false);
    EXPECT_EQ(config->callCount("isChartboostAdsReady"), 2);
    EXPECT_EQ(host.callBool("somethingElse", "()Z"), std::nullopt);
}

TEST_F(ConfigHostTest, AnswerOfTheWrongKindIsLoggedAndEmpty) {
    HostBridge host = bridgeFor(writeConfig(R"({"isChartboostAdsReady": "yes", "getUniqueID": 42})"));
    // The method exists but holds text, so the answer is false rather than empty; a string call
    // that finds a number comes back empty. Each mismatch logs one line.
    EXPECT_EQ(host.callBool("isChartboostAdsReady", "()Z"), false);
    EXPECT_EQ(host.callString("getUniqueID", "()Ljava/lang/String;"), std::nullopt)
        << "no text: the caller keeps its default";
    EXPECT_EQ(problems_.size(), 2u);
}

// Builds objects inside one another: depth 2 around "1" gives {"a":{"a":1}}.
std::string nested(int depth, const std::string& inner) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "{\"a\":";
    text += inner;
    return text + std::string(static_cast<std::size_t>(depth), '}');
}

// Copying or destroying a tree nested 100,000 deep recurses off the end of
// the stack: such a file is refused as it is read, and one nested as deep as
// a config may be is read whole.
TEST_F(ConfigHostTest, NestingDeeperThanAnyConfigIsRefusedAsItIsRead) {
    const auto deep = ConfigHostBackend::read(writeConfig(nested(100000, "1")));
    EXPECT_TRUE(deep.tooDeep);
    EXPECT_FALSE(deep.methods);
    EXPECT_NE(deep.problem.find("nests deeper than 32 levels"), std::string::npos) << deep.problem;
    HostBridge host = bridgeFor(writeConfig(nested(100000, "1")));
    // One line for both loads: read hands its problem back to the caller, and building the bridge
    // is what logs it.
    EXPECT_EQ(problems_.size(), 1u);
    EXPECT_EQ(host.callString("getUniqueID", "()Ljava/lang/String;"), std::nullopt);

    // The outer object is a level of its own, so kDeepestNesting - 1 inner ones reach the limit
    // exactly: 31 + 1 for the 32 levels named in the message above.
    const auto deepest = ConfigHostBackend::read(writeConfig(
        "{\"getUniqueID\": \"desk-7\", \"b\": " + nested(ConfigHostBackend::kDeepestNesting - 1, "1") + "}"));
    EXPECT_FALSE(deepest.tooDeep) << deepest.problem;
    ASSERT_TRUE(deepest.methods);
    EXPECT_EQ((*deepest.methods)["getUniqueID"], "desk-7");
}

// Adds a parameter to the ConfigHostTest fixture, so each broken text runs with the same helpers
// and log catcher.
class BrokenConfigTest : public ConfigHostTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BrokenConfigTest, LogsOneLineAndActsAsAHostWithoutMethods) {
    std::string text = GetParam();
    std::string path = text == "<none>" ? folder_.file("absent.json") : writeConfig(text);
    HostBridge host = bridgeFor(path);
    EXPECT_EQ(problems_.size(), 1u);
    EXPECT_EQ(host.callString("getUniqueID", "()Ljava/lang/String;"), std::nullopt);
    EXPECT_FALSE(host.callVoid("loadAd", "(I)V", 2));
    EXPECT_EQ(host.callBool("isChartboostAdsReady", "()Z"), std::nullopt);
    // Still one: the problem is logged on loading, and calls to the missing methods add nothing.
    EXPECT_EQ(problems_.size(), 1u);
}

// Besides the absent file and the text cut off after a key, there are well-formed documents whose
// top level is an array, a number or a string instead of an object.
INSTANTIATE_TEST_SUITE_P(Files, BrokenConfigTest,
                         ::testing::Values("<none>", "", "{\"getUniqueID\": ", "[\"getUniqueID\"]", "42",
                                           "\"loadAd\""));

}  // namespace

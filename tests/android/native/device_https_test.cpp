// The promotion requests of the device session over https to a loopback
// server whose certificate a throwaway authority signed: the bundle the host
// hands in (setCaBundle) decides whether the answer is trusted. Each test is
// a process of its own (the game launches once a process).
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "android/native/DeviceSession.h"
#include "app/GameApplication.h"
#include "support/LogCatcher.h"
#include "support/LoopbackTls.h"
#include "support/ScratchFolder.h"

namespace {

const std::string kBannerAnswer = "<bigbanner><showAd>false</showAd></bigbanner>";
const std::string kBannerKey = "rulesloadBiggerBannerResponce";

class DeviceHttpsTest : public ::testing::Test {
protected:
    // Launches the game with its promotion addresses on the server and the
    // certificates of `bundle`, then steps until the big-banner request has
    // had its answer or its failure (in real time: the transfer runs on a
    // worker thread).
    void launchTrusting(const std::string& bundle) {
        GameConfig config = GameConfig::fromBuild();
        config.promoBannerUrl = server_.url("/bigbanner");
        config.promoMoreAppsUrl = server_.url("/moreapps");
        GameApplication::install(config);
        SurfaceSetup setup;
        setup.width = 960;
        setup.height = 640;
        setup.assetFolder = CRADLEKIN_ASSETS;
        setup.writableFolder = scratch_.path();
        setup.settingsFolder = scratch_.path();
        setup.caBundle = bundle;
        ASSERT_TRUE(session_.create(setup, {}));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline && !answered() && !refused()) {
            ASSERT_TRUE(session_.step()) << "the game goes on";
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        for (int i = 0; i < 30; ++i) ASSERT_TRUE(session_.step()) << "the game goes on";
    }
    void expectRefusedAndNothingStored() {
        EXPECT_TRUE(refused()) << "a log line names the failed request";
        EXPECT_EQ(session_.getString(kBannerKey, "NULL"), "NULL");
        EXPECT_EQ(served_, 0) << "the server heard no request";
    }
    bool answered() const { return session_.getString(kBannerKey, "") == kBannerAnswer; }
    bool refused() const {
        for (const std::string& line : log_.problems())
            if (line.find("/bigbanner failed") != std::string::npos) return true;
        return false;
    }

    engine::test::ScratchFolder scratch_{"device-https"};
    engine::test::ThrowawayAuthority issuer_{"Cradlekin test issuer"};
    std::atomic<int> served_{0};
    engine::test::LoopbackHttpsServer server_{issuer_, [this](httplib::Server& s) {
                                                  s.Get("/bigbanner", [this](const auto&, auto& answer) {
                                                      ++served_;
                                                      answer.set_content(kBannerAnswer, "text/xml");
                                                  });
                                              }};
    engine::test::LogCatcher log_{engine::test::LogCatcher::Keep::Problems};
    DeviceSession session_;
};

TEST_F(DeviceHttpsTest, TheHostsBundleVerifiesTheServerAndItsAnswerIsStored) {
    launchTrusting(issuer_.writeBundle(scratch_.file("bundle.pem")));
    EXPECT_TRUE(answered()) << session_.getString(kBannerKey, "(none)");
    EXPECT_EQ(served_, 1);
    EXPECT_FALSE(refused());
}

// A bundle of another authority, or one that is not there, trusts nobody:
// the request fails with a log line before anything is sent, and the game
// stores no answer and plays on.
TEST_F(DeviceHttpsTest, AnotherAuthoritysBundleRefusesTheServerAndNothingIsStored) {
    engine::test::ThrowawayAuthority stranger{"Someone else"};
    launchTrusting(stranger.writeBundle(scratch_.file("stranger.pem")));
    expectRefusedAndNothingStored();
}

TEST_F(DeviceHttpsTest, ABundleThatIsNotThereRefusesTheServerAndNothingIsStored) {
    launchTrusting(scratch_.file("none.pem"));
    expectRefusedAndNothingStored();
}

}  // namespace

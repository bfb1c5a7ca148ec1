// One session a run: the ad bridge, the promotion client and the addresses
// are made afresh for every run in the process, so nothing of an earlier run
// (its host's device id, its addresses) reaches the next one.
#include <gtest/gtest.h>

#include "base/GameSession.h"
#include "engine/core/Director.h"
#include "game/screens/ShellRun.h"
#include "promotion/Promotion.h"
#include "promotion/Root.h"

using namespace shell_test;

TEST(Session, EachRunAsksItsOwnHostAndKeepsItsOwnAddresses) {
    struct Run {
        const char* deviceId;
        const char* privacyUrl;  // nullptr: the build's
    } runs[] = {{"first-device", "http://127.0.0.1:9/privacy"}, {"second-device", nullptr}};
    for (const Run& r : runs) {
        SCOPED_TRACE(r.deviceId);
        RunOptions o;
        o.hostMethods = {{"getUniqueID", r.deviceId}};
        if (r.privacyUrl) o.game.privacyUrl = r.privacyUrl;
        o.launch = false;
        ShellRun run(o);

        EXPECT_EQ(Root::getInstance()->deviceId(), r.deviceId);
        EXPECT_EQ(Root::getInstance(), Root::getInstance()) << "one bridge a run";
        EXPECT_EQ(run.count("host", {{"method", "getUniqueID"}}), 1u);
        EXPECT_EQ(GameSession::current().config().privacyUrl,
                  r.privacyUrl ? r.privacyUrl : GameConfig::fromBuild().privacyUrl);
        EXPECT_EQ(Promotion::getInstance()->completionCount(), 0);
    }
}

TEST(Session, ADirectorResetEndsTheRunsSession) {
    GameSession::current().config().promoBannerUrl = "http://127.0.0.1:9/banner";
    engine::Director::reset();
    EXPECT_EQ(GameSession::current().config().promoBannerUrl, GameConfig::fromBuild().promoBannerUrl);
    engine::Director::reset();
}

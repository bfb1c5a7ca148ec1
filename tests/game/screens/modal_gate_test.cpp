// The scene touch gate under the modals (the exit dialog, the privacy page):
// shut while one is shown, whatever asks to open it meanwhile, and opened
// when the last one goes if an opening is still due. And "exitVisible",
// which follows the dialog even when its screen goes with it open.
#include <gtest/gtest.h>

#include "app/SceneTouchGate.h"
#include "engine/core/Director.h"
#include "engine/events/KeyCodes.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Settings.h"
#include "game/activities/ActivityPlay.h"
#include "game/screens/ShellRun.h"

using namespace shell_test;

namespace {

bool gateOpen() {
    return engine::Director::instance().settings().getBool("touchState", true);
}

// Sequences of what the screens ask and what the modals do, and the gate
// after each.
TEST(SceneTouchGate, ModalsHoldItShutAndALastDueOpeningWins) {
    const int dialog = 0, page = 0;
    struct Step {
        const char* what;
        std::function<void()> act;
        bool open;
    };
    const std::function<void()> open = [] { SceneTouchGate::open(); };
    const std::function<void()> close = [] { SceneTouchGate::close(); };
    const std::function<void()> dialogShown = [&] { SceneTouchGate::modalShown(&dialog); };
    const std::function<void()> dialogGone = [&] { SceneTouchGate::modalGone(&dialog); };
    const std::function<void()> pageShown = [&] { SceneTouchGate::modalShown(&page); };
    const std::function<void()> pageGone = [&] { SceneTouchGate::modalGone(&page); };
    const std::vector<std::vector<Step>> sequences = {
        {{"open", open, true},
         {"dialog", dialogShown, false},
         {"open under it", open, false},
         {"dialog gone", dialogGone, true}},
        {{"dialog", dialogShown, false},
         {"open", open, false},
         {"close", close, false},
         {"dialog gone: no longer due", dialogGone, false}},
        {{"page", pageShown, false},
         {"dialog", dialogShown, false},
         {"open", open, false},
         {"dialog gone, page still up", dialogGone, false},
         {"page gone", pageGone, true}},
        {{"dialog", dialogShown, false},
         {"shown twice", dialogShown, false},
         {"open", open, false},
         {"gone", dialogGone, true},
         {"gone twice", dialogGone, true},
         {"close", close, false},
         {"gone again", dialogGone, false}},
        {{"close", close, false},
         {"page", pageShown, false},
         {"page gone: nothing due", pageGone, false},
         {"open", open, true}},
    };
    for (std::size_t s = 0; s < sequences.size(); ++s) {
        engine::Director::reset();
        for (const Step& step : sequences[s]) {
            step.act();
            EXPECT_EQ(gateOpen(), step.open) << "sequence " << s << ", after \"" << step.what << "\"";
        }
        EXPECT_FALSE(SceneTouchGate::isHeldByModal()) << "sequence " << s;
    }
    engine::Director::reset();
}

class ModalGate : public ::testing::Test {
protected:
    void SetUp() override {
        run_ = std::make_unique<ShellRun>();
        run_->toMainMenu();
        h().wait(3.0);  // past the intro
    }
    harness::Harness& h() { return run_->h(); }
    bool gate() { return run_->store().getBool("touchState", true); }
    // The gate stays shut for `seconds`.
    ::testing::AssertionResult staysShut(double seconds) {
        auto opened = run_->waitFor([&] { return gate(); }, seconds);
        if (!opened) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the gate opened at " << *opened;
    }

    std::unique_ptr<ShellRun> run_;
};

TEST_F(ModalGate, TheDialogClosedOverThePrivacyPageLeavesItShutUntilThePageCloses) {
    h().tap("privacybtn");
    h().key(engine::kKeyBack);
    h().wait(1.0);
    h().key(engine::kKeyBack);
    EXPECT_TRUE(staysShut(4.0)) << "the page is still up";
    h().tap("policyCross");
    EXPECT_TRUE(gate()) << "the dialog's opening was still due";
}

TEST_F(ModalGate, TheMenuGivenBackUnderTheDialogWaitsForItToClose) {
    h().tap("privacybtn");
    h().wait(1.0);
    h().tap("policyCross");
    h().key(engine::kKeyBack);
    EXPECT_TRUE(staysShut(5.0)) << "the menu is given back within 3 s, under the dialog";
    h().key(engine::kKeyBack);
    const double closedAt = h().time();
    auto opened = run_->waitFor([&] { return gate(); }, 2.0);
    ASSERT_TRUE(opened);
    EXPECT_NEAR(*opened - closedAt, 1.5, kStep + 1e-6);
}

// The check-up's ad cover ends under the dialog.
TEST(ModalGateInAnActivity, TheAdCoverEndingUnderTheDialogLeavesTheGateShut) {
    harness::Options o;
    o.presets.push_back({"interAdLoaded", 1});
    activity_test::ActivityPlay p(1, o);
    p.playUntilTaken(5);
    auto& h = p.h();
    auto* frame = p.frame();
    ASSERT_TRUE(frame);
    for (int i = 0; i < 300 && !frame->adCover()->isVisible(); ++i) h.step();
    ASSERT_TRUE(frame->adCover()->isVisible());
    h.key(engine::kKeyBack);
    h.wait(2.5);  // the cover ends 1.8 s after it came
    EXPECT_FALSE(frame->adCover()->isVisible());
    EXPECT_FALSE(h.settings().getBool("touchState", true)) << "opened under the dialog";
    h.key(engine::kKeyBack);
    h.wait(1.5);
    EXPECT_TRUE(h.settings().getBool("touchState", false));
}

// Leaving a screen with the dialog open (the next button under it, the
// back key in the moment before home acts) leaves no dialog and must leave
// no "exitVisible" true on disk either.
TEST(ExitVisible, ItTurnsFalseWhenTheScreenGoesWithTheDialogOpen) {
    struct Case {
        const char* what;
        std::function<void(harness::Harness&)> leave;
        const char* scene;
    };
    for (const Case& c : {
             Case{"next under the dialog",
                  [](harness::Harness& h) {
                      h.key(engine::kKeyBack);
                      h.tap("next");
                  },
                  "GamePlaySceneDiper"},
             Case{"back just after home",
                  [](harness::Harness& h) {
                      h.tap("home");
                      h.key(engine::kKeyBack);
                  },
                  "MainMenu"},
         }) {
        SCOPED_TRACE(c.what);
        harness::Options o;
        o.fileSettings = true;
        activity_test::ActivityPlay p(1, o);
        p.h().wait(3.0);
        c.leave(p.h());
        EXPECT_TRUE(p.h().settings().getBool("exitVisible", false)) << "the dialog opened";
        ASSERT_TRUE(p.h().expectScene(c.scene, 5));
        p.h().step();
        EXPECT_FALSE(p.h().settings().getBool("exitVisible", true));
        const auto file = settingsFile(p.h().dataFolder());
        EXPECT_NE(std::find(file.begin(), file.end(), std::make_pair(std::string("exitVisible"), std::string("false"))),
                  file.end());
    }
}

}  // namespace

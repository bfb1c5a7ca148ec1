// The privacy popup over the main menu: the page it shows, its cross, and
// the menu that waits for it to close, including a popup opened again.
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "game/screens/ShellRun.h"
#include "screens/QuellanPolicy.h"

using namespace shell_test;

namespace {

// A loopback address: the test only needs the popup to hand this same string on to the web view.
const char* const kPolicy = "http://127.0.0.1:9/policy.html";

class Privacy : public ::testing::Test {
protected:
    void SetUp() override {
        // The address goes in through the options because the run is built from them, before there
        // is a menu to tap.
        RunOptions o;
        o.game.privacyUrl = kPolicy;
        run_ = std::make_unique<ShellRun>(o);
        run_->toMainMenu();
        h().wait(3.0);  // past the intro
    }
    ShellRun& run() { return *run_; }
    harness::Harness& h() { return run_->h(); }
    // Whether the menu answers a tap: rate-us opens a link only when it does.
    bool menuAnswers() {
        // Events pile up over the whole run, so the count is compared before and after the tap; a
        // link opened earlier cannot pass for an answer to this one.
        const std::size_t before = run().count("url");
        h().tap("rateUs");
        return run().count("url") > before;
    }
    void closePopup() { h().tap("policyCross"); }

    std::unique_ptr<ShellRun> run_;
};

}  // namespace

TEST_F(Privacy, TheButtonOpensThePageAndKeepsTheMenuBusyUntilTheCrossClosesIt) {
    h().tap("privacybtn");
    auto pages = run().events("webview");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0]["url"], kPolicy);
    // The fallback is the opposite of the expected value, here and in the checks below, so a key
    // that was never stored fails the test too.
    EXPECT_FALSE(run().store().getBool("privacyload", true));
    EXPECT_FALSE(run().store().getBool("touchState", true));
    EXPECT_EQ(run().count("effect", {{"op", "play"}, {"file", "sounds/selection.mp3"}}), 1u);
    auto page = run().node("policyPage");
    ASSERT_FALSE(page.is_null());
    // A box 800 wide centred on x = 475.26 has its left edge at 475.26 - 400 = 75.26.
    EXPECT_NEAR(page["bbox"][0].get<double>(), 475.26 - 400, 1e-3);
    EXPECT_NEAR(page["bbox"][2].get<double>(), 800, 1e-3);

    // As long as the menu may take to come back after a close, so being busy here means it waits
    // for the cross and not just for time to pass.
    h().wait(3.0);
    EXPECT_FALSE(menuAnswers()) << "busy while the popup is open";
    h().tap(engine::Vec2{480, 320});  // on the page, not the cross
    EXPECT_FALSE(run().store().getBool("privacyload", true));

    closePopup();
    const double closedAt = h().time();
    EXPECT_TRUE(run().store().getBool("privacyload", false));
    EXPECT_TRUE(run().node("policyPage").is_null()) << "the web view is gone";
    // The web view is removed outright, while these three stay in the tree and are only hidden.
    for (const char* part : {"policyPanel", "policyBackdrop", "policyCross"})
        EXPECT_FALSE(run().node(part)["visible"]) << part;

    // The limit is looser than the 3 s checked below, so a menu that comes back slightly late is
    // reported with its time.
    auto back = run().waitFor([&] { return run().store().getBool("touchState", false); }, 4.0);
    ASSERT_TRUE(back);
    EXPECT_LE(*back - closedAt, 3.0 + kStep) << "noticed within 2 s, given back 1 s later";
    EXPECT_TRUE(menuAnswers());

    const std::size_t mark = run().mark();
    closePopup();  // the cross is hidden now
    EXPECT_TRUE(run().eventsSince(mark, "store", {{"key", "privacyload"}}).empty());
}

TEST_F(Privacy, APopupOpenedAgainKeepsTheMenuBusyUntilItTooIsClosed) {
    h().tap("privacybtn");
    h().wait(1.0);
    closePopup();
    ASSERT_TRUE(run().waitFor([&] { return run().store().getBool("touchState", false); }, 4.0));

    h().tap("privacybtn");
    EXPECT_EQ(run().count("webview"), 2u);
    // Six seconds is twice the longest give-back, so one left over from the first popup's close
    // would show up in some round.
    for (int second = 0; second < 6; ++second) {
        h().wait(1.0);
        EXPECT_FALSE(menuAnswers()) << second + 1 << " s after opening it again";
        EXPECT_FALSE(run().store().getBool("touchState", true));
    }
    closePopup();
    EXPECT_TRUE(run().waitFor([&] { return run().store().getBool("touchState", false); }, 4.0));
    EXPECT_TRUE(menuAnswers());
}

TEST(PrivacyPopup, WithThePageAlreadyClosedItShowsNoWebView) {
    RunOptions o;
    // The flag that closing the page normally stores is already true before the popup exists.
    o.presets.push_back({"privacyload", true});
    o.launch = false;
    ShellRun run(o);
    auto* scene = engine::Scene::create();
    auto* screen = engine::Layer::create();
    scene->addChild(screen);
    run.h().launchScene(scene);
    auto* popup = QuellanPolicy::createQuellanPolicy(nullptr, screen);
    ASSERT_NE(popup, nullptr);
    screen->addChild(popup, 3);
    popup->showpolicyBg();
    // One step is run before looking, so a web view put up on the next frame would be caught as
    // well as one made at once.
    run.h().step();
    EXPECT_TRUE(run.node("policyPage").is_null());
    EXPECT_EQ(run.count("webview"), 0u);
    for (const char* part : {"policyPanel", "policyBackdrop", "policyCross"})
        EXPECT_TRUE(run.node(part)["visible"]) << part;
}

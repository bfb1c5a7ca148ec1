// The grown-up's gate in front of every way out of the game the main menu
// offers (rate us, more apps, the privacy page): with "parentalGate" on, only
// the right three numbers open the way; a wrong number, the close button and
// the back key return to the menu with nothing opened; with the key off, each
// way opens at once as before.
#include <gtest/gtest.h>

#include <string>

#include "engine/events/KeyCodes.h"
#include "game/screens/ShellRun.h"
#include "screens/GrownUpGate.h"

using namespace shell_test;

namespace {

const char* const kPolicy = "http://127.0.0.1:9/policy.html";

struct WayOut {
    const char* button;
    const char* event;  // what opening it shows in the trace
};
const WayOut kWaysOut[] = {{"rateUs", "url"}, {"moreApps", "url"}, {"privacybtn", "webview"}};

class Gate : public ::testing::Test {
public:
    void start(bool gateOn) {
        RunOptions o;
        o.game.privacyUrl = kPolicy;
        o.presets.push_back({"parentalGate", engine::SettingValue(gateOn)});
        run_.reset();  // one game at a time: the engine is one per process
        run_ = std::make_unique<ShellRun>(o);
        run_->toMainMenu();
        h().wait(3.0);  // past the intro: every button is on screen
    }
    ShellRun& run() { return *run_; }
    harness::Harness& h() { return run_->h(); }
    // The gate on screen; one that has just closed hides at once and leaves
    // the tree at the end of the step.
    GrownUpGate* gate() {
        auto* gate = dynamic_cast<GrownUpGate*>(h().findNode("grownUpGate"));
        return gate && gate->isVisible() ? gate : nullptr;
    }
    std::size_t opened(const WayOut& way) { return run().count(way.event); }
    void tapKey(int digit) { h().tap("gateKey" + std::to_string(digit)); }
    // A number that is not the one asked for next.
    static int wrongFor(int right) { return right % 9 + 1; }

    std::unique_ptr<ShellRun> run_;
};

TEST_F(Gate, OffEachWayOutOpensAtOnce) {
    for (const WayOut& way : kWaysOut) {
        start(false);
        h().tap(way.button);
        EXPECT_EQ(gate(), nullptr) << way.button;
        EXPECT_EQ(opened(way), 1u) << way.button;
    }
}

TEST_F(Gate, TheRightNumbersInOrderOpenTheWay) {
    for (const WayOut& way : kWaysOut) {
        start(true);
        h().tap(way.button);
        ASSERT_NE(gate(), nullptr) << way.button;
        EXPECT_FALSE(run().store().getBool("touchState", true)) << "the scene touch gate is shut under it";
        const auto answer = gate()->answer();
        EXPECT_NE(answer[0], answer[1]);
        EXPECT_NE(answer[1], answer[2]);
        EXPECT_NE(answer[0], answer[2]);
        EXPECT_EQ(run().node("gateWord1")["tex"], "grownUpGate/word" + std::to_string(answer[0]) + ".png");
        tapKey(answer[0]);
        const int faded = run().node("gateWord1")["opacity"];  // of 255
        EXPECT_GT(faded, 50) << "a matched word stays readable";
        EXPECT_LT(faded, 160) << "and fades, so the grown-up sees where they are";
        tapKey(answer[1]);
        EXPECT_EQ(opened(way), 0u) << way.button << ": two of three is not enough";
        tapKey(answer[2]);
        EXPECT_EQ(opened(way), 1u) << way.button;
        EXPECT_EQ(gate(), nullptr) << way.button;
    }
    // The privacy page keeps its own rule: the touch gate stays shut under it.
    EXPECT_FALSE(run().store().getBool("touchState", true));
}

TEST_F(Gate, AWrongNumberTheCloseButtonOrTheBackKeyReturnToTheMenuWithNothingOpened) {
    struct Leave {
        const char* name;
        void (*act)(Gate&);
    };
    const Leave leaves[] = {
        {"a wrong first number", [](Gate& t) { t.tapKey(wrongFor(t.gate()->answer()[0])); }},
        {"a wrong last number",
         [](Gate& t) {
             const auto answer = t.gate()->answer();
             t.tapKey(answer[0]);
             t.tapKey(answer[1]);
             t.tapKey(wrongFor(answer[2]));
         }},
        {"the close button", [](Gate& t) { t.h().tap("gateClose"); }},
        {"the back key", [](Gate& t) { t.h().key(engine::kKeyBack); }},
    };
    for (const WayOut& way : kWaysOut)
        for (const Leave& leave : leaves) {
            start(true);
            h().tap(way.button);
            ASSERT_NE(gate(), nullptr);
            leave.act(*this);
            const std::string what = std::string(way.button) + ", " + leave.name;
            EXPECT_EQ(gate(), nullptr) << what;
            EXPECT_EQ(opened(way), 0u) << what;
            EXPECT_TRUE(run().store().getBool("touchState", false)) << what;
            EXPECT_FALSE(run().store().getBool("exitVisible", false)) << what << ": no dialog opened";
            // The menu answers again: the gate comes back for a new try.
            h().tap(way.button);
            EXPECT_NE(gate(), nullptr) << what;
        }
}

TEST_F(Gate, WhileUpItTakesEveryTouchSoNothingBelowIsReached) {
    start(true);
    h().tap("rateUs");
    ASSERT_NE(gate(), nullptr);
    const std::size_t mark = run().mark();
    h().tap("play");
    h().tap(engine::Vec2{40, 40});
    h().wait(2.5);
    EXPECT_TRUE(run().eventsSince(mark, "switch").empty()) << "play is under the gate";
    EXPECT_TRUE(run().eventsSince(mark, "url").empty());
    EXPECT_NE(gate(), nullptr) << "a tap beside the keys leaves the question up";
}

// The exit dialog lies in front of the gate: the back key closes the dialog
// first, then the gate.
TEST_F(Gate, UnderAnOpenExitDialogTheBackKeyClosesTheDialogFirst) {
    start(true);
    h().tap("moreApps");
    ASSERT_NE(gate(), nullptr);
    h().key(engine::kKeyBack);
    ASSERT_EQ(gate(), nullptr) << "the gate heard the back key";
    h().tap("moreApps");
    ASSERT_NE(gate(), nullptr);

    // Escape opens the dialog only when no gate is up: open it first, then the gate.
    h().tap("gateClose");
    h().key(engine::kKeyBack);
    ASSERT_TRUE(run().store().getBool("exitVisible", false));
    h().tap("moreApps");  // the dialog lets a touch beside its buttons through
    ASSERT_NE(gate(), nullptr);
    h().key(engine::kKeyBack);
    EXPECT_FALSE(run().store().getBool("exitVisible", true)) << "the dialog closed";
    EXPECT_NE(gate(), nullptr) << "the gate is still up";
    EXPECT_FALSE(run().store().getBool("touchState", true)) << "and keeps the touch gate shut";
    h().key(engine::kKeyBack);
    EXPECT_EQ(gate(), nullptr);
    EXPECT_FALSE(run().store().getBool("exitVisible", true)) << "the key closed only the gate";
}

}  // namespace

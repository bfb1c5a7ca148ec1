// The exit dialog over the main menu, driven by the back key and taps on its
// buttons: what the store, the trace and the node dump show, and that "yes"
// ends the game with status 0 and every setting on disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/core/Director.h"
#include "engine/events/KeyCodes.h"
#include "engine/scene/Scene.h"
#include "game/screens/ShellRun.h"
#include "screens/LevelUp.h"
#include "screens/exitMenu.h"
#include "support/ScratchFolder.h"

using namespace shell_test;
namespace fs = std::filesystem;

namespace {

class ExitDialog : public ::testing::Test {
protected:
    void SetUp() override {
        run_ = std::make_unique<ShellRun>(options());
        run_->toMainMenu();
    }
    virtual RunOptions options() { return {}; }
    ShellRun& run() { return *run_; }
    harness::Harness& h() { return run_->h(); }
    bool gate() { return run().store().getBool("touchState", true); }
    bool exitVisible() { return run().store().getBool("exitVisible", false); }
    std::string panelAnimation() { return run().timeline("exitPanel").value("anim", ""); }
    bool backdropShown() { return run().node("exitBackdrop").value("visible", false); }

    std::unique_ptr<ShellRun> run_;
};

}  // namespace

TEST_F(ExitDialog, TheBackKeyOpensAndClosesIt) {
    h().key(engine::kKeyBack);
    EXPECT_EQ(panelAnimation(), "exitIn");
    EXPECT_TRUE(backdropShown());
    EXPECT_TRUE(exitVisible());
    EXPECT_FALSE(gate());

    h().wait(1.0);
    h().key(engine::kKeyBack);
    const double closedAt = h().time();
    EXPECT_EQ(panelAnimation(), "exitOut");
    EXPECT_FALSE(backdropShown());
    EXPECT_FALSE(exitVisible()) << "at once when the key closes it";
    EXPECT_FALSE(gate()) << "the gate waits for exitOut";
    auto opened = run().waitFor([&] { return gate(); }, 2.0);
    ASSERT_TRUE(opened);
    EXPECT_NEAR(*opened - closedAt, 1.5, kStep + 1e-6);
}

// Closed and opened again at once: the close's delayed steps (the gate 1.5 s
// later, "exitVisible" false 0.1 s later) must not land on the open dialog.
TEST_F(ExitDialog, OpenedAgainAtOnceItStaysClosedToTheGateAndReportedOpen) {
    h().key(engine::kKeyBack);
    h().wait(1.0);
    h().key(engine::kKeyBack);
    h().key(engine::kKeyBack);  // one step later: within the 0.1 s
    h().wait(2.0);
    EXPECT_EQ(panelAnimation(), "exitIn");
    EXPECT_TRUE(exitVisible());
    EXPECT_FALSE(gate());
    h().key(engine::kKeyBack);
    auto opened = run().waitFor([&] { return gate(); }, 2.0);
    EXPECT_TRUE(opened) << "a later close still opens the gate";
    EXPECT_FALSE(exitVisible());
}

TEST_F(ExitDialog, BackspaceCountsAsBackAndOtherKeysChangeNothing) {
    const std::size_t mark = run().mark();
    for (int code : {0, 5, 8, 42}) h().key(code);
    EXPECT_TRUE(run().eventsSince(mark, "store").empty());
    EXPECT_FALSE(backdropShown());
    h().key(engine::kKeyBackspace);
    EXPECT_TRUE(exitVisible());
}

TEST_F(ExitDialog, NoClosesItAndReportsTheCloseALittleLater) {
    h().key(engine::kKeyBack);
    h().wait(1.0);  // exitIn has landed
    h().down("exitPanel/no");
    const double tappedAt = h().time();
    EXPECT_EQ(panelAnimation(), "exitOut");
    EXPECT_FALSE(backdropShown());
    EXPECT_TRUE(exitVisible()) << "not at once";
    auto reported = run().waitFor([&] { return !exitVisible(); }, 1.0);
    ASSERT_TRUE(reported);
    EXPECT_NEAR(*reported - tappedAt, 0.1, kStep + 1e-6);
    auto opened = run().waitFor([&] { return gate(); }, 2.0);
    ASSERT_TRUE(opened);
    EXPECT_NEAR(*opened - tappedAt, 1.5, kStep + 1e-6);
    h().up("exitPanel/no");
}

TEST_F(ExitDialog, ItsClosedPoseKeepsYesAndNoOutOfReach) {
    for (const char* button : {"yes", "no"}) {
        auto box = run().node(button)["bbox"];
        EXPECT_GT(box[1].get<double>(), 640) << button << " starts above the screen";
    }
    // Where the buttons stand once the dialog is open.
    h().key(engine::kKeyBack);
    h().wait(1.0);
    const engine::Vec2 yes = h().targetPoint("exitPanel/yes");
    const engine::Vec2 no = h().targetPoint("exitPanel/no");
    h().key(engine::kKeyBack);
    h().wait(2.0);
    const std::size_t mark = run().mark();
    h().tap(no);
    h().tap(yes);
    h().wait(0.5);
    EXPECT_FALSE(h().hasEnded());
    EXPECT_TRUE(run().eventsSince(mark, "store", {{"key", "exitVisible"}}).empty());
}

// The back key closes it and the child taps at once where the buttons were,
// while "exitOut" still slides them away: "yes" must not end the game, and
// "no" over the play button lets the play button have the tap.
TEST_F(ExitDialog, WhileItSlidesAwayItsButtonsCatchNothing) {
    h().wait(3.0);  // the menu's intro is over: play is live
    h().key(engine::kKeyBack);
    h().wait(1.0);
    const engine::Vec2 yes = h().targetPoint("exitPanel/yes");
    const engine::Rect no = h().findNode("exitPanel/no")->worldBoundingBox();
    const engine::Rect play = h().findNode("play")->worldBoundingBox();
    ASSERT_TRUE(no.intersects(play)) << "the layouts moved: this test needs \"no\" over the play button";
    const engine::Vec2 both{(std::max(no.minX(), play.minX()) + std::min(no.maxX(), play.maxX())) / 2,
                            (std::max(no.minY(), play.minY()) + std::min(no.maxY(), play.maxY())) / 2};
    h().key(engine::kKeyBack);
    ASSERT_TRUE(h().findNode("exitPanel/yes")->worldBoundingBox().contains(yes)) << "still within reach";
    h().tap(yes);
    EXPECT_FALSE(h().hasEnded());
    const std::size_t mark = run().mark();
    h().tap(both);
    h().wait(2.0);
    EXPECT_EQ(run().eventsSince(mark, "switch").size(), 1u) << "the play button got the tap";
}

TEST_F(ExitDialog, TouchesBesideItsButtonsStillReachTheMenu) {
    h().key(engine::kKeyBack);
    h().wait(1.0);
    h().tap("rateUs");  // under the open dialog's backdrop
    EXPECT_EQ(run().count("url"), 1u) << "the menu below still gets the tap";
}

TEST_F(ExitDialog, NoOverThePlayButtonOnlyClosesTheDialog) {
    h().wait(3.0);  // the menu's intro is over: play is live
    h().key(engine::kKeyBack);
    h().wait(1.0);
    const engine::Rect no = h().findNode("exitPanel/no")->worldBoundingBox();
    const engine::Rect play = h().findNode("play")->worldBoundingBox();
    ASSERT_TRUE(no.intersects(play)) << "the layouts moved: this test needs \"no\" over the play button";
    const engine::Vec2 both{(std::max(no.minX(), play.minX()) + std::min(no.maxX(), play.maxX())) / 2,
                            (std::max(no.minY(), play.minY()) + std::min(no.maxY(), play.maxY())) / 2};
    const std::size_t mark = run().mark();
    h().tap(both);
    h().wait(2.0);
    EXPECT_EQ(panelAnimation(), "exitOut");
    EXPECT_TRUE(run().eventsSince(mark, "switch").empty()) << "the play button below never saw the touch";
    EXPECT_EQ(h().runningLayerClass(), "MainMenu");
}

TEST(ExitDialogYes, EndsTheGameWithStatusZeroAndEverySettingOnDisk) {
    const engine::test::ScratchFolder scratch("exit");
    const fs::path data = scratch.file("data");  // made by the run
    RunOptions o;
    o.data = data.string();
    ShellRun run(o);
    run.toMainMenu();
    run.h().tap("soundButton");  // one more change that must reach the disk
    run.h().key(engine::kKeyBack);
    run.h().wait(1.0);
    run.h().down("exitPanel/yes");

    EXPECT_TRUE(run.h().hasEnded());
    EXPECT_EQ(run.h().exitCode(), 0);
    auto exits = run.events("exit");
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_EQ(exits[0]["code"], 0);
    EXPECT_FALSE(run.store().getBool("exitVisible", true));

    std::map<std::string, std::string> onDisk;
    for (auto& [k, v] : settingsFile(data.string())) onDisk[k] = v;
    EXPECT_EQ(onDisk["exitVisible"], "false");
    EXPECT_EQ(onDisk["soundState"], "false");
    for (const auto& [key, value] : run.store().values()) {
        std::string text = std::visit(
            [](const auto& v) -> std::string {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, bool>)
                    return v ? "true" : "false";
                else if constexpr (std::is_same_v<T, int>)
                    return std::to_string(v);
                else
                    return v;
            },
            value);
        EXPECT_EQ(onDisk[key], text) << key;
    }
}

class ExitDialogOnMain : public ExitDialog {
    RunOptions options() override {
        RunOptions o;
        o.presets.push_back({"isOnMain", true});
        return o;
    }
};

TEST_F(ExitDialogOnMain, BuildingItLeavesTheGateAlone) {
    // At the switch to the menu the splash opens the gate; with "isOnMain"
    // the dialog's own set-up does not write it again.
    auto menuSwitch = run().events("switch", {{"name", "MainMenu"}})[0]["t"].get<double>();
    std::size_t gateWritesAtSwitch = 0;
    for (auto& e : run().writes("touchState"))
        if (e["t"].get<double>() == menuSwitch) ++gateWritesAtSwitch;
    EXPECT_EQ(gateWritesAtSwitch, 1u);
}

TEST(ExitDialogAlone, ATouchWithinItsFirstSecondIsHandled) {
    RunOptions o;
    o.launch = false;
    ShellRun run(o);
    auto* scene = engine::Scene::create();
    auto* screen = engine::Layer::create();
    scene->addChild(screen);
    run.h().launchScene(scene);
    auto* dialog = exitMenu::createExitMenu(nullptr, screen);
    ASSERT_NE(dialog, nullptr);
    screen->addChild(dialog, 30);
    const double createdAt = run.h().time();
    run.h().key(engine::kKeyBack);
    run.h().wait(0.5);
    run.h().down("exitPanel/yes");
    EXPECT_LT(run.h().time() - createdAt, 1.0);
    EXPECT_TRUE(run.h().hasEnded());
}

// An activity's screen at its end, built as the activities build it: the
// level-complete popup at z 32, the exit dialog at z 30 with global z 10,
// and one node of the activity's own that asks to be drawn above all.
class ExitDialogOverThePopup : public ::testing::Test {
protected:
    void SetUp() override {
        RunOptions o;
        o.launch = false;
        o.hostMethods = everyHostMethod();
        run_ = std::make_unique<ShellRun>(o);
        auto* scene = engine::Scene::create();
        auto* screen = engine::Layer::create();
        scene->addChild(screen);
        auto* loud = engine::Node::create();
        loud->setName("activityOnTop");
        loud->setContentSize({960, 640});
        loud->setGlobalZ(1000);
        screen->addChild(loud, 100);
        dialog_ = exitMenu::createExitMenu(nullptr, screen);
        dialog_->setGlobalZ(10);
        screen->addChild(dialog_, 30);
        popup_ = LevelUp::createLevelUp(nullptr, screen, 1);
        screen->addChild(popup_, 32);
        run_->h().launchScene(scene);
        popup_->showLevel();
        run_->h().wait(1.6);  // the popup's buttons are live
        run_->h().key(engine::kKeyBack);
        run_->h().wait(1.0);  // "exitIn" has landed
    }
    harness::Harness& h() { return run_->h(); }
    bool inDialog(engine::Node* node) {
        for (; node; node = node->parent())
            if (node == dialog_) return true;
        return false;
    }

    std::unique_ptr<ShellRun> run_;
    exitMenu* dialog_ = nullptr;
    LevelUp* popup_ = nullptr;
};

TEST_F(ExitDialogOverThePopup, ItDrawsAboveThePopupAndEverythingElse) {
    const auto order = engine::Director::instance().drawOrder();
    std::size_t firstOfDialog = order.size(), lastOfOthers = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (inDialog(order[i]))
            firstOfDialog = std::min(firstOfDialog, i);
        else
            lastOfOthers = i;
    }
    ASSERT_LT(firstOfDialog, order.size());
    EXPECT_GT(firstOfDialog, lastOfOthers) << "drawn above the dialog: " << order[lastOfOthers]->name();
}

TEST_F(ExitDialogOverThePopup, YesOverHomeEndsTheGameAndNothingElseHappens) {
    const engine::Vec2 yes = h().targetPoint("exitPanel/yes");
    ASSERT_TRUE(h().findNode("home")->worldBoundingBox().contains(yes))
        << "the layouts moved: this test needs \"yes\" over the popup's home";
    h().down(yes);
    ASSERT_TRUE(h().hasEnded());

    const auto events = h().trace();
    auto exit = std::find_if(events.begin(), events.end(), [](auto& e) { return e["ev"] == "exit"; });
    ASSERT_NE(exit, events.end());
    for (auto e = exit + 1; e != events.end(); ++e) EXPECT_EQ((*e)["ev"], "log") << "after the exit: " << e->dump();
    EXPECT_EQ(run_->store().getInt("HandPointerPosition", -1), -1);
    EXPECT_EQ(run_->count("effect", {{"file", "sounds/selection.mp3"}}), 0u) << "the popup never saw the touch";
}

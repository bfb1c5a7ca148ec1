// The scene switch with a fade through black, and menus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Shorthands.h"
#include "engine/core/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "support/TraceRecorder.h"

using namespace engine;

namespace {
// Follows scenes through a timed switch by having a Probe layer write each life-cycle call, and
// its own destruction, into a log the test owns. A test runs one scene, asks for another with
// replaceScene, moves the Director on in steps of 1/30 s and compares the log. The Director is
// shared, so each test resets it first, and again at the end while the logs and counters that
// layers and callbacks point to still exist. The menu test drives the same step loop with queued
// touches instead.
struct Probe : Layer {
    static Probe* make(std::vector<std::string>* log, std::string name) {
        auto* p = makeAutoreleased<Probe>();
        p->log = log;
        p->label = std::move(name);
        return p;
    }
    ~Probe() override {
        // The log is set only after construction, so the destructor allows for a null one; the
        // other callbacks rely on make() having set it.
        if (log) log->push_back(label + ":destroyed");
    }
    void onEnter() override {
        Layer::onEnter();
        log->push_back(label + ":enter");
    }
    void onExit() override {
        // Logged before the base class leaves, the mirror of onEnter, which logs once the base has
        // entered.
        log->push_back(label + ":exit");
        Layer::onExit();
    }
    void onEnterTransitionDidFinish() override {
        Layer::onEnterTransitionDidFinish();
        // The frame number lets a test pin the end of a fade to an exact step.
        log->push_back(label + ":ready@" + std::to_string(Director::instance().frame()));
    }
    std::vector<std::string>* log = nullptr;
    std::string label;
};

Scene* sceneWith(Node* layer) {
    Scene* s = Scene::create();
    s->addChild(layer);
    return s;
}
}  // namespace

TEST(SceneSwitch, IncomingEntersAtOnceInputIsOffAndOutgoingGoesAtTheEnd) {
    Director::reset();
    auto& d = Director::instance();
    std::vector<std::string> log;
    d.runWithScene(sceneWith(Probe::make(&log, "old")));
    d.step();
    // Lets the first scene settle, so that after the clear the log holds only what the switch
    // causes.
    log.clear();

    int touches = 0;
    Probe* incoming = Probe::make(&log, "new");
    TouchListener* l = TouchListener::create();
    l->onBegan = [&](Touch&) { return ++touches, true; };
    d.dispatcher().addListener(l, 1);
    int ticks = 0;
    // Ticks about once a step, which shows whether the incoming scene's actions run before the
    // fade is over.
    incoming->runAction(forever(seq({wait(1.0 / 30), call([&] { ++ticks; })})));

    long at = d.frame();
    d.replaceScene(sceneWith(incoming), 0.5);
    // The new scene enters inside replaceScene itself, before any step, while the old one has not
    // yet left.
    EXPECT_EQ(log, (std::vector<std::string>{"new:enter"}));
    EXPECT_TRUE(d.isSwitching());

    d.queueInput({.kind = InputEvent::Kind::TouchBegan, .touchId = 1, .viewPoint = {5, 5}});
    d.step();
    EXPECT_EQ(touches, 0) << "input is off during the fade";
    // With the step above this makes 14, one short of the 15 that 0.5 s takes, so nothing more may
    // be logged yet.
    for (int i = 0; i < 13; ++i) d.step();
    EXPECT_EQ(log.size(), 1u);
    EXPECT_GT(ticks, 10) << "the incoming scene's actions run during the fade";
    d.step();  // 15 steps = 0.5 s
    // The old scene must be gone before the new one is told it is ready.
    EXPECT_EQ(log, (std::vector<std::string>{"new:enter", "old:exit", "old:destroyed",
                                             "new:ready@" + std::to_string(at + 15)}));
    EXPECT_FALSE(d.isSwitching());
    d.queueInput({.kind = InputEvent::Kind::TouchBegan, .touchId = 2, .viewPoint = {5, 5}});
    d.step();
    // Exactly one: the touch made during the fade was dropped, not held back until input returned.
    EXPECT_EQ(touches, 1);
    Director::reset();
}

TEST(SceneSwitch, ASwitchDuringASwitchReplacesThePendingOne) {
    Director::reset();
    auto& d = Director::instance();
    std::vector<std::string> log;
    d.runWithScene(sceneWith(Probe::make(&log, "a")));
    d.replaceScene(sceneWith(Probe::make(&log, "b")), 0.5);
    // Stops 0.2 s into a 0.5 s fade, so the next request arrives while "b" is still coming in.
    d.advance(0.2);
    d.replaceScene(sceneWith(Probe::make(&log, "c")), 0.5);
    // Longer than a whole fade, so the switch to "c" completes even though its 0.5 s start afresh.
    d.advance(0.6);
    EXPECT_EQ(d.runningScene()->children().size(), 1u);
    EXPECT_EQ(static_cast<Probe*>(d.runningScene()->children()[0].get())->label, "c");
    auto has = [&](const std::string& s) { return std::find(log.begin(), log.end(), s) != log.end(); };
    // Both the scene being left and the one overtaken are released, and "b" gets its exit because
    // it had already entered.
    EXPECT_TRUE(has("b:exit") && has("b:destroyed") && has("a:destroyed"));
    EXPECT_FALSE(has("b:ready@" + std::to_string(d.frame())));
    Director::reset();
}

TEST(SceneSwitch, TraceShowsSwitchAndReady) {
    Director::reset();
    auto& d = Director::instance();
    // Attached before the first scene runs, so the fade's own pair is the last two of four events.
    test::TraceRecorder events(d.trace());
    std::vector<std::string> log;
    d.runWithScene(sceneWith(Probe::make(&log, "a")));
    d.replaceScene(sceneWith(Probe::make(&log, "b")), 0.5);
    d.advance(0.5);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[2]["ev"], "switch");
    EXPECT_EQ(events[3]["ev"], "ready");
    EXPECT_NEAR(events[3]["t"].get<double>() - events[2]["t"].get<double>(), 0.5, 1e-6);
    Director::reset();
}

TEST(Menus, ItemActivatesOnReleaseInsideItOnly) {
    Director::reset();
    auto& d = Director::instance();
    Scene* scene = Scene::create();
    int activations = 0;
    MenuItem* item = MenuItem::create("missing-but-fine.png", "", [&](MenuItem*) { ++activations; });
    item->setPosition(100, 100);  // placeholder picture: 64 x 64
    Menu* menu = Menu::create({item});
    // With the menu at the origin, the item's position is also its design position.
    menu->setPosition(0, 0);
    scene->addChild(menu);
    int below = 0;
    TouchListener* under = TouchListener::create();
    // Counts the touches that get past the menu.
    under->onBegan = [&](Touch&) { return ++below, true; };
    d.dispatcher().addListener(under, 1);
    d.runWithScene(scene);

    auto press = [&](InputEvent::Kind k, Vec2 design) {
        // Input arrives in view coordinates, hence the conversion. One step per event delivers it
        // before the next is queued.
        d.queueInput({.kind = k, .viewPoint = d.designToView(design)});
        d.step();
    };
    press(InputEvent::Kind::TouchBegan, {100, 100});
    EXPECT_TRUE(item->isHighlighted());
    EXPECT_EQ(activations, 0) << "not on press";
    press(InputEvent::Kind::TouchEnded, {100, 100});
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(below, 0) << "the menu swallows touches on its items";

    press(InputEvent::Kind::TouchBegan, {100, 100});
    // A 64 pixel picture placed at (100, 100) cannot reach (300, 300), so the finger has left the
    // item before it lifts.
    press(InputEvent::Kind::TouchMoved, {300, 300});
    press(InputEvent::Kind::TouchEnded, {300, 300});
    EXPECT_EQ(activations, 1) << "released outside";

    item->setEnabled(false);
    press(InputEvent::Kind::TouchBegan, {100, 100});
    press(InputEvent::Kind::TouchEnded, {100, 100});
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(below, 1) << "a disabled item lets the touch through";
    // Enabled again, so only the hidden menu can account for the missing activation.
    item->setEnabled(true);
    menu->setVisible(false);
    press(InputEvent::Kind::TouchBegan, {100, 100});
    press(InputEvent::Kind::TouchEnded, {100, 100});
    EXPECT_EQ(activations, 1);
    Director::reset();
}

TEST(SceneSwitch, ASwitchAskedForInsideAStepStillLastsItsFullTime) {
    Director::reset();
    auto& d = Director::instance();
    std::vector<std::string> log;
    d.runWithScene(sceneWith(Probe::make(&log, "a")));
    long asked = -1;
    d.runningScene()->runAction(seq({wait(0.1), call([&] {
                                         // Read inside the running step, so it names the very
                                         // frame in which the switch is requested.
                                         asked = d.frame();
                                         d.replaceScene(sceneWith(Probe::make(&log, "b")), 0.5);
                                     })}));
    d.advance(1.0);
    // The step that asks does not count towards the fade: 0.5 s is 15 whole steps after it, not
    // 14.
    EXPECT_NE(std::find(log.begin(), log.end(), "b:ready@" + std::to_string(asked + 15)), log.end());
    Director::reset();
}

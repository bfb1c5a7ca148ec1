// Touch dispatch order, swallowing and claiming, keys, and removal.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/actions/Shorthands.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/events/AccelerationListener.h"
#include "engine/events/ContactListener.h"
#include "engine/events/KeyCodes.h"
#include "engine/events/KeyListener.h"
#include "engine/events/TouchListener.h"
#include "engine/scene/Scene.h"
#include "support/LogCatcher.h"

using namespace engine;

namespace {
// Pins down the order in which the dispatcher offers input to listeners, and who hears the rest of
// a touch. Each test starts on a reset Director that runs an empty scene. Listeners made by listen
// append "name:event" to calls, touch queues one event and steps the Director to deliver it, and
// the tests compare calls with the expected order. Later tests change listeners during a dispatch,
// flood the queue with fingers and end the game from inside a touch.
struct DispatchTest : ::testing::Test {
    Scene* scene = nullptr;
    std::vector<std::string> calls;
    void SetUp() override {
        Director::reset();
        scene = Scene::create();
        Director::instance().runWithScene(scene);
    }
    void TearDown() override { Director::reset(); }

    Node* addNode(const std::string& name, int z) {
        Node* n = Node::create();
        n->setName(name);
        scene->addChild(n, z);
        return n;
    }
    // The answer is what onBegan returns: true claims the touch, and moved and ended then follow.
    // The lambdas copy name and answer because they outlive this call, and reach calls through
    // this.
    TouchListener* listen(const std::string& name, bool answer, bool swallow) {
        TouchListener* l = TouchListener::create();
        l->setSwallowTouches(swallow);
        l->onBegan = [=, this](Touch&) {
            calls.push_back(name + ":began");
            return answer;
        };
        l->onMoved = [=, this](Touch&) { calls.push_back(name + ":moved"); };
        l->onEnded = [=, this](Touch&) { calls.push_back(name + ":ended"); };
        return l;
    }
    // The touch id keeps its default, so began, moved and ended sent through here belong to one
    // and the same touch.
    void touch(InputEvent::Kind kind, Vec2 view = {10, 10}) {
        Director::instance().queueInput({.kind = kind, .viewPoint = view});
        Director::instance().step();
    }
};
}  // namespace

TEST_F(DispatchTest, BeganVisitsLowFixedThenNodesFrontToBackThenHighFixed) {
    auto& d = Director::instance().dispatcher();
    Node* back = addNode("back", 0);
    Node* front = addNode("front", 5);
    Node* behindAll = addNode("behind", -1);
    // Added in mixed order, so the expected result cannot come from the order of registration.
    // Priority -10 runs before the nodes and 10 after them; between them the nodes go by z: 5, 0,
    // -1.
    d.addListener(listen("high", false, false), 10);
    d.addListener(listen("back", false, false), back);
    d.addListener(listen("low", false, false), -10);
    d.addListener(listen("front", false, false), front);
    d.addListener(listen("behind", false, false), behindAll);
    touch(InputEvent::Kind::TouchBegan);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"low:began", "front:began", "back:began", "behind:began", "high:began"}));
}

TEST_F(DispatchTest, GlobalZOrdersBeforeTreeOrder) {
    auto& d = Director::instance().dispatcher();
    Node* a = addNode("a", 100);
    Node* b = addNode("b", 0);
    // Global z outranks local z: b has local z 0 against 100 for a, but its global 10 puts it in
    // front.
    b->setGlobalZ(10);
    d.addListener(listen("a", false, false), a);
    d.addListener(listen("b", false, false), b);
    touch(InputEvent::Kind::TouchBegan);
    EXPECT_EQ(calls, (std::vector<std::string>{"b:began", "a:began"}));
}

TEST_F(DispatchTest, AnOverlayIsTouchedBeforeAnyGlobalZ) {
    auto& d = Director::instance().dispatcher();
    Node* loud = addNode("loud", 100);
    loud->setGlobalZ(1e9);
    Node* overlay = addNode("overlay", 0);
    overlay->setOverlay(true);
    Node* inside = Node::create();
    overlay->addChild(inside);
    d.addListener(listen("loud", false, false), loud);
    // The listener sits on a child of the overlay, not on the overlay itself, so this also shows
    // that the whole subtree is lifted.
    d.addListener(listen("inside", false, false), inside);
    touch(InputEvent::Kind::TouchBegan);
    EXPECT_EQ(calls, (std::vector<std::string>{"inside:began", "loud:began"}));
}

// Listeners are ordered from each node's own line of ancestors; the whole
// tree's drawing order is the reference, over trees that mix every rule:
// negative and positive z, z changed after adding, global z, overlays,
// hidden subtrees and several listeners on one node.
TEST_F(DispatchTest, NodesAreTouchedInReverseDrawingOrderInAnyTree) {
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Each seed needs a new Director and scene, but the fixture object stays the same, so
        // calls has to be emptied by hand.
        TearDown();
        SetUp();
        calls.clear();
        std::mt19937 random(seed);
        auto chance = [&](int percent) { return int(random() % 100) < percent; };
        std::vector<Node*> nodes{scene};
        for (int i = 0; i < 80; ++i) {
            Node* n = Node::create();
            n->setName("n" + std::to_string(i));
            // The parent is any node made so far, the scene included, so the tree grows to uneven
            // depths. The remainder 0 to 6 less 3 gives a z from -3 to 3.
            nodes[random() % nodes.size()]->addChild(n, int(random() % 7) - 3);
            if (chance(15)) n->setGlobalZ(double(int(random() % 5) - 2));
            if (chance(5)) n->setOverlay(true);
            if (chance(15)) n->setVisible(false);
            nodes.push_back(n);
        }
        // Index 0 is the scene, so 1 + (0 to 79) picks among the 80 added nodes only.
        for (int i = 0; i < 10; ++i) nodes[1 + random() % 80]->setLocalZ(int(random() % 7) - 3);
        auto& d = Director::instance().dispatcher();
        std::vector<std::pair<Node*, std::string>> registered;
        for (int i = 0; i < 30; ++i) {
            // The scene may be picked here, and a node more than once; the "#" and index keep the
            // names of such listeners apart.
            Node* n = nodes[random() % nodes.size()];
            const std::string name = n->name() + "#" + std::to_string(i);
            d.addListener(listen(name, false, false), n);
            registered.emplace_back(n, name);
        }
        std::vector<std::string> expected;
        const auto order = Director::instance().drawOrder(true);
        // What is drawn last lies on top and is touched first, so the order is walked backwards.
        // The listeners are walked backwards too, since on one node the one added later is called
        // first: #7 before #3.
        for (auto it = order.rbegin(); it != order.rend(); ++it)
            for (auto r = registered.rbegin(); r != registered.rend(); ++r)
                if (r->first == *it) expected.push_back(r->second + ":began");
        touch(InputEvent::Kind::TouchBegan);
        EXPECT_EQ(calls, expected);
    }
}

TEST_F(DispatchTest, SwallowingClaimStopsTheBeganAndOnlyClaimersGetTheRest) {
    auto& d = Director::instance().dispatcher();
    // Swallowing takes effect only together with a claim: this listener has the flag set but
    // answers false, so the touch goes on.
    d.addListener(listen("first", false, true), -3);    // declines: passes on
    d.addListener(listen("claimer", true, false), -2);  // claims, lets others see it
    d.addListener(listen("swallower", true, true), -1);
    // The claim at -1 swallows the touch, so priority 1 is not reached, and having claimed nothing
    // this listener misses the move and the end as well.
    d.addListener(listen("never", true, true), 1);
    touch(InputEvent::Kind::TouchBegan);
    touch(InputEvent::Kind::TouchMoved, {12, 12});
    touch(InputEvent::Kind::TouchEnded, {12, 12});
    EXPECT_EQ(calls, (std::vector<std::string>{"first:began", "claimer:began", "swallower:began", "claimer:moved",
                                               "swallower:moved", "claimer:ended", "swallower:ended"}));
}

TEST_F(DispatchTest, HiddenNodesStillReceiveAndDetachedNodesDoNot) {
    auto& d = Director::instance().dispatcher();
    Node* hidden = addNode("hidden", 0);
    hidden->setVisible(false);
    // No parent holds this node, so the RefPtr keeps it alive. Its listener is registered like the
    // other, but the node is outside the running scene.
    RefPtr<Node> detached = Node::create();
    d.addListener(listen("hidden", false, false), hidden);
    d.addListener(listen("detached", false, false), detached.get());
    touch(InputEvent::Kind::TouchBegan);
    EXPECT_EQ(calls, (std::vector<std::string>{"hidden:began"}));
}

TEST_F(DispatchTest, ListenersRemovedDuringDispatchAreNeverCalledAgain) {
    auto& d = Director::instance().dispatcher();
    RefPtr<TouchListener> second = listen("second", true, false);
    TouchListener* first = listen("first", true, false);
    first->onBegan = [&](Touch&) {
        calls.push_back("first:began");
        // The second listener is next in line at -1 when it is removed, so the removal must take
        // effect within the running dispatch. The RefPtr keeps the object alive for the test
        // whatever the dispatcher lets go.
        d.removeListener(second.get());
        d.addListener(listen("added", true, false), -100);  // joins from the next touch on
        return true;
    };
    d.addListener(first, -2);
    d.addListener(second.get(), -1);
    touch(InputEvent::Kind::TouchBegan);
    // The end belongs to the touch already under way. The added listener claimed nothing in it and
    // stays silent, despite its priority of -100.
    touch(InputEvent::Kind::TouchEnded);
    EXPECT_EQ(calls, (std::vector<std::string>{"first:began", "first:ended"}));
}

TEST_F(DispatchTest, RemoveAllListenersRemovesEveryKind) {
    auto& d = Director::instance().dispatcher();
    int keys = 0, accel = 0;
    KeyListener* k = KeyListener::create();
    k->onReleased = [&](int code) { keys += code; };
    d.addListener(k, scene);
    d.addListener(AccelerationListener::create([&](const Acceleration&) { ++accel; }), 1);
    d.addListener(ContactListener::create(), scene);
    d.addListener(listen("touch", true, true), scene);
    Director::instance().queueInput({.kind = InputEvent::Kind::KeyReleased, .key = kKeyBack});
    Director::instance().step();
    // The codes are summed, so 6 means kKeyBack arrived exactly once; a later delivery of
    // kKeyBackspace would change the sum.
    EXPECT_EQ(keys, 6);
    d.removeAllListeners();
    EXPECT_EQ(d.listenerCount(), 0u);
    Director::instance().queueInput({.kind = InputEvent::Kind::KeyReleased, .key = kKeyBackspace});
    Director::instance().queueInput({.kind = InputEvent::Kind::Acceleration});
    // The step inside touch delivers the key and the acceleration queued above along with the
    // press, so one step tries all three.
    touch(InputEvent::Kind::TouchBegan);
    EXPECT_EQ(keys, 6);
    EXPECT_EQ(accel, 0);
    EXPECT_TRUE(calls.empty());
}

TEST_F(DispatchTest, MovesAndReleasesWithoutAPressAreIgnored) {
    // The listener would claim and swallow a press, but without one there is no claim, and moves
    // and ends go to claimers only.
    Director::instance().dispatcher().addListener(listen("l", true, true), 1);
    touch(InputEvent::Kind::TouchMoved);
    touch(InputEvent::Kind::TouchEnded);
    EXPECT_TRUE(calls.empty());
}

// A flood of fingers in one step: the first twenty are taken, the rest
// dropped whole (their releases reach nobody), in one line; once fingers lift,
// new ones are taken again.
TEST_F(DispatchTest, FingersBeyondTwentyHeldAtOnceAreDroppedInOneLine) {
    test::LogCatcher log(test::LogCatcher::Keep::Problems);
    auto& director = Director::instance();
    director.dispatcher().addListener(listen("l", true, false), 1);
    // All the presses wait in the queue for a single step: 20 are taken and 5000 - 20 = 4980
    // dropped, the number the log line must give.
    for (int id = 0; id < 5000; ++id) director.queueInput({.kind = InputEvent::Kind::TouchBegan, .touchId = id});
    director.step();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "l:began"), 20);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("4980 finger(s) beyond the 20"), std::string::npos) << log[0];

    calls.clear();
    for (int id = 0; id < 5000; ++id) director.queueInput({.kind = InputEvent::Kind::TouchEnded, .touchId = id});
    // Queued behind the releases, this press finds the held fingers already lifted and is taken
    // within the same step.
    director.queueInput({.kind = InputEvent::Kind::TouchBegan, .touchId = 9999});
    director.step();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "l:ended"), 20);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "l:began"), 1);
    // Still the line from the first step: neither the releases of dropped fingers nor the new
    // press adds another.
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(DispatchTest, AnEndInATouchIsTheLastThingTheStepDoes) {
    auto& director = Director::instance();
    int actionRuns = 0, keys = 0;
    Node* node = addNode("node", 0);
    node->runAction(forever(seq({wait(1.0 / 30), call([&] { ++actionRuns; })})));
    TouchListener* quit = listen("quit", true, false);
    // Replaces the recording handler made by listen, so this touch ends the Director and leaves
    // nothing in calls.
    quit->onBegan = [&](Touch&) {
        director.end(0);
        return false;
    };
    director.dispatcher().addListener(quit, node);
    KeyListener* keyListener = KeyListener::create();
    keyListener->onReleased = [&](int) { ++keys; };
    director.dispatcher().addListener(keyListener, 1);
    director.step();
    // The step above may already have run the action, so the check compares with this count and
    // not with zero.
    const int runsBefore = actionRuns;

    director.queueInput({InputEvent::Kind::TouchBegan, 0, {10, 10}});
    // Queued in the same step as the touch but behind it, so the end comes while this key is still
    // waiting.
    director.queueInput({InputEvent::Kind::KeyReleased, 0, {}, kKeyBack});
    director.step();
    // A second step after the end shows that the Director stays stopped, and that the key was
    // dropped and not just put off.
    director.step();
    EXPECT_TRUE(director.hasEnded());
    EXPECT_EQ(keys, 0) << "input queued behind the end is dropped";
    EXPECT_EQ(actionRuns, runsBefore) << "no action runs after the end";
}

// A host thread hands the game touches, keys and settings while the game
// thread steps, through the main thread's queue: everything arrives, in the
// order it was sent, and only the game thread ever touches the game. The
// ThreadSanitizer pass (tools/test-tsan.sh) runs this one for its races.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/Director.h"
#include "engine/events/Events.h"
#include "engine/scene/Scene.h"
#include "engine/services/Settings.h"

using namespace engine;

namespace {

TEST(InputFromAnotherThread, TouchesKeysAndSettingsArriveWholeAndInOrder) {
    Director::reset();
    auto& director = Director::instance();
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    const auto gameThread = std::this_thread::get_id();

    std::vector<int> pressed, released, keys;
    bool onlyTheGameThread = true;
    auto* touches = TouchListener::create();
    touches->onBegan = [&](Touch& t) {
        onlyTheGameThread &= std::this_thread::get_id() == gameThread;
        pressed.push_back(t.id);
        return true;
    };
    touches->onEnded = [&](Touch& t) { released.push_back(t.id); };
    director.dispatcher().addListener(touches, 1);
    auto* keyboard = KeyListener::create();
    keyboard->onReleased = [&](int code) {
        onlyTheGameThread &= std::this_thread::get_id() == gameThread;
        keys.push_back(code);
    };
    director.dispatcher().addListener(keyboard, 1);

    constexpr int kGestures = 2000;
    std::atomic<bool> sent = false;
    std::thread host([&] {
        for (int i = 0; i < kGestures; ++i) {
            director.mainQueue().post([&director, i] {
                director.queueInput({.kind = InputEvent::Kind::TouchBegan, .touchId = i % 5});
                director.queueInput({.kind = InputEvent::Kind::TouchEnded, .touchId = i % 5});
                director.queueInput({.kind = InputEvent::Kind::KeyReleased, .key = i % 2 ? kKeyBack : kKeyBackspace});
                director.settings().setInt("host.count", i + 1);
            });
            if (i % 50 == 0) std::this_thread::yield();
        }
        sent = true;
    });
    while (!sent || !director.mainQueue().empty()) director.step();
    host.join();
    director.step();

    ASSERT_EQ(pressed.size(), std::size_t(kGestures));
    EXPECT_EQ(released, pressed);
    for (int i = 0; i < kGestures; ++i) {
        EXPECT_EQ(pressed[i], i % 5);
        EXPECT_EQ(keys[i], i % 2 ? kKeyBack : kKeyBackspace);
    }
    EXPECT_EQ(director.settings().getInt("host.count"), kGestures);
    EXPECT_TRUE(onlyTheGameThread);
    Director::reset();
}

}  // namespace

// The device session as a host drives it, without a VM: touches, keys and
// settings posted from a second thread while the game thread ticks arrive
// whole and in order; the tick paces steps to the host's clock; the frame
// keeps the design size whatever the surface; a create that cannot work
// changes nothing. Each test is a process of its own (the game launches
// once a process).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "android/native/DeviceSession.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/events/KeyCodes.h"
#include "engine/events/KeyListener.h"
#include "engine/events/TouchListener.h"
#include "engine/services/Settings.h"
#include "support/LogCatcher.h"
#include "support/ScratchFolder.h"

using engine::Director;
using Kind = engine::InputEvent::Kind;

namespace {

constexpr std::int64_t kSecond = 1'000'000'000;
constexpr std::int64_t kSixtieth = kSecond / 60;

class DeviceSessionTest : public ::testing::Test {
protected:
    SurfaceSetup setup(int width, int height) {
        SurfaceSetup s;
        s.width = width;
        s.height = height;
        s.assetFolder = CRADLEKIN_ASSETS;
        s.writableFolder = scratch_.path();
        s.settingsFolder = scratch_.path();
        return s;
    }
    // Steps until the main menu stands idle.
    void toTheMenu() {
        for (int i = 0; i < 170; ++i) ASSERT_TRUE(session_.step());
    }
    long frame() const { return Director::instance().frame(); }

    engine::test::ScratchFolder scratch_{"device"};
    DeviceSession session_;
};

// What a test listener saw, in the order the game dispatched it.
struct Seen {
    std::mutex mutex;
    std::vector<std::string> touches;
    std::vector<int> keys;
};

void listen(Seen& seen) {
    auto* touches = engine::TouchListener::create();
    auto note = [&seen](const char* phase, engine::Touch& t) {
        std::lock_guard lock(seen.mutex);
        seen.touches.push_back(std::string(phase) + " " + std::to_string(t.id) + " " +
                               std::to_string(int(t.viewLocation.x)) + "," + std::to_string(int(t.viewLocation.y)));
    };
    touches->onBegan = [note](engine::Touch& t) {
        note("down", t);
        return true;  // claims the finger, swallows nothing: the menu gets it too
    };
    touches->onMoved = [note](engine::Touch& t) { note("move", t); };
    touches->onEnded = [note](engine::Touch& t) { note("up", t); };
    Director::instance().dispatcher().addListener(touches, -1);
    auto* keys = engine::KeyListener::create();
    keys->onReleased = [&seen](int code) {
        std::lock_guard lock(seen.mutex);
        seen.keys.push_back(code);
    };
    Director::instance().dispatcher().addListener(keys, -1);
}

std::string point(int x, int y) {
    return std::to_string(x) + "," + std::to_string(y);
}

TEST_F(DeviceSessionTest, TouchesKeysAndSettingsFromASecondThreadArriveInOrderWhileTheGameThreadTicks) {
    ASSERT_TRUE(session_.create(setup(960, 640), {}));
    toTheMenu();
    Seen seen;
    listen(seen);

    // Finger 3 goes down on an empty spot of the menu, moves 10,000 times
    // through points that say their number, and lifts; back goes twice (the
    // exit dialog opens and closes) and a setting counts along.
    constexpr int kMoves = 10'000;
    std::vector<std::string> posted;
    auto at = [](int i) { return std::pair{200 + i % 500, 300 + i / 500}; };
    std::atomic<bool> done = false;
    std::thread host([&] {
        session_.touch(Kind::TouchBegan, 3, 200, 300);
        for (int i = 0; i < kMoves; ++i) {
            auto [x, y] = at(i);
            session_.touch(Kind::TouchMoved, 3, x, y);
            if (i % 1000 == 0) session_.setSetting("hostCounter", i);
            if (i == 2000 || i == 7000) session_.keyReleased(4);
        }
        session_.touch(Kind::TouchEnded, 3, 700, 320);
        done = true;
    });
    std::int64_t now = 0;
    while (!done) {
        session_.tick(now += kSixtieth);
        EXPECT_LE(session_.getInt("hostCounter", 0), 9000) << "a live value";
    }
    host.join();
    session_.tick(now += kSixtieth);
    session_.tick(now += kSixtieth);

    posted.push_back("down 3 " + point(200, 300));
    for (int i = 0; i < kMoves; ++i) posted.push_back("move 3 " + point(at(i).first, at(i).second));
    posted.push_back("up 3 " + point(700, 320));
    std::lock_guard lock(seen.mutex);
    EXPECT_EQ(seen.touches, posted);
    EXPECT_EQ(seen.keys, (std::vector<int>{engine::kKeyBack, engine::kKeyBack}));
    EXPECT_EQ(Director::instance().settings().getInt("hostCounter"), 9000);
    EXPECT_EQ(session_.getInt("hostCounter", 0), 9000);
}

TEST_F(DeviceSessionTest, ASetIsSeenAtOnceByAGetAndByTheGameAtTheNextStep) {
    ASSERT_TRUE(session_.create(setup(960, 640), {}));
    session_.setSetting("interAdLoaded", 1);
    session_.setSetting("useCase", std::string("kiosk\x01"));
    EXPECT_EQ(session_.getInt("interAdLoaded", 0), 1) << "a set not yet taken counts";
    EXPECT_FALSE(Director::instance().settings().has("interAdLoaded")) << "the store takes it at the next step";
    ASSERT_TRUE(session_.step());
    EXPECT_EQ(Director::instance().settings().getInt("interAdLoaded"), 1);
    EXPECT_EQ(session_.getString("useCase", ""), "kiosk") << "text from the host is cleaned where it enters";
    // The game's own writes are live for the host too; a key read with
    // another type, or absent, gives the host its default.
    EXPECT_FALSE(session_.getBool("exitVisible", true));
    EXPECT_EQ(session_.getInt("exitVisible", 7), 7);
    EXPECT_EQ(session_.getString("noSuchKey", "none"), "none");
}

TEST_F(DeviceSessionTest, TheTickStepsWithRealTimeAndDropsWhatAStallOwes) {
    ASSERT_TRUE(session_.create(setup(960, 640), {}));
    const long start = frame();
    std::int64_t now = 5 * kSecond;
    EXPECT_TRUE(session_.tick(now));
    EXPECT_EQ(frame(), start + 1) << "the first tick runs one step";
    for (int i = 0; i < 60; ++i) session_.tick(now += kSixtieth);
    EXPECT_EQ(frame(), start + 31) << "60 ticks a second run 30 steps";
    EXPECT_TRUE(session_.tick(now += 2 * kSecond));
    EXPECT_EQ(frame(), start + 35) << "a 2 s stall catches up by 4 steps";
    session_.tick(now += kSixtieth);
    session_.tick(now += kSixtieth);
    EXPECT_EQ(frame(), start + 36) << "the rest of the stall is dropped";
    EXPECT_FALSE(session_.tick(now -= kSecond)) << "a clock going back runs nothing";

    session_.pause();
    for (int i = 0; i < 30; ++i) EXPECT_FALSE(session_.tick(now += kSixtieth));
    EXPECT_EQ(frame(), start + 36) << "no step in the background";
    session_.resume();
    EXPECT_TRUE(session_.tick(now += 10 * kSecond));
    EXPECT_EQ(frame(), start + 37) << "the time away is not played";
}

TEST_F(DeviceSessionTest, TheFrameKeepsTheDesignSizeOnAnySurfaceUntilAskedForAnother) {
    ASSERT_TRUE(session_.create(setup(2400, 1080), {}));
    EXPECT_EQ(session_.frameWidth(), 960);
    EXPECT_EQ(session_.frameHeight(), 640);
    std::vector<std::uint8_t> pixels(960 * 640 * 4);
    ASSERT_TRUE(session_.step());
    EXPECT_TRUE(session_.copyFrame(pixels.data(), pixels.size()));
    // A touch in surface pixels lands on the same design point as before.
    const engine::Vec2 design = Director::instance().viewToDesign({1925, 637.875});
    EXPECT_DOUBLE_EQ(design.x, 770);
    EXPECT_DOUBLE_EQ(design.y, 262);

    engine::test::LogCatcher log(engine::test::LogCatcher::Keep::Problems);
    EXPECT_FALSE(session_.setFrameSize(0, 640));
    EXPECT_FALSE(session_.setFrameSize(9000, 640));
    EXPECT_EQ(session_.frameWidth(), 960);
    EXPECT_TRUE(session_.setFrameSize(2400, 1080));
    EXPECT_FALSE(session_.copyFrame(pixels.data(), pixels.size())) << "the old buffer is too small now";
    pixels.resize(2400 * 1080 * 4);
    EXPECT_TRUE(session_.copyFrame(pixels.data(), pixels.size()));
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(DeviceSessionTest, ACreateThatCannotWorkChangesNothing) {
    engine::test::LogCatcher log(engine::test::LogCatcher::Keep::Problems);
    SurfaceSetup noAssets = setup(960, 640);
    noAssets.assetFolder.clear();  // and no host that reads them
    EXPECT_FALSE(session_.create(noAssets, {}));
    SurfaceSetup missingFolder = setup(960, 640);
    missingFolder.assetFolder = scratch_.file("nowhere");
    EXPECT_FALSE(session_.create(missingFolder, {}));
    EXPECT_FALSE(session_.create(setup(-1, -1), {}));
    EXPECT_EQ(log.size(), 3u);
    EXPECT_FALSE(session_.step()) << "nothing launched";
    EXPECT_EQ(Director::instance().runningScene(), nullptr);

    ASSERT_TRUE(session_.create(setup(960, 640), {}));
    ASSERT_TRUE(session_.step());
    EXPECT_FALSE(session_.create(setup(0, 640), {}));
    EXPECT_EQ(session_.surfaceWidth(), 960) << "the surface stays the one that took";
}

}  // namespace

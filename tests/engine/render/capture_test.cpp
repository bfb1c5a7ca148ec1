// Screen capture: the next rendered frame lands as a PNG in the writable
// folder, and the completion arrives on the main thread with the path.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <thread>

#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/render/Image.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/ScratchFolder.h"
#include "support/TraceRecorder.h"

using namespace engine;

namespace {

// A fresh director drawing 960 x 640 frames in memory, its writable folder a
// scratch folder of its own.
class Capture : public ::testing::Test {
protected:
    // The director is given the address of renderer_, a member of the fixture. TearDown() runs
    // before members are destroyed, so the director is reset while the renderer still exists.
    void SetUp() override {
        Director::reset();
        Director::instance().files().setWritablePath(folder_.path() + "/");
        Director::instance().setRenderer(&renderer_);
        trace_ = std::make_unique<test::TraceRecorder>(Director::instance().trace());
    }
    void TearDown() override { Director::reset(); }
    // The pool is drained only once the director has the scene. Draining releases the references
    // held by the pool, so a scene that nothing else held would be freed.
    void show(Scene* scene) {
        Director::instance().runWithScene(scene);
        AutoreleasePool::instance().drain();
    }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) Director::instance().step();
    }

    test::ScratchFolder folder_{"capture"};
    Rasterizer renderer_{960, 640};
    std::unique_ptr<test::TraceRecorder> trace_;
};

// Red changes with the column and green with the row, so the four quarters differ and a flipped or
// mirrored picture would not match. The texel at x = 40, y = 10 starts at byte (10 * 64 + 40) * 4
// = 2720 and is (10, 200, 90, 255).
Texture* quarters() {
    Image image;
    image.width = image.height = 64;
    image.rgba.resize(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            std::uint8_t* p = &image.rgba[(y * 64 + x) * 4];
            p[0] = x < 32 ? 250 : 10;
            p[1] = y < 32 ? 200 : 30;
            p[2] = 90;
            p[3] = 255;
        }
    return Texture::createFromImage(image, "quarters");
}
}  // namespace

TEST_F(Capture, SavesTheNextFrameHeadlessAndReportsOnTheMainThread) {
    Scene* scene = Scene::create();
    Sprite* sprite = Sprite::createWithTexture(quarters());
    sprite->setPosition(300, 200);
    sprite->setScale(3, 2);
    sprite->setRotation(30);
    scene->addChild(sprite);
    show(scene);

    bool done = false, ok = false;
    std::string where;
    const auto mainThread = std::this_thread::get_id();
    // The callback writes to locals by reference, so it has to run before the test returns. The
    // two steps below give it that chance.
    Director::instance().captureNextFrame("photo.png", [&](bool success, const std::string& path) {
        EXPECT_TRUE(std::this_thread::get_id() == mainThread);
        done = true;
        ok = success;
        where = path;
    });
    // The first step renders the frame that was asked for. The second gives the completion another
    // turn of the main thread to arrive, and nothing is checked until both are done.
    step();
    Image frame = Director::instance().snapshot();  // nothing moved: the same picture
    step();
    ASSERT_TRUE(done);
    ASSERT_TRUE(ok);
    EXPECT_EQ(where, folder_.file("photo.png"));
    auto saved = loadImage(where);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->width, 960);
    EXPECT_EQ(saved->height, 640);
    // PNG is lossless, so the file must match the snapshot in every byte, including the blended
    // edges of the turned sprite.
    EXPECT_EQ(saved->rgba, frame.rgba);
    std::vector<nlohmann::json> captures;
    // Events without an "ev" entry read as an empty string and are skipped. One capture event is
    // expected although two frames were stepped.
    for (const auto& e : *trace_)
        if (e.value("ev", "") == "capture") captures.push_back(e);
    ASSERT_EQ(captures.size(), 1u);
    EXPECT_TRUE(captures[0]["ok"].get<bool>());
}

TEST_F(Capture, AFolderThatCannotBeWrittenIsReportedAsAFailure) {
    show(Scene::create());
    // ok starts as true, so the final check passes only if the callback really reported a failure.
    bool done = false, ok = true;
    Director::instance().captureNextFrame("no/such/folder/photo.png", [&](bool success, const std::string&) {
        done = true;
        ok = success;
    });
    step(2);
    EXPECT_TRUE(done);
    EXPECT_FALSE(ok);
    // The missing parent folders are not created on the way to failing.
    EXPECT_FALSE(std::filesystem::exists(folder_.file("no/such/folder/photo.png")));
}

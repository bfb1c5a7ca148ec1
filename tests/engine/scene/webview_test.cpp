// The web view stand-in: loads are traced, the dump shows the address, and
// the desktop draws a bordered white panel with the address on it.
#include "engine/scene/WebView.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/render/Rasterizer.h"
#include "engine/render/render_test_support.h"
#include "engine/scene/Scene.h"
#include "support/TraceRecorder.h"

using namespace engine;
using namespace render_test;

namespace {

class WebViewTest : public RenderTest {};

TEST_F(WebViewTest, LoadIsTracedAndDescribed) {
    test::TraceRecorder events(Director::instance().trace());
    WebView* view = WebView::create();
    view->setScalesPageToFit(true);
    view->loadUrl("https://tollberry.example/privacy.html");
    EXPECT_TRUE(view->scalesPageToFit());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["ev"], "webview");
    EXPECT_EQ(events[0]["url"], "https://tollberry.example/privacy.html");
    nlohmann::json dump;
    view->describe(dump);
    EXPECT_EQ(dump["url"], "https://tollberry.example/privacy.html");
    EXPECT_TRUE(view->children().empty()) << "the address text is part of the panel, not the game's tree";
}

TEST_F(WebViewTest, DrawsABorderedPanelWithTheAddress) {
    auto renderer = std::make_unique<Rasterizer>();
    Director::instance().setRenderer(renderer.get());
    Scene* scene = Scene::create();
    WebView* view = WebView::create();
    view->setPosition(100, 100);
    view->setContentSize({600, 400});
    view->loadUrl("https://tollberry.example/privacy.html");
    scene->addChild(view);
    Director::instance().runWithScene(scene);
    Image frame = Director::instance().snapshot();
    ASSERT_EQ(frame.width, 960);
    ASSERT_EQ(frame.height, 640);

    EXPECT_TRUE(near(designPixel(frame, 50, 50), {0, 0, 0})) << "outside the panel";
    EXPECT_TRUE(near(designPixel(frame, 101, 300), {110, 110, 120}, 4)) << "the border";
    EXPECT_TRUE(near(designPixel(frame, 120, 120), {255, 255, 255})) << "the page";
    EXPECT_TRUE(near(designPixel(frame, 100.5, 100.5), {0, 0, 0})) << "a cut corner";
    // Without a font backend the page shows no text (the SDL backend's test writes it).
    EXPECT_TRUE(problems_.empty());
    Director::instance().setRenderer(nullptr);
}

}  // namespace

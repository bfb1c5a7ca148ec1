// The web view stand-in: loads are traced, the dump shows the address, the
// desktop draws a bordered white panel with the address on it, and the
// platform's page covers the node's box while it is on screen.
#include "engine/scene/WebView.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/render/Rasterizer.h"
#include "engine/render/render_test_support.h"
#include "engine/scene/Scene.h"
#include "engine/services/WebPages.h"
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

// Writes down what the platform is asked to show.
struct RecordingPages : WebPageBackend {
    std::vector<std::string>* calls;
    explicit RecordingPages(std::vector<std::string>* c) : calls(c) {}
    void show(const std::string& url, const PixelRect& r) override {
        calls->push_back("show " + url + " " + std::to_string(r.x) + "," + std::to_string(r.y) + " " +
                         std::to_string(r.width) + "x" + std::to_string(r.height));
    }
    void hide() override { calls->push_back("hide"); }
};

TEST_F(WebViewTest, ThePlatformPageCoversTheBoxInSurfacePixelsWhileTheNodeIsOnScreen) {
    std::vector<std::string> calls;
    auto& director = Director::instance();
    Services services;
    services.webPages = std::make_unique<WebPages>(std::make_unique<RecordingPages>(&calls));
    director.installServices(std::move(services));
    // A surface of another shape: design points stretch to it, x and y apart.
    director.setFrameSize({2400, 1080});
    Scene* scene = Scene::create();
    Node* popup = Node::create();
    scene->addChild(popup);
    WebView* view = WebView::create();
    view->loadUrl("https://tollberry.example/privacy.html");
    view->setAnchor({0.5, 0.5});
    view->setPosition(480, 320);
    view->setContentSize({800, 400});
    popup->addChild(view);
    director.runWithScene(scene);
    director.step();
    director.step();
    // Design x 80..880 and y 120..520 (top 640 - 520 = 120) at 2.5 x and 1.6875 y.
    const std::string shown = "show https://tollberry.example/privacy.html 200,203 2000x675";
    EXPECT_EQ(calls, (std::vector<std::string>{shown})) << "asked once, not every step";

    popup->setVisible(false);
    director.step();
    popup->setVisible(true);
    director.step();
    view->removeFromParent(true);
    director.step();
    EXPECT_EQ(calls, (std::vector<std::string>{shown, "hide", shown, "hide"}));

    WebView* loose = WebView::create();  // never on screen: takes nobody's page down
    loose->loadUrl("https://tollberry.example/other.html");
    director.step();
    EXPECT_EQ(calls.size(), 4u);
    EXPECT_FALSE(director.webPages().isShown());
}

}  // namespace

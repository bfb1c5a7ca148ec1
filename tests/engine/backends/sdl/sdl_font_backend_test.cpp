// Labels drawn through the SDL font backend: text the core asks for, white
// pictures the sprite path tints, fonts opened once and a missing one told.
#include <nlohmann/json.hpp>

#include "engine/backends/sdl/SdlFontBackend.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/render_test_support.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/WebView.h"
#include "engine/services/Fonts.h"

using namespace engine;
using namespace render_test;

namespace {

// Draws text through an SdlFontBackend that the fixture installs as the Director's font service,
// then checks sizes, pixels and logged problems. The two tests that look at pixels lend the
// Director a Rasterizer, run a scene, read one snapshot and take the renderer back. The test of
// open fonts works on a backend of its own, without this fixture, and so resets the Director
// itself.
class LabelTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        Services services;
        services.fonts = std::make_unique<SdlFontBackend>();
        Director::instance().installServices(std::move(services));
    }
};

TEST_F(LabelTest, DrawsTintedTextThroughTheSpritePath) {
    auto renderer = std::make_unique<Rasterizer>();
    Director::instance().setRenderer(renderer.get());
    Scene* scene = Scene::create();
    Label* label = Label::create("Hello", 40);
    ASSERT_TRUE(label);
    label->setColor({255, 0, 0});
    label->setPosition(480, 320);
    scene->addChild(label);
    Director::instance().runWithScene(scene);

    const Size size = label->contentSize();
    EXPECT_GT(size.width, size.height);
    EXPECT_GT(size.height, 30);

    Image frame = Director::instance().snapshot();
    int red = 0, other = 0;
    // A pixel is four bytes, red first, hence the step of 4. Black background and the dim edges of
    // letters, with red at 200 or less, count on neither side.
    for (std::size_t i = 0; i < frame.rgba.size(); i += 4) {
        if (frame.rgba[i + 1] != 0 || frame.rgba[i + 2] != 0)
            ++other;
        else if (frame.rgba[i] > 200)
            ++red;
    }
    EXPECT_GT(red, 100);
    EXPECT_EQ(other, 0) << "white text tinted red leaves no green or blue";
    EXPECT_TRUE(problems_.empty());
    // The Director holds a plain pointer while the unique_ptr owns the rasterizer, so it is
    // cleared before the owner goes out of scope.
    Director::instance().setRenderer(nullptr);
}

TEST_F(LabelTest, ChangingTheTextResizesAndDescribes) {
    RefPtr<Label> label = Label::create("Hi", 24);
    const double shortWidth = label->contentSize().width;
    label->setString("Hello there");
    EXPECT_GT(label->contentSize().width, shortWidth);
    // A limit of 60% of the present width cannot hold "Hello there" on one line, which forces a
    // break.
    label->setMaxLineWidth(label->contentSize().width * 0.6);
    EXPECT_GT(label->contentSize().height, 40) << "wrapped onto two lines";
    label->setString("");
    EXPECT_EQ(label->contentSize(), (Size{0, 0}));
    nlohmann::json out;
    label->describe(out);
    EXPECT_EQ(out["text"], "");
}

TEST_F(LabelTest, MissingFontLogsOnceAndShowsNothing) {
    RefPtr<Label> first = Label::create("One", 24, "fonts/none.ttf");
    RefPtr<Label> second = Label::create("Two", 24, "fonts/none.ttf");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->contentSize(), (Size{0, 0}));
    // Two labels name the same missing file, yet one problem is logged. The ASSERT also guards the
    // index into problems_ below.
    ASSERT_EQ(problems_.size(), 1u);
    EXPECT_NE(problems_[0].find("fonts/none.ttf"), std::string::npos);
}

TEST(SdlFontBackendTest, KeepsOnlyTheFontsUsedLastOpen) {
    Director::reset();
    SdlFontBackend fonts;
    const std::string file = Label::defaultFontFile();
    // A failed render counts as width 0, so the check for a width above 0 also proves that each
    // size was rendered.
    auto width = [&](int size) {
        auto image = fonts.render({"Aa", file, size});
        return image ? image->width : 0;
    };
    const int small = width(10);
    // With size 10 this asks for thirty sizes, 10 to 39, of one file; the count then stands at the
    // limit, with size 10 the longest unused.
    for (int size = 11; size < 40; ++size) ASSERT_GT(width(size), 0);
    EXPECT_EQ(fonts.openFonts(), SdlFontBackend::kMostOpen);
    EXPECT_EQ(width(10), small);  // closed a while ago, opened again alike
    EXPECT_EQ(fonts.openFonts(), SdlFontBackend::kMostOpen);
    Director::reset();
}

TEST_F(LabelTest, AWebViewWritesItsAddressAcrossThePage) {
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
    // The address is written across the middle of the page in dark text.
    int dark = 0;
    // The view is 400 high from y 100, so its middle is at 100 + 200 = 300, and the band runs 20
    // to each side. In x it stays 10 inside the edges at 100 and 700.
    for (int x = 110; x < 690; ++x)
        for (int y = 280; y < 320; ++y)
            if (designPixel(frame, x, y).r < 128) ++dark;
    EXPECT_GT(dark, 200);
    EXPECT_TRUE(problems_.empty());
    Director::instance().setRenderer(nullptr);
}

}  // namespace

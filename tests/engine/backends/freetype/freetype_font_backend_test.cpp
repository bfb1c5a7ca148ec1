// Labels drawn through the FreeType font backend: text the core asks for,
// white pictures the sprite path tints, lines broken and aligned, the font
// read through the asset reader, fonts kept open and a missing one told.
#include <nlohmann/json.hpp>

#include "engine/backends/freetype/FreeTypeFontBackend.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/render_test_support.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/WebView.h"
#include "engine/services/Fonts.h"

using namespace engine;
using namespace render_test;

namespace {

// Draws text with the FreeType backend and judges the result by its pixels and sizes. The fixture
// puts the default font into the scratch asset folder and installs the backend as the Director's
// font service, which is what labels and web views draw with. Two tests go the whole way through a
// scene and the Rasterizer to a snapshot, while others call a backend of their own to see the bare
// picture. A test that sets a renderer owns it and must take it back from the Director before it
// ends.
class LabelTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // The labels' font, among the assets as the game's are.
        std::filesystem::create_directories(folder_ / "fonts");
        // copy_file creates no folders, so fonts/ has to exist first. The same relative path names
        // the font in the real assets and in the scratch folder.
        std::filesystem::copy_file(std::string(CRADLEKIN_ASSETS) + "/" + Label::defaultFontFile(),
                                   folder_ / Label::defaultFontFile());
        Services services;
        services.fonts = std::make_unique<FreeTypeFontBackend>();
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
    // A soft edge such as (120, 0, 0) falls into neither count: red takes only strong pixels,
    // other takes any trace of green or blue.
    int red = 0, other = 0;
    for (std::size_t i = 0; i < frame.rgba.size(); i += 4) {
        if (frame.rgba[i + 1] != 0 || frame.rgba[i + 2] != 0)
            ++other;
        else if (frame.rgba[i] > 200)
            ++red;
    }
    EXPECT_GT(red, 100);
    EXPECT_EQ(other, 0) << "white text tinted red leaves no green or blue";
    EXPECT_TRUE(problems_.empty());
    // Done while the Rasterizer still lives: the Director was given a plain pointer, and the
    // unique_ptr frees the object when the test returns.
    Director::instance().setRenderer(nullptr);
}

TEST_F(LabelTest, ChangingTheTextResizesAndDescribes) {
    RefPtr<Label> label = Label::create("Hi", 24);
    const double shortWidth = label->contentSize().width;
    label->setString("Hello there");
    EXPECT_GT(label->contentSize().width, shortWidth);
    // Taken from the measured width, so the text cannot fit on one line whatever the font's
    // metrics are.
    label->setMaxLineWidth(label->contentSize().width * 0.6);
    EXPECT_GT(label->contentSize().height, 40) << "wrapped onto two lines";
    // Empty text must measure zero both ways, not keep the height of a line.
    label->setString("");
    EXPECT_EQ(label->contentSize(), (Size{0, 0}));
    nlohmann::json out;
    label->describe(out);
    EXPECT_EQ(out["text"], "");
}

TEST_F(LabelTest, MissingFontLogsOnceAndShowsNothing) {
    RefPtr<Label> first = Label::create("One", 24, "fonts/none.ttf");
    RefPtr<Label> second = Label::create("Two", 24, "fonts/none.ttf");
    // A missing font still yields a label, so callers get an object of size zero and no null.
    ASSERT_TRUE(first);
    EXPECT_EQ(first->contentSize(), (Size{0, 0}));
    // Both labels asked for the same file, yet only the first failure may be logged.
    ASSERT_EQ(problems_.size(), 1u);
    EXPECT_NE(problems_[0].find("fonts/none.ttf"), std::string::npos);
}

TEST_F(LabelTest, KeepsOnlyTheFontsUsedLastOpen) {
    // A backend apart from the installed one, so openFonts() counts only what this test opens.
    FreeTypeFontBackend fonts;
    // A failed render becomes width 0, which the check for a first width above 0 then catches.
    auto width = [&](const std::string& file) {
        auto image = fonts.render({"Aa", file, 20});
        return image ? image->width : 0;
    };
    std::vector<std::string> files;
    // The <= makes one file more than may stay open. They are copies of one font, so their widths
    // must agree.
    for (std::size_t i = 0; i <= FreeTypeFontBackend::kMostOpen; ++i) {
        files.push_back("fonts/copy" + std::to_string(i) + ".ttf");
        std::filesystem::copy_file(folder_ / Label::defaultFontFile(), folder_ / files.back());
    }
    const int first = width(files[0]);
    EXPECT_GT(first, 0);
    // Going through the list in order makes files[0] the one used longest ago when the last file
    // needs a place, so that is the font let go.
    for (const auto& file : files) ASSERT_EQ(width(file), first) << file;
    EXPECT_EQ(fonts.openFonts(), FreeTypeFontBackend::kMostOpen);
    EXPECT_EQ(width(files[0]), first);  // let go a while ago, opened again alike
    EXPECT_EQ(fonts.openFonts(), FreeTypeFontBackend::kMostOpen);
}

TEST_F(LabelTest, LinesBreakAtNewlinesAndSpacesAndAlignWithinTheWidest) {
    FreeTypeFontBackend fonts;
    const std::string font = Label::defaultFontFile();
    auto render = [&](const std::string& text, int wrap, TextRequest::Align align = TextRequest::Align::Left) {
        auto image = fonts.render({text, font, 20, wrap, align});
        EXPECT_TRUE(image) << text;
        return image ? *image : Image{};
    };
    const Image one = render("privacy policy", 0);
    const Image two = render("privacy\npolicy", 0);
    // Ten pixels too narrow for the whole line, so it must break. The size has to equal that of
    // the version with a newline, which means the space at the break adds no width.
    const Image wrapped = render("privacy policy", one.width - 10);
    EXPECT_GT(one.width, one.height);
    EXPECT_LT(one.height, 30) << "one line of 20 points";
    EXPECT_GT(two.height, one.height * 3 / 2);
    EXPECT_EQ(wrapped.height, two.height) << "wrapped at the space";
    EXPECT_EQ(wrapped.width, two.width);
    const Image word = render("supercalifragilistic", 60);
    EXPECT_LE(word.width, 60) << "a word wider than the line breaks inside";
    EXPECT_GT(word.height, one.height * 3 / 2);

    // "i" over "wide": the short line starts at the left, the middle or the right.
    auto firstInk = [](const Image& image) {
        // Walks the columns from the left and returns the first with ink. Only the upper half is
        // searched, as the "wide" line below would otherwise hide where the "i" begins.
        for (int x = 0; x < image.width; ++x)
            for (int y = 0; y < image.height / 2; ++y)
                if (image.rgba[(std::size_t(y) * image.width + x) * 4 + 3] > 128) return x;
        return -1;
    };
    const int left = firstInk(render("i\nwide", 0, TextRequest::Align::Left));
    const int centre = firstInk(render("i\nwide", 0, TextRequest::Align::Center));
    const int right = firstInk(render("i\nwide", 0, TextRequest::Align::Right));
    EXPECT_LT(left, centre);
    EXPECT_LT(centre, right);
    // The three values ANDed give 255 only if each is 255, so clear pixels must be white too.
    for (std::size_t i = 0; i < one.rgba.size(); i += 4)
        ASSERT_EQ(one.rgba[i] & one.rgba[i + 1] & one.rgba[i + 2], 255) << "white text, alpha the ink";
    EXPECT_TRUE(problems_.empty());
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
    // The strip is centred on (400, 300), the middle of a page that starts at 100, 100 and
    // measures 600 by 400.
    for (int x = 110; x < 690; ++x)
        for (int y = 280; y < 320; ++y)
            if (designPixel(frame, x, y).r < 128) ++dark;
    EXPECT_GT(dark, 200);
    EXPECT_TRUE(problems_.empty());
    Director::instance().setRenderer(nullptr);
}

}  // namespace

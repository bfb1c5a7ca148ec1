// The dress-up's camera: a photo of the room and the babies without the
// interface in "GalleryImageName.png", and the interface of the baby on view
// back afterwards, also when the writable folder refuses the file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "DressUpPlay.h"
#include "engine/core/Director.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Image.h"
#include "engine/services/Settings.h"
#include "screens/exitMenu.h"

using namespace dressup_test;
namespace fs = std::filesystem;

namespace {
struct Colour {
    int r, g, b;
};

// Pixels of a design-space box (the frame is 960 x 640, origin top left in the image) near a colour.
int pixelsNear(const engine::Image& image, int x0, int y0, int x1, int y1, Colour c, int tolerance = 14) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t* px =
                &image.rgba[static_cast<std::size_t>(((image.height - 1 - y) * image.width + x) * 4)];
            if (std::abs(px[0] - c.r) <= tolerance && std::abs(px[1] - c.g) <= tolerance &&
                std::abs(px[2] - c.b) <= tolerance)
                ++n;
        }
    return n;
}

// What shows of the interface and of the babies in a frame.
struct Seen {
    int panelRim, boyRings, girlRings, home, sound, skin, sparkle;
};

Seen look(const engine::Image& i) {
    return {pixelsNear(i, 850, 50, 960, 560, {0xc3, 0xa6, 0xff}), pixelsNear(i, 850, 50, 960, 560, {0x5a, 0xa9, 0xe6}),
            pixelsNear(i, 850, 50, 960, 560, {0xff, 0x8f, 0xab}),
            pixelsNear(i, 0, 130, 60, 190, {0xff, 0xa0, 0x50}, 40), pixelsNear(i, 0, 0, 60, 60, {0xb2, 0x8d, 0xff}, 40),
            pixelsNear(i, 360, 330, 500, 460, {0xff, 0xd9, 0xb8}),
            // the touch trail's pale sparkle around the camera button, where the tap was
            pixelsNear(i, 0, 60, 70, 135, {0xff, 0xfa, 0xe0}, 20)};
}
}  // namespace

TEST(DressUpPhoto, ThePhotoShowsTheBabiesWithoutTheInterfaceThenTheInterfaceOfTheBabyOnViewComesBack) {
    struct Case {
        const char* what;
        Baby baby;
        bool refused;  // the writable folder cannot take the file
    };
    for (const Case& c : {Case{"the boy", Baby::Boy, false}, Case{"the girl, refused", Baby::Girl, true}}) {
        SCOPED_TRACE(c.what);
        DressUpPlay p;
        if (c.baby == Baby::Girl) p.switchTo(Baby::Girl);
        const fs::path photo = fs::path(p.h().dataFolder()) / GamePlaySceneDressUp::kPhotoFile;
        if (c.refused) fs::create_directories(photo);  // a folder where the file should go
        const fs::path before = fs::path(p.h().dataFolder()) / "before.png";
        ASSERT_TRUE(p.h().screenshot(before.string()));

        p.h().tap("camera");
        auto captures = p.h().trace("capture");
        ASSERT_EQ(captures.size(), 1u);
        EXPECT_EQ(captures[0]["ok"], !c.refused);
        int cameraSounds = 0;
        for (auto& e : p.h().trace("effect")) cameraSounds += e["op"] == "play" && e["file"] == "sounds/camera.mp3";
        EXPECT_EQ(cameraSounds, 1);

        if (!c.refused) {
            std::optional<engine::Image> shot = engine::loadImage(photo.string());
            std::optional<engine::Image> ui = engine::loadImage(before.string());
            ASSERT_TRUE(shot && ui);
            const Seen withUi = look(*ui), inPhoto = look(*shot);
            EXPECT_GT(withUi.panelRim, 200);
            EXPECT_GT(withUi.boyRings, 200);
            EXPECT_GT(withUi.home, 200);
            EXPECT_GT(withUi.sound, 200);
            EXPECT_EQ(inPhoto.panelRim, 0);
            EXPECT_EQ(inPhoto.boyRings, 0);
            EXPECT_EQ(inPhoto.girlRings, 0) << "not the girl's switch button either";
            EXPECT_EQ(inPhoto.home, 0);
            EXPECT_EQ(inPhoto.sound, 0);
            EXPECT_EQ(inPhoto.sparkle, 0) << "the finger's trail";
            EXPECT_GT(inPhoto.skin, 4000) << "the baby's face";
        } else {
            bool said = false;
            for (auto& line : p.h().logLines())
                said = said || line.text.find("could not save the screen") != std::string::npos;
            EXPECT_TRUE(said);
        }

        // Whatever became of the file, the interface of the baby on view is back.
        const bool girl = c.baby == Baby::Girl;
        for (int n = 1; n <= 10; ++n)
            EXPECT_EQ(p.node("btn" + std::to_string(n))->isVisible(), girl == (n > 5)) << "btn" << n;
        EXPECT_EQ(p.node("select1")->isVisible(), !girl);
        EXPECT_EQ(p.node("select2")->isVisible(), girl);
        EXPECT_FALSE(p.node("grid")->isVisible());
        for (const char* name : {"mainGrid", "home", "camera", "next", "soundMenu"})
            EXPECT_TRUE(p.node(name)->isVisible()) << name;
        EXPECT_TRUE(p.scene()->trail()->isVisible()) << "the finger's trail";
        EXPECT_EQ(p.node("next")->scale(), 0) << "the next button stays unseen";
        EXPECT_TRUE(p.h().settings().getBool("touchState", false));
        p.h().tap("btn" + std::to_string(girl ? 7 : 2));
        EXPECT_TRUE(p.node("grid")->isVisible()) << "and answers";
    }
}

// The back key's dialog is no part of the room either: a child who opens it and
// then taps the camera (the dialog lets the tap through) gets the babies, not
// "Leave the game?", and the dialog is still open after the photo.
TEST(DressUpPhoto, AnOpenExitDialogStaysOutOfThePhotoAndOpenAfterIt) {
    DressUpPlay p;
    p.h().key(6);
    p.h().wait(1);
    const fs::path photo = fs::path(p.h().dataFolder()) / GamePlaySceneDressUp::kPhotoFile;
    const fs::path before = fs::path(p.h().dataFolder()) / "before.png";
    ASSERT_TRUE(p.h().screenshot(before.string()));

    p.h().tap("camera");
    std::optional<engine::Image> shot = engine::loadImage(photo.string());
    std::optional<engine::Image> withDialog = engine::loadImage(before.string());
    ASSERT_TRUE(shot && withDialog);
    // The dialog's cream panel left of its baby face, and its green "Yes".
    auto dialog = [](const engine::Image& i) {
        return pixelsNear(i, 200, 270, 420, 380, {0xff, 0xf6, 0xe0}) +
               pixelsNear(i, 270, 180, 430, 250, {0x4c, 0xb8, 0x6b});
    };
    EXPECT_GT(dialog(*withDialog), 5000);
    EXPECT_EQ(dialog(*shot), 0);
    EXPECT_GT(look(*shot).skin, 4000) << "the baby's face";

    auto* exitDialog = dynamic_cast<exitMenu*>(p.scene()->exitDialog());
    ASSERT_NE(exitDialog, nullptr);
    EXPECT_TRUE(exitDialog->isVisible());
    EXPECT_TRUE(exitDialog->isShown());
    EXPECT_TRUE(p.h().settings().getBool("exitVisible", false));
}

namespace {
// The photo the camera saves, as the pixels of the file.
std::vector<std::uint8_t> photoPixels(DressUpPlay& p) {
    std::optional<engine::Image> shot =
        engine::loadImage((fs::path(p.h().dataFolder()) / GamePlaySceneDressUp::kPhotoFile).string());
    return shot ? shot->rgba : std::vector<std::uint8_t>{};
}
}  // namespace

// An item let go a moment before the camera tap is still on its way (onto
// the baby, or back to its rest place): it is no part of the room. The photo
// is the one taken with the item hidden by hand, and the item glides on.
TEST(DressUpPhoto, AnItemStillGlidingStaysOutOfThePhoto) {
    struct Case {
        const char* what;
        bool ontoTheBaby;
    };
    for (const Case& c : {Case{"dropped on the baby", true}, Case{"let go elsewhere", false}}) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> photos[2];
        for (bool hiddenByHand : {false, true}) {
            DressUpPlay p;
            p.pick(0, 2);
            if (c.ontoTheBaby) {
                p.carryOntoBaby();
            } else {
                p.h().move(engine::Vec2{600, 500});
                p.h().up(engine::Vec2{600, 500});
            }
            p.h().wait(0.1);
            engine::Node* item = p.node("selecItem");
            ASSERT_TRUE(item->isVisible()) << "still on its way";
            if (hiddenByHand) item->setVisible(false);
            p.h().tap("camera");
            photos[hiddenByHand] = photoPixels(p);
            if (!hiddenByHand) {
                EXPECT_TRUE(item->isVisible()) << "shown again after the photo";
            }
            p.h().wait(1);
            EXPECT_FALSE(item->isVisible()) << "and hidden as it lands";
        }
        ASSERT_FALSE(photos[0].empty());
        EXPECT_TRUE(photos[0] == photos[1]) << "the photo shows the item";
    }
}

// A switch moves the babies for two seconds, and the room is half empty
// meanwhile: a camera tap then waits for the switch, and the photo shows the
// baby switched to in the room.
TEST(DressUpPhoto, ACameraTapDuringASwitchWaitsForTheBabies) {
    DressUpPlay p;
    p.h().tap("select1");
    p.h().wait(0.3);
    p.h().tap("camera");
    EXPECT_TRUE(p.h().trace("capture").empty()) << "not while the babies move";
    p.h().wait(2);
    auto captures = p.h().trace("capture");
    ASSERT_EQ(captures.size(), 1u);
    std::optional<engine::Image> shot =
        engine::loadImage((fs::path(p.h().dataFolder()) / GamePlaySceneDressUp::kPhotoFile).string());
    ASSERT_TRUE(shot);
    EXPECT_GT(look(*shot).skin, 4000) << "the baby's face";
    EXPECT_EQ(look(*shot).girlRings + look(*shot).boyRings, 0) << "no switch button";
    EXPECT_TRUE(p.node("select2")->isVisible()) << "the interface of the girl is back";
    EXPECT_TRUE(p.h().settings().getBool("touchState", false));
}

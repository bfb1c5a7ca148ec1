// The asset pipeline's baking step: what it leaves beside every generated
// picture, and how a second run treats what changed.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/render/BakedPicture.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/services/Assets.h"
#include "support/BuiltProgram.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;
using engine::test::readFile;

namespace {

// The status starts at -1, so a run whose pipe could not be opened already reads as failed.
// Otherwise it holds what pclose returned, which is a wait status and not the plain exit code;
// compare it only with 0.
struct ToolRun {
    int status = -1;
    std::string output;
};

// Error output is merged into the same pipe, so the tests find error messages and the summary in
// one text. The folder stands in single quotes, which allows spaces but means that the path must
// not contain such a quote.
ToolRun bakeTool(const std::string& folder) {
    // Through the emulator in a cross build, like every program the build makes.
    std::string command = engine::test::builtProgramCommand(CRADLEKIN_BINARY_DIR "/tools/bake/cradlekin-bake");
    command.append(" '").append(folder).append("' 2>&1");
    ToolRun run;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    // A line longer than the buffer arrives in several pieces, which the loop simply joins.
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
    // pclose waits for the program to finish, so the files it wrote can be checked once this
    // function returns.
    run.status = ::pclose(pipe);
    return run;
}

// Red and green change with the pixel's number, so misplaced pixels would show. The products are
// cut to a byte: pixel 20 would have green 260 - 256 = 4. One alpha value holds for the whole
// picture.
engine::Image picture(int width, int height, std::uint8_t alpha) {
    engine::Image image;
    image.width = width;
    image.height = height;
    for (int i = 0; i < width * height; ++i)
        image.rgba.insert(image.rgba.end(), {std::uint8_t(i * 7), std::uint8_t(i * 13), 90, alpha});
    return image;
}

// What a child sees must not depend on which file was read: every picture the
// generator made has a baked twin with exactly the pixels its PNG gives.
TEST(BakedAssets, EveryGeneratedPictureHasABakedTwinWithItsPixels) {
    int pictures = 0;
    for (const auto& entry : fs::recursive_directory_iterator(CRADLEKIN_ASSETS)) {
        if (entry.path().extension() != ".png") continue;
        ++pictures;
        const std::string png = entry.path().string();
        auto straight = engine::loadImage(png);
        ASSERT_TRUE(straight) << png;
        // The PNG holds plain colours and the baked file holds them already multiplied by alpha,
        // so the PNG's pixels are converted before the two are compared.
        const auto fromPng = engine::premultiplied(std::move(*straight));
        // The source is rooted at "/" so that the full path of the baked file can be used as it
        // is.
        auto bytes = engine::FolderAssetSource("/").read(engine::bakedPathFor(png));
        ASSERT_TRUE(bytes) << "no baked file beside " << png;
        std::string problem;
        const auto baked = engine::decodeBakedPicture(*bytes, problem);
        ASSERT_TRUE(baked) << png << ": " << problem;
        ASSERT_EQ(baked->image.width, fromPng->image.width) << png;
        ASSERT_EQ(baked->image.rgba, fromPng->image.rgba) << png;
        ASSERT_EQ(baked->opaque, fromPng->opaque) << png;
    }
    // An empty assets folder would pass the loop without comparing anything; this count rules that
    // out.
    EXPECT_GT(pictures, 100);
}

TEST(BakeTool, BakesWhatChangedAndRemovesWhatLostItsPicture) {
    engine::test::ScratchFolder scratch("bake");
    const fs::path root = scratch.path();
    fs::create_directories(root / "misc" / "gone");
    // One picture is opaque and the other partly transparent, so the tool is given both kinds.
    ASSERT_TRUE(engine::savePng(picture(5, 3, 255), (root / "misc/a.png").string()));
    ASSERT_TRUE(engine::savePng(picture(4, 4, 100), (root / "misc/gone/b.png").string()));

    ToolRun first = bakeTool(root.string());
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find("2 baked, 0 up to date, 0 removed"), std::string::npos) << first.output;
    // Kept so that the later bake of the same picture can be compared byte for byte.
    const std::string bakedA = readFile((root / "misc/a.baked").string());
    ASSERT_FALSE(bakedA.empty());

    ToolRun again = bakeTool(root.string());
    EXPECT_NE(again.output.find("0 baked, 2 up to date"), std::string::npos) << again.output;

    // A picture drawn anew after its bake, one taken away, one baked file cut short.
    fs::last_write_time(root / "misc/a.baked", fs::last_write_time(root / "misc/a.png") - std::chrono::seconds(5));
    fs::remove(root / "misc/gone/b.png");
    // a.baked is now dated five seconds before its picture, so it counts as out of date although
    // the pixels are the same. The picture b.png is gone, so its baked file is the one removed.
    ToolRun third = bakeTool(root.string());
    ASSERT_EQ(third.status, 0) << third.output;
    EXPECT_NE(third.output.find("1 baked, 0 up to date, 1 removed"), std::string::npos) << third.output;
    EXPECT_EQ(readFile((root / "misc/a.baked").string()), bakedA) << "the same bytes every run";
    EXPECT_FALSE(fs::exists(root / "misc/gone")) << "a folder left empty goes too";
    // Nothing but misc may remain at the top, so a run must not leave a working file there either.
    EXPECT_EQ(scratch.entries(), std::vector<std::string>{"misc"});
}

TEST(BakeTool, APictureItCannotReadFailsTheRun) {
    engine::test::ScratchFolder scratch("bake");
    // The name ends in .png but the content is plain text, so the tool picks the file up and fails
    // only on decoding it.
    engine::test::writeFile(scratch.file("broken.png"), "not a picture");
    ToolRun run = bakeTool(scratch.path());
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find("bake: error: cannot decode"), std::string::npos) << run.output;
    // The error must name the file, or a failed run over many pictures would not tell which one to
    // mend.
    EXPECT_NE(run.output.find("broken.png"), std::string::npos) << run.output;
}

}  // namespace

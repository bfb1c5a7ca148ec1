// Pictures that ask for more memory than they are worth: a few bytes that
// declare a giant, or a decoder that runs out of memory. Each one is one log
// line naming the file and the reason, the placeholder, and a game that goes
// on; the giants cost no more than their bytes.
#include <fstream>
#include <new>

#include "engine/backends/png/PngCodec.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"
#include "render_test_support.h"
#include "support/PngBytes.h"

using namespace engine;
using namespace render_test;

namespace {

// The process's peak resident memory in kilobytes, and a way to start a new
// peak from what is resident now (where the kernel allows it).
long peakKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}
long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}
void restartPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

class PictureBombTest : public RenderTest {
protected:
    std::string writeBytes(const std::string& name, const std::vector<unsigned char>& bytes) {
        std::ofstream(folder_ / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return name;
    }
};

TEST_F(PictureBombTest, GiantsDeclaredInAFewBytesCostNoMemoryAndSayWhy) {
    struct Bomb {
        std::string name;
        std::uint32_t width, height;
        const char* reason;
    };
    const std::vector<Bomb> bombs = {
        {"square16k.png", 16384, 16384, "more than the 4096 x 4096"},
        {"square30k.png", 30000, 30000, "more than the 4096 x 4096"},
        {"tall.png", 1, 100000, "more than the 4096 x 4096"},
        {"wide.png", 4097, 1, "more than the 4096 x 4096"},
        {"largestButEmpty.png", 4096, 4096, "which 65 bytes cannot hold"},
        {"screenButEmpty.png", 2048, 2048, "which 65 bytes cannot hold"},
        {"square16k-2.png", 16384, 16384, "more than the 4096 x 4096"},
        {"square16k-3.png", 16384, 16384, "more than the 4096 x 4096"},
    };
    std::vector<std::string> names;
    for (const Bomb& bomb : bombs) names.push_back(writeBytes(bomb.name, test::pngDeclaring(bomb.width, bomb.height)));

    restartPeak();
    const long before = std::max(peakKilobytes(), residentKilobytes());
    TextureCache& cache = Director::instance().textures();
    cache.prefetch(names);  // all at once, on worker threads
    for (const auto& name : names) EXPECT_TRUE(cache.get(name)->isPlaceholder()) << name;
    const long grown = peakKilobytes() - before;

    EXPECT_LT(grown, 16 * 1024) << "decoding " << bombs.size() << " bombs took " << grown << " kB more at the peak";
    ASSERT_EQ(problems_.size(), bombs.size());
    for (std::size_t i = 0; i < bombs.size(); ++i) {
        EXPECT_NE(problems_[i].find(bombs[i].name), std::string::npos) << problems_[i];
        EXPECT_NE(problems_[i].find(bombs[i].reason), std::string::npos) << problems_[i];
    }
}

// Stands for a machine whose memory runs out in the middle of a decode.
class ExhaustedCodec : public ImageCodec {
public:
    std::optional<Image> decode(const std::vector<unsigned char>&, std::string&) override { throw std::bad_alloc(); }
    std::optional<std::vector<unsigned char>> encodePng(const Image&) override { return std::nullopt; }
};

TEST_F(PictureBombTest, MemoryRunningOutIsOneLineAndThePlaceholderOnEveryThread) {
    std::vector<std::string> names;
    for (int i = 0; i < 6; ++i) names.push_back(writePicture("p" + std::to_string(i) + ".png", solidImage(4, 4, {})));
    struct Exhausted {
        Exhausted() { setImageCodec(std::make_unique<ExhaustedCodec>()); }
        ~Exhausted() { setImageCodec(std::make_unique<PngCodec>()); }
    } exhausted;
    TextureCache& cache = Director::instance().textures();
    cache.prefetch(names);  // worker threads: an escaping exception would end the process
    for (const auto& name : names) EXPECT_TRUE(cache.get(name)->isPlaceholder());  // the main thread's load

    ASSERT_EQ(problems_.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_NE(problems_[i].find(names[i]), std::string::npos) << problems_[i];
        EXPECT_NE(problems_[i].find("not enough memory"), std::string::npos) << problems_[i];
    }
}

}  // namespace

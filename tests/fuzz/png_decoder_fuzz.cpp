// Feeds the PNG decoder arbitrary bytes. Beyond the sanitizers' part: a
// refusal always says why, and a picture it accepts is within the limit and
// has the pixels its size says.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/backends/png/PngCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<unsigned char> bytes(data, data + size);
    std::string why;
    const auto image = engine::PngCodec().decode(bytes, why);
    if (!image) {
        if (why.empty()) std::abort();
        return 0;
    }
    const auto& limit = engine::kLargestPicture;
    if (image->width <= 0 || image->height <= 0 || image->width > limit.side || image->height > limit.side)
        std::abort();
    if (image->rgba.size() != std::size_t(image->width) * std::size_t(image->height) * 4) std::abort();
    return 0;
}

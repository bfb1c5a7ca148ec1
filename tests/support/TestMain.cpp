#include <gtest/gtest.h>

#include <memory>

#include "engine/backends/png/PngCodec.h"
#include "engine/base/Log.h"
#include "engine/render/ImageCodec.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    engine::setLogToStderr(false);
    // Tests read and write pictures without a harness too (a screenshot file, a fixture).
    engine::setImageCodec(std::make_unique<engine::PngCodec>());
    return RUN_ALL_TESTS();
}

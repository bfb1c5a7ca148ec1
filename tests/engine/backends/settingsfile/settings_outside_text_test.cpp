// Whatever bytes come from outside, once cleaned they make a settings file
// that a strict reader accepts and that reads back as written.
#include <gtest/gtest.h>

#include <random>

#include "engine/backends/settingsfile/SettingsXml.h"
#include "engine/base/OutsideText.h"
#include "support/StrictXml.h"

namespace engine {
namespace {

TEST(OutsideText, AnyBytesMakeASettingsFileAStrictReaderAccepts) {
    std::mt19937 random(20261224);
    std::uniform_int_distribution<int> byte(0, 255), length(0, 64);
    for (int round = 0; round < 500; ++round) {
        std::string raw;
        for (int n = length(random); n > 0; --n) raw += static_cast<char>(byte(random));
        const std::string clean = cleanOutsideText(raw).text;
        const std::string file = writeSettingsXml({{clean, clean}});
        std::string why;
        ASSERT_TRUE(test::isWellFormedXml(file, why)) << why << "\n" << file;
        std::string readBack;
        auto values = readSettingsXml(file, readBack);
        ASSERT_TRUE(values) << readBack;
        EXPECT_EQ(values->at(clean), SettingValue(clean));
    }
}

}  // namespace
}  // namespace engine

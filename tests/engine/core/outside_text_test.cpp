// Text from outside made fit for the settings file: valid UTF-8, no control
// characters an XML 1.0 file cannot hold, whatever bytes came in (that the
// file then holds it is the settings backend's test).
#include <gtest/gtest.h>

#include "engine/base/OutsideText.h"

namespace engine {
namespace {

const std::string kFffd = "\xEF\xBF\xBD";

TEST(OutsideText, KeepsTextAndReplacesOrDropsTheRest) {
    using namespace std::string_literals;
    struct Case {
        const char* what;
        std::string raw, clean;
        int replaced, dropped;
    } cases[] = {
        {"plain text", "Ada & Bo <3", "Ada & Bo <3", 0, 0},
        {"two, three and four byte characters", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8D\xBC",
         "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8D\xBC", 0, 0},
        {"tab, newline and carriage return stay", "a\tb\nc\r", "a\tb\nc\r", 0, 0},
        {"other controls go", "a\x01"s + '\0' + "b\x1F\x0B\x0C", "ab", 0, 5},
        {"a lone continuation byte", "a\x80z", "a" + kFffd + "z", 1, 0},
        {"a sequence cut by the end", "a\xE2\x82", "a" + kFffd, 1, 0},
        {"a sequence cut by ASCII", "\xE2\x82z", kFffd + "z", 1, 0},
        {"an overlong slash", "\xC0\xAF", kFffd + kFffd, 2, 0},
        {"an encoded surrogate", "\xED\xA0\x80", kFffd + kFffd + kFffd, 3, 0},
        {"above U+10FFFF", "\xF4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd, 4, 0},
        {"bytes that never start anything", "\xFE\xFF", kFffd + kFffd, 2, 0},
        {"the non-characters U+FFFE and U+FFFF", "x\xEF\xBF\xBE\xEF\xBF\xBFy", "xy", 0, 2},
        {"U+FFFD itself stays", kFffd, kFffd, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CleanedText cleaned = cleanOutsideText(c.raw);
        EXPECT_EQ(cleaned.text, c.clean);
        EXPECT_EQ(cleaned.replaced, c.replaced);
        EXPECT_EQ(cleaned.dropped, c.dropped);
        EXPECT_EQ(cleanOutsideText(cleaned.text).text, cleaned.text);  // nothing left to clean
    }
}

}  // namespace
}  // namespace engine

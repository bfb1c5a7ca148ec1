#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "promotion/Promotion.h"
#include "promotion/TagReader.h"

namespace {

using namespace std::string_literals;

struct TagCase {
    const char* what;
    std::string text;
    std::string name;
    std::vector<std::string> values;
};

// The test's name in ctest's listing; the default would print the raw bytes.
void PrintTo(const TagCase& c, std::ostream* os) {
    *os << c.what;
}

class TagReaderTest : public ::testing::TestWithParam<TagCase> {};

TEST_P(TagReaderTest, ReadsTheFieldsValues) {
    const TagCase& c = GetParam();
    EXPECT_EQ(readTagValues(c.text, c.name), c.values) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Answers, TagReaderTest,
    ::testing::Values(
        TagCase{"one field among others", "<root><image>i</image><name>Nap</name></root>", "name", {"Nap"}},
        TagCase{"a field given twice, in document order", "<name>b</name>x<name>a</name>", "name", {"b", "a"}},
        TagCase{
            "attributes in the opening tag", "<link id=\"2\" kind='store'>market://x</link>", "link", {"market://x"}},
        TagCase{"values verbatim", "<name>  Tom &amp; <b>Jerry</b>\n</name>", "name", {"  Tom &amp; <b>Jerry</b>\n"}},
        TagCase{"an empty value", "<name></name><name>z</name>", "name", {"", "z"}},
        TagCase{"a closing tag before any opening one", "</name><name>x</name>", "name", {"x"}},
        TagCase{"no such field", "<image>i</image>", "name", {}},
        TagCase{"text after a NUL is ignored", "<name>a</name>\0<name>b</name>"s, "name", {"a"}},
        TagCase{"a NUL inside a value cuts the element", "<name>a\0b</name>"s, "name", {}},
        TagCase{"a truncated last element", "<name>a</name><name>b</na", "name", {"a"}},
        TagCase{"an opening tag without its '>'", "<name>a</name><name", "name", {"a"}},
        TagCase{"an opening tag cut inside its attributes", "<name id=\"1", "name", {}},
        TagCase{"an empty text", "", "name", {}}),
    [](const ::testing::TestParamInfo<TagCase>& info) { return "case" + std::to_string(info.index); });

TEST(TagReader, GetDataIsTheTagReader) {
    EXPECT_EQ(Promotion::getData("<portrait>p0</portrait><portrait>p1</portrait>", "portrait"),
              (std::vector<std::string>{"p0", "p1"}));
}

}  // namespace

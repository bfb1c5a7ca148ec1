// The settings file's text: the exact shape written, what survives a round
// trip, and which files are refused as broken or foreign.
#include <gtest/gtest.h>

#include <limits>
#include <pugixml.hpp>

#include "engine/backends/desktop/SettingsXml.h"
#include "support/StrictXml.h"

namespace engine {
namespace {

// Pins the settings writer to exact text, then hands its output to a strict checker and to
// pugixml, so the writer is judged apart from the reader. The reader is then run on round trips,
// on damaged text it must clean, on layouts other programs write, and on files it must refuse. It
// answers with an optional that is empty on refusal, puts the reason in `why`, and reports
// cleaning through a third argument that may be left out.
TEST(SettingsXml, WritesTheSharedPreferencesShape) {
    // The names go in unsorted and are expected as level, muted, sound, who, so the text below
    // also fixes the order of the entries.
    SettingsMap values{{"sound", true}, {"level", -3}, {"who", std::string("Ada")}, {"muted", false}};
    EXPECT_EQ(writeSettingsXml(values),
              "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n"
              "<map>\n"
              "    <int name=\"level\" value=\"-3\" />\n"
              "    <boolean name=\"muted\" value=\"false\" />\n"
              "    <boolean name=\"sound\" value=\"true\" />\n"
              "    <string name=\"who\">Ada</string>\n"
              "</map>\n");
    EXPECT_EQ(writeSettingsXml({}), "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n<map />\n");
}

TEST(SettingsXml, EscapesMarkupAndWritesNothingXml10Forbids) {
    std::string tricky = "a&b<c>d\"e'f\n\t\r\x01";
    // Appended as a char, because a NUL inside the literal would end the string there: std::string
    // built from a C string stops at the first one.
    tricky += '\0';
    // 0xFF occurs nowhere in valid UTF-8, so it is the broken byte that must come out as one
    // U+FFFD.
    tricky += "\x1f end \xFF";
    const std::string text = writeSettingsXml({{"k&\"<\x02", tricky}});
    // The \x02 at the end of the key has to vanish: the closing quote follows straight after &lt;.
    EXPECT_NE(text.find("name=\"k&amp;&quot;&lt;\""), std::string::npos) << text;
    // Tab, newline and carriage return as references, so no reader folds
    // them; the other control characters left out, a broken byte as U+FFFD.
    EXPECT_NE(text.find(">a&amp;b&lt;c&gt;d&quot;e'f&#10;&#9;&#13; end \xEF\xBF\xBD</string>"), std::string::npos)
        << text;
    std::string why;
    EXPECT_TRUE(test::isWellFormedXml(text, why)) << why << "\n" << text;

    // By default pugixml turns a raw carriage return into a newline, so the \r expected below
    // comes back only because it was written as a reference.
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(text.c_str()));
    pugi::xml_node entry = doc.child("map").child("string");
    EXPECT_STREQ(entry.attribute("name").value(), "k&\"<");
    EXPECT_STREQ(entry.child_value(), "a&b<c>d\"e'f\n\t\r end \xEF\xBF\xBD");
}

TEST(SettingsXml, EveryValueXml10CanHoldSurvivesARoundTrip) {
    // Below 0x20 XML 1.0 allows just these three characters, so they are listed by hand and the
    // loop starts at the space.
    std::string everyCharacter = "\t\n\r";
    for (int c = 0x20; c < 0x80; ++c) everyCharacter += static_cast<char>(c);
    everyCharacter +=
        "\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBD\xF0\x90\x80\x80\xF4\x8F\xBF\xBF";
    // The three spaces are a case of their own: pugixml by default drops text made only of
    // whitespace, which would turn them into an empty string.
    const SettingsMap values{{"on", true},
                             {"off", false},
                             {"min", std::numeric_limits<int>::min()},
                             {"max", std::numeric_limits<int>::max()},
                             {"empty", std::string()},
                             {"spaces", std::string("   ")},
                             {"characters", everyCharacter},
                             {"emoji \xF0\x9F\x8D\xBC", std::string("caf\xC3\xA9")}};
    std::string why;
    auto back = readSettingsXml(writeSettingsXml(values), why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(*back, values);
}

// What a less careful writer stores: read as outside text, cleaned, and
// counted, so the file is neither refused nor written back as it was.
TEST(SettingsXml, ReadsWhatXml10ForbidsAsCleanedText) {
    // Two outcomes are kept apart. A forbidden control character vanishes, so x&#0;y gives xy,
    // while a lone surrogate or a broken byte becomes U+FFFD. In the "broken utf-8" row the
    // bracket after the cut-off sequence is kept.
    struct Case {
        const char* label;
        std::string text;
        SettingsMap expected;
    } cases[] = {
        {"nul reference", "<map><string name=\"a\">x&#0;y</string></map>", {{"a", std::string("xy")}}},
        {"control reference", "<map><string name=\"a\">&#1;&#x1F;z</string></map>", {{"a", std::string("z")}}},
        {"lone surrogate", "<map><string name=\"a\">&#xD800;</string></map>", {{"a", std::string("\xEF\xBF\xBD")}}},
        {"broken utf-8", "<map><string name=\"a\">caf\xC3(</string></map>", {{"a", std::string("caf\xEF\xBF\xBD(")}}},
        {"in a name", "<map><int name=\"b&#2;\xFF\" value=\"3\" /></map>", {{"b\xEF\xBF\xBD", 3}}},
        {"in cdata", "<map><string name=\"c\"><![CDATA[\x01ok]]></string></map>", {{"c", std::string("ok")}}},
    };
    for (const auto& c : cases) {
        std::string why;
        int cleaned = 0;
        auto values = readSettingsXml(c.text, why, &cleaned);
        ASSERT_TRUE(values) << c.label << ": " << why;
        EXPECT_EQ(*values, c.expected) << c.label;
        // This is no count of characters: "&#1;&#x1F;z" holds two forbidden ones and the damaged
        // name two more, yet each row reports 1.
        EXPECT_EQ(cleaned, 1) << c.label;
        EXPECT_TRUE(test::isWellFormedXml(writeSettingsXml(*values), why)) << c.label << ": " << why;
    }
}

TEST(SettingsXml, ReadsWhatOtherWritersProduce) {
    // The rows fix how loose input is settled: a name given twice keeps the later value (1, then
    // 2, gives 2), CDATA joins the text beside it, and comments and line breaks between entries
    // are passed over.
    struct Case {
        const char* text;
        SettingsMap expected;
    } cases[] = {
        {"<map/>", {}},
        {"<?xml version='1.0'?>\n<!-- host --><map>\n</map>\n", {}},
        {"<map><string name=\"e\" /></map>", {{"e", std::string()}}},
        {"<map><string name=\"c\"><![CDATA[<raw> & ]]>ok</string></map>", {{"c", std::string("<raw> & ok")}}},
        {"<map><string name=\"n\">&#x41;&#66;&apos;&#xE9;</string></map>", {{"n", std::string("AB'\xC3\xA9")}}},
        {"<map><int name='a' value='1'/><int name='a' value='2'/></map>", {{"a", 2}}},
        {"<map>\r\n  <boolean name=\"b\" value=\"true\" /><!-- note -->\r\n</map>", {{"b", true}}},
    };
    for (const auto& c : cases) {
        std::string why;
        auto values = readSettingsXml(c.text, why);
        ASSERT_TRUE(values) << c.text << ": " << why;
        EXPECT_EQ(*values, c.expected) << c.text;
    }
}

TEST(SettingsXml, RefusesBrokenAndForeignFiles) {
    // The long value puts the cut inside it: the text is 332 bytes, the run of x starts after 115,
    // and half is 166. Entry "a" is complete by then, yet the file must be refused as a whole.
    const std::string whole = writeSettingsXml({{"a", 1}, {"b", std::string(200, 'x')}});
    // Numbers must be used up to the last character and fit an int, so 12abc is not read as 12,
    // and 99999999999 lies above 2147483647.
    const std::string cases[] = {
        "",
        "not xml at all",
        whole.substr(0, whole.size() / 2),  // a torn write
        "<map>",
        "<prefs><int name=\"a\" value=\"1\" /></prefs>",
        "<map/><map/>",
        "<map>loose text</map>",
        "<map><long name=\"a\" value=\"1\" /></map>",
        "<map><int name=\"a\" value=\"abc\" /></map>",
        "<map><int name=\"a\" value=\"12abc\" /></map>",
        "<map><int name=\"a\" value=\"99999999999\" /></map>",
        "<map><int name=\"a\" /></map>",
        "<map><int value=\"1\" /></map>",
        "<map><boolean name=\"a\" value=\"yes\" /></map>",
        "<map><string name=\"a\"><b>bold</b></string></map>",
        "<map><string name=\"a\">&bogus;</string></map>",
        "<map><string name=\"a\">&#xFFFFFFFF;</string></map>",
        "<map><string name=\"a\">cut &amp</string></map>",
    };
    for (const auto& text : cases) {
        // Fresh for each text, so a reason left by an earlier refusal cannot satisfy the check
        // below.
        std::string why;
        EXPECT_FALSE(readSettingsXml(text, why)) << text;
        EXPECT_FALSE(why.empty()) << text;
    }
}

}  // namespace
}  // namespace engine

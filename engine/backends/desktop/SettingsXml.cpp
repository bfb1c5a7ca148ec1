/*
 * Turns a settings map into XML text and back. Writing cleans and escapes every name and text;
 * reading parses the XML with references left raw, resolves them here, then cleans the result. A
 * read is all or nothing: the first entry that does not fit rejects the whole text with a reason,
 * while forbidden characters are only cleaned and counted.
 */
#include "engine/backends/desktop/SettingsXml.h"

#include <charconv>
#include <cstdint>
#include <pugixml.hpp>

#include "engine/core/OutsideText.h"

namespace engine {
namespace {

constexpr std::string_view kHeader = "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n";

// Encodes one code point in one to four bytes, the lead byte carrying the top bits and each later
// byte six more. U+20AC takes the three-byte branch: 0xE2, 0x82, 0xAC. The caller has already
// ruled out surrogates and values above 0x10FFFF, which this does not check.
void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The document is parsed with entity expansion switched off and expanded
// here instead: the XML library hands out C strings, which would cut a value
// at an `&#0;`.
bool unescape(std::string_view raw, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '&') {
            out += raw[i];
            continue;
        }
        std::size_t end = raw.find(';', i);
        // A bare & with no semicolon after it fails the whole value rather than being kept as
        // text.
        if (end == std::string_view::npos) return false;
        std::string_view entity = raw.substr(i + 1, end - i - 1);
        // Leaves i on the semicolon so the loop's own step moves past it. In "a&lt;b" the & is at
        // 1 and the semicolon at 4, the entity is "lt", and reading resumes at 5.
        i = end;
        if (entity == "amp")
            out += '&';
        else if (entity == "lt")
            out += '<';
        else if (entity == "gt")
            out += '>';
        else if (entity == "quot")
            out += '"';
        else if (entity == "apos")
            out += '\'';
        else if (entity.size() >= 2 && entity[0] == '#') {
            bool hex = entity[1] == 'x' || entity[1] == 'X';
            // from_chars takes no 0x prefix, so the marker is cut off first: "#x41" leaves "41",
            // read in base 16 as 65, the letter A. The pointer check below refuses leftovers such
            // as the "z" in "#12z", and a number too large for 32 bits comes back as an error.
            std::string_view digits = entity.substr(hex ? 2 : 1);
            std::uint32_t cp = 0;
            auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), cp, hex ? 16 : 10);
            if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size() || cp > 0x10FFFF)
                return false;
            if (cp >= 0xD800 && cp <= 0xDFFF)
                out += '\xFF';  // a surrogate is no character: one broken byte, which cleaning marks as U+FFFD
            else
                appendUtf8(out, cp);
        } else {
            return false;
        }
    }
    return true;
}

bool isBlank(std::string_view s) {
    return s.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// False when the attribute is absent or holds a broken reference; an attribute that is present but
// empty succeeds with empty text.
bool attribute(const pugi::xml_node& node, const char* name, std::string& out) {
    pugi::xml_attribute a = node.attribute(name);
    return a && unescape(a.value(), out);
}

// Text as XML 1.0 allows it; true when anything had to go.
bool clean(std::string& text) {
    CleanedText cleaned = cleanOutsideText(text);
    if (!cleaned.changed()) return false;
    text = std::move(cleaned.text);
    return true;
}

// The whole text must be one number that fits an int: "-5" passes, while "", "+5", " 5", "5x" and
// "2147483648" (with a 32-bit int) fail.
bool parseInt(std::string_view text, int& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && ptr == text.data() + text.size();
}

// One <boolean>, <int> or <string> entry; false with `why` set otherwise.
// `cleaned` is set when its name or text held what XML 1.0 forbids.
bool readEntry(const pugi::xml_node& node, SettingsMap& values, std::string& why, bool& cleaned) {
    const std::string kind = node.name();
    std::string name;
    if (!attribute(node, "name", name)) {
        why = "a <" + kind + "> entry without a readable name";
        return false;
    }
    // Assigned here but only ever raised to true further down, so a clean text cannot hide a name
    // that needed cleaning.
    cleaned = clean(name);
    if (kind == "boolean" || kind == "int") {
        std::string value;
        if (!attribute(node, "value", value)) {
            why = "entry \"" + name + "\" has no readable value";
            return false;
        }
        if (kind == "boolean") {
            if (value != "true" && value != "false") {
                why = "entry \"" + name + "\" is not true or false";
                return false;
            }
            // Stored under the cleaned name; when a name occurs twice, the later entry replaces
            // the earlier one, whatever its kind.
            values[name] = value == "true";
        } else {
            int number = 0;
            if (!parseInt(value, number)) {
                why = "entry \"" + name + "\" is not a whole number in range";
                return false;
            }
            values[name] = number;
        }
        return true;
    }
    if (kind == "string") {
        std::string text;
        // Text can arrive in several pieces, for example around a CDATA section, so they are
        // joined in document order. No child at all gives an empty string, which is a valid value.
        for (const pugi::xml_node& part : node.children()) {
            std::string piece;
            if (part.type() == pugi::node_pcdata) {
                if (!unescape(part.value(), piece)) {
                    why = "entry \"" + name + "\" has a broken character reference";
                    return false;
                }
            } else if (part.type() == pugi::node_cdata) {
                // References have no meaning inside CDATA, so "&amp;" there stays five characters
                // and must not go through unescape.
                piece = part.value();
            } else if (part.type() != pugi::node_comment) {
                why = "entry \"" + name + "\" holds markup";
                return false;
            }
            text += piece;
        }
        // Cleaned after joining, so the entry is judged as one text and not piece by piece.
        if (clean(text)) cleaned = true;
        values[name] = std::move(text);
        return true;
    }
    why = "an entry of unknown kind <" + kind + ">";
    return false;
}

}  // namespace

std::string escapeSettingsText(std::string_view raw) {
    // Cleaning comes before escaping: it has to see the characters themselves, and the control
    // characters it leaves are the ones the default case turns into references.
    const std::string text = cleanOutsideText(raw).text;
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be
                // negative there, pass as below 0x20 and be written as a reference. A newline
                // becomes "&#10;".
                if (static_cast<unsigned char>(c) < 0x20) {
                    out += "&#" + std::to_string(static_cast<unsigned char>(c)) + ";";
                } else {
                    out += c;
                }
        }
    }
    return out;
}

std::string writeSettingsXml(const SettingsMap& values) {
    std::string out(kHeader);
    if (values.empty()) return out + "<map />\n";
    out += "<map>\n";
    for (const auto& [key, value] : values) {
        const std::string name = escapeSettingsText(key);
        // get_if tests which type is held, not its value, so a stored false or 0 is still written.
        if (auto* b = std::get_if<bool>(&value)) {
            out += "    <boolean name=\"" + name + "\" value=\"" + (*b ? "true" : "false") + "\" />\n";
        } else if (auto* i = std::get_if<int>(&value)) {
            out += "    <int name=\"" + name + "\" value=\"" + std::to_string(*i) + "\" />\n";
        } else {
            // What is neither bool nor int is taken as a string; std::get would throw for any
            // other type.
            out +=
                "    <string name=\"" + name + "\">" + escapeSettingsText(std::get<std::string>(value)) + "</string>\n";
        }
    }
    return out + "</map>\n";
}

std::optional<SettingsMap> readSettingsXml(std::string_view text, std::string& why, int* cleaned) {
    if (cleaned) *cleaned = 0;
    pugi::xml_document doc;
    // Without parse_escapes the references reach unescape untouched. parse_ws_pcdata keeps text
    // made only of whitespace, so a string of three spaces survives; the price is that the
    // indentation between entries also shows up as text nodes, which the loop over the entries has
    // to skip.
    const unsigned options = (pugi::parse_default & ~pugi::parse_escapes) | pugi::parse_ws_pcdata;
    pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
    if (!parsed) {
        why = std::string("not well-formed XML (") + parsed.description() + " at byte " +
              std::to_string(parsed.offset) + ")";
        return std::nullopt;
    }
    pugi::xml_node root;
    for (const pugi::xml_node& node : doc.children()) {
        if (node.type() == pugi::node_pcdata && isBlank(node.value())) continue;
        if (node.type() != pugi::node_element) {
            if (node.type() == pugi::node_pcdata) {
                why = "text outside the root element";
                return std::nullopt;
            }
            continue;  // declaration, comments, processing instructions
        }
        if (root) {
            why = "more than one root element";
            return std::nullopt;
        }
        root = node;
    }
    if (!root || std::string_view(root.name()) != "map") {
        why = root ? std::string("root element <") + root.name() + "> instead of <map>" : "no root element";
        return std::nullopt;
    }
    SettingsMap values;
    for (const pugi::xml_node& node : root.children()) {
        switch (node.type()) {
            case pugi::node_element: {
                bool entryCleaned = false;
                // Entries read so far are dropped with the local map, so a caller never gets part
                // of a file. The count in cleaned may already have risen by then.
                if (!readEntry(node, values, why, entryCleaned)) return std::nullopt;
                // Counts entries, not repairs: one with both its name and its text cleaned adds 1.
                if (entryCleaned && cleaned) ++*cleaned;
                break;
            }
            case pugi::node_comment:
                break;
            case pugi::node_pcdata:
                // Indentation between entries is let through; other text falls into the refusal
                // below, as does any node kind not named here, such as CDATA.
                if (isBlank(node.value())) break;
                [[fallthrough]];
            default:
                why = "loose text inside <map>";
                return std::nullopt;
        }
    }
    return values;
}

}  // namespace engine

/*
 * Turns the text of an XML property list into a ParticleConfig. pugixml builds the tree, Dict
 * indexes its top dictionary by key, and the parser copies known keys over a configuration that
 * starts from the defaults. A getter leaves its output alone when the key is absent and throws
 * when the value is of the wrong kind; the parser catches that and answers with an error text.
 * Amounts above the particle and emission caps are lowered with a warning instead. The loading
 * function adds the reading of the asset and the logging around this.
 */
#include "engine/particles/ParticleConfig.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <pugixml.hpp>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/core/Director.h"

namespace engine {
namespace {

// A type of its own, so the catch in parseParticleConfig takes only refused values; an allocation
// failure, for one, still passes through to the caller.
struct BrokenValue : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Holds pugixml handles, not copies of the values, so the document must outlive it.
class Dict {
public:
    explicit Dict(pugi::xml_node dict) {
        // <key>name</key> followed by its value element, in pairs.
        for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
            // pugixml's default parsing drops comments and blank text, so the next sibling of a
            // key is its value element. A key followed directly by another key has no value and
            // counts as absent; of two equal keys the later one wins.
            pugi::xml_node value = key.next_sibling();
            if (value && std::string(value.name()) != "key") values_[key.text().as_string()] = value;
        }
    }

    void number(const char* key, double& out) const {
        if (auto v = find(key)) out = parseNumber(v, key);
    }
    // Refused outside [low, high], so the conversion to int is defined.
    void integer(const char* key, int& out, double low, double high) const {
        // Tested apart from the number, since an absent key must skip the range check as well and
        // keep the default.
        auto v = find(key);
        if (!v) return;
        const double value = parseNumber(v, key);
        // Checked before the fraction is cut off: with low 0, 12.9 becomes 12 but -0.5 is refused,
        // not turned into 0.
        if (!(value >= low && value <= high)) throw BrokenValue(std::string("\"") + key + "\" is out of range");
        out = static_cast<int>(value);
    }
    void text(const char* key, std::string& out) const {
        if (auto v = find(key)) {
            if (std::string(v.name()) != "string") throw BrokenValue(wrongKind(key, "a <string>"));
            out = v.text().as_string();
        }
    }
    void flag(const char* key, bool& out) const {
        if (auto v = find(key)) {
            const std::string kind = v.name();
            // A property list writes a boolean as an empty element, so the element's name is the
            // value.
            if (kind == "true")
                out = true;
            else if (kind == "false")
                out = false;
            else
                throw BrokenValue(wrongKind(key, "<true/> or <false/>"));
        }
    }
    void rgba(const char* key, ParticleConfig::Rgba& out) const {
        auto v = find(key);
        if (!v) return;
        if (std::string(v.name()) != "array") throw BrokenValue(wrongKind(key, "an <array> of 4 numbers"));
        // Gathered on the side and copied out only after exactly four numbers, so a refused array
        // leaves the caller's colour unchanged.
        ParticleConfig::Rgba read{};
        std::size_t count = 0;
        for (pugi::xml_node item : v.children()) {
            if (item.type() != pugi::node_element) continue;
            // Tested before the store: a fifth element would otherwise be written past the end of
            // the array.
            if (count == 4) throw BrokenValue(wrongKind(key, "an <array> of 4 numbers"));
            read[count++] = parseNumber(item, key);
        }
        if (count != 4) throw BrokenValue(wrongKind(key, "an <array> of 4 numbers"));
        out = read;
    }

private:
    std::map<std::string, pugi::xml_node> values_;

    pugi::xml_node find(const char* key) const {
        auto it = values_.find(key);
        // An empty handle converts to false, which is how the getters recognise an absent key.
        return it == values_.end() ? pugi::xml_node() : it->second;
    }

    static std::string wrongKind(const char* key, const char* expected) {
        return std::string("\"") + key + "\" must be " + expected;
    }

    static double parseNumber(pugi::xml_node v, const char* key) {
        const std::string kind = v.name();
        if (kind != "real" && kind != "integer") throw BrokenValue(wrongKind(key, "a <real> or <integer>"));
        std::string text = v.text().as_string();
        // strtod skips blanks before a number but stops at those after it, so both ends are
        // trimmed for the end test below: " 12 " is read as "12".
        const auto first = text.find_first_not_of(" \t\r\n");
        const auto last = text.find_last_not_of(" \t\r\n");
        text = first == std::string::npos ? "" : text.substr(first, last - first + 1);
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        // Empty text needs its own test, because strtod then stops at once on the terminating zero
        // and looks successful. "1.5x" fails on the character left over, and "1e999", "inf" and
        // "nan" fail as not finite.
        if (text.empty() || *end != '\0' || !std::isfinite(value)) throw BrokenValue(wrongKind(key, "a finite number"));
        return value;
    }
};

}  // namespace

ParticleConfigResult parseParticleConfig(const std::string& text) {
    ParticleConfigResult result;
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) {
        result.error =
            std::string("not well-formed XML: ") + parsed.description() + " at byte " + std::to_string(parsed.offset);
        return result;
    }
    // A missing <plist> gives an empty handle whose child is empty too, so the one test below
    // covers both levels.
    pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict) {
        result.error = "no <plist><dict> at the top";
        return result;
    }
    // Values are read into a local configuration that reaches the result only at the end, so one
    // broken value leaves no half-filled configuration behind. Refusals come before the caps, so
    // an error is not joined by warnings.
    try {
        const Dict d(dict);
        ParticleConfig c;
        d.text("texture", c.texture);
        // The limit here is the range of int, not the cap: 6000 is accepted and lowered to 5000
        // with a warning further down, while 3000000000 makes the file broken.
        d.integer("maxParticles", c.maxParticles, 0, std::numeric_limits<int>::max());
        d.number("duration", c.duration);
        d.number("emissionRate", c.emissionRate);
        d.number("lifespan", c.lifespan);
        d.number("lifespanVariance", c.lifespanVariance);
        d.number("angle", c.angle);
        d.number("angleVariance", c.angleVariance);
        d.number("speed", c.speed);
        d.number("speedVariance", c.speedVariance);
        d.number("gravityX", c.gravity.x);
        d.number("gravityY", c.gravity.y);
        d.number("sourceVarianceX", c.sourceVariance.x);
        d.number("sourceVarianceY", c.sourceVariance.y);
        d.number("startSize", c.startSize);
        d.number("startSizeVariance", c.startSizeVariance);
        d.number("endSize", c.endSize);
        d.number("endSizeVariance", c.endSizeVariance);
        d.rgba("startColor", c.startColor);
        d.rgba("startColorVariance", c.startColorVariance);
        d.rgba("endColor", c.endColor);
        d.number("rotationStart", c.rotationStart);
        d.number("rotationEnd", c.rotationEnd);
        d.flag("additive", c.additive);
        // Starts as the default's name, so an absent key passes the same test as a written one.
        std::string positionType = "free";
        d.text("positionType", positionType);
        if (positionType == "free")
            c.positionType = ParticleConfig::PositionType::Free;
        else if (positionType == "relative")
            c.positionType = ParticleConfig::PositionType::Relative;
        else
            throw BrokenValue("\"positionType\" must be \"free\" or \"relative\", not \"" + positionType + "\"");
        if (c.maxParticles > ParticleConfig::kMostParticles) {
            result.warnings.push_back("\"maxParticles\" " + std::to_string(c.maxParticles) + " capped at " +
                                      std::to_string(ParticleConfig::kMostParticles));
            c.maxParticles = ParticleConfig::kMostParticles;
        }
        if (c.emissionRate > ParticleConfig::kFastestEmission) {
            result.warnings.push_back("\"emissionRate\" capped at " +
                                      std::to_string(static_cast<int>(ParticleConfig::kFastestEmission)) + " a second");
            c.emissionRate = ParticleConfig::kFastestEmission;
        }
        result.config = c;
    } catch (const BrokenValue& e) {
        result.error = e.what();
    }
    return result;
}

// The parser itself logs nothing; error and warnings get the file name here. Warnings go with a
// usable configuration, which is still returned.
std::optional<ParticleConfig> loadParticleConfig(const std::string& file) {
    auto text = Director::instance().files().readText(file);  // logs when missing
    if (!text) return std::nullopt;
    ParticleConfigResult result = parseParticleConfig(*text);
    if (!result.config) logAssetProblem("broken particle file \"" + file + "\": " + result.error);
    for (const auto& warning : result.warnings) logAssetProblem("particle file \"" + file + "\": " + warning);
    return result.config;
}

}  // namespace engine

#include "engine/particles/ParticleConfig.h"

#include <cstdlib>
#include <map>
#include <stdexcept>

#include <pugixml.hpp>

#include "engine/core/Director.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

struct BrokenValue : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Dict {
public:
    explicit Dict(pugi::xml_node dict) {
        // <key>name</key> followed by its value element, in pairs.
        for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
            pugi::xml_node value = key.next_sibling();
            if (value && std::string(value.name()) != "key") values_[key.text().as_string()] = value;
        }
    }

    void number(const char* key, double& out) const {
        if (auto v = find(key)) out = parseNumber(v, key);
    }
    void integer(const char* key, int& out) const {
        if (auto v = find(key)) out = static_cast<int>(parseNumber(v, key));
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
            if (kind == "true") out = true;
            else if (kind == "false") out = false;
            else throw BrokenValue(wrongKind(key, "<true/> or <false/>"));
        }
    }
    void rgba(const char* key, ParticleConfig::Rgba& out) const {
        auto v = find(key);
        if (!v) return;
        if (std::string(v.name()) != "array") throw BrokenValue(wrongKind(key, "an <array> of 4 numbers"));
        ParticleConfig::Rgba read{};
        std::size_t count = 0;
        for (pugi::xml_node item : v.children()) {
            if (item.type() != pugi::node_element) continue;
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
        return it == values_.end() ? pugi::xml_node() : it->second;
    }

    static std::string wrongKind(const char* key, const char* expected) {
        return std::string("\"") + key + "\" must be " + expected;
    }

    static double parseNumber(pugi::xml_node v, const char* key) {
        const std::string kind = v.name();
        if (kind != "real" && kind != "integer") throw BrokenValue(wrongKind(key, "a <real> or <integer>"));
        std::string text = v.text().as_string();
        const auto first = text.find_first_not_of(" \t\r\n");
        const auto last = text.find_last_not_of(" \t\r\n");
        text = first == std::string::npos ? "" : text.substr(first, last - first + 1);
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        if (text.empty() || *end != '\0') throw BrokenValue(wrongKind(key, "a number"));
        return value;
    }
};

}  // namespace

ParticleConfigResult parseParticleConfig(const std::string& text) {
    ParticleConfigResult result;
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) {
        result.error = std::string("not well-formed XML: ") + parsed.description() + " at byte " +
                       std::to_string(parsed.offset);
        return result;
    }
    pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict) {
        result.error = "no <plist><dict> at the top";
        return result;
    }
    try {
        const Dict d(dict);
        ParticleConfig c;
        d.text("texture", c.texture);
        d.integer("maxParticles", c.maxParticles);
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
        std::string positionType = "free";
        d.text("positionType", positionType);
        if (positionType == "free") c.positionType = ParticleConfig::PositionType::Free;
        else if (positionType == "relative") c.positionType = ParticleConfig::PositionType::Relative;
        else throw BrokenValue("\"positionType\" must be \"free\" or \"relative\", not \"" + positionType + "\"");
        if (c.maxParticles < 0) throw BrokenValue("\"maxParticles\" must not be negative");
        result.config = c;
    } catch (const BrokenValue& e) {
        result.error = e.what();
    }
    return result;
}

std::optional<ParticleConfig> loadParticleConfig(const std::string& file) {
    auto text = Director::instance().files().readText(file);  // logs when missing
    if (!text) return std::nullopt;
    ParticleConfigResult result = parseParticleConfig(*text);
    if (!result.config) logAssetProblem("broken particle file \"" + file + "\": " + result.error);
    return result.config;
}

}  // namespace engine

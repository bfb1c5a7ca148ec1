/*
 * Turns the text a host supplies into typed settings and writes them to the store. parsePreset
 * splits off the key and leaves type and value to parseSettingValue; both answer an empty optional
 * and put the reason in why. writeHostSetting picks the store's setter by the type the value
 * holds.
 */
#include "desktop/harness/Options.h"

#include <charconv>
#include <cstdlib>

#include "engine/base/OutsideText.h"

#ifndef CRADLEKIN_BUILD_ASSETS
#define CRADLEKIN_BUILD_ASSETS "assets"
#endif

namespace harness {

std::string Options::defaultAssetFolder() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("CRADLEKIN_ASSETS"); env && *env) return env;
    return CRADLEKIN_BUILD_ASSETS;
}

std::optional<engine::SettingValue> parseSettingValue(const std::string& type, const std::string& value,
                                                      std::string& why) {
    if (type == "bool") {
        if (value == "true" || value == "1") return engine::SettingValue(true);
        if (value == "false" || value == "0") return engine::SettingValue(false);
        why = "a bool is true or false, not \"" + value + "\"";
        return std::nullopt;
    }
    if (type == "int") {
        int n = 0;
        const char* end = value.data() + value.size();
        // from_chars skips no blanks and takes no plus sign. It stops at the first character that
        // does not fit, so "12x" leaves ptr before end and is refused, as is an overflowing
        // number, through ec.
        auto [ptr, ec] = std::from_chars(value.data(), end, n);
        if (value.empty() || ec != std::errc() || ptr != end) {
            why = "an int is a whole number in range, not \"" + value + "\"";
            return std::nullopt;
        }
        return engine::SettingValue(n);
    }
    if (type == "string") return engine::SettingValue(value);
    why = "the type is bool, int or string, not \"" + type + "\"";
    return std::nullopt;
}

std::optional<Preset> parsePreset(const std::string& text, std::string& why) {
    const auto eq = text.find('=');
    // The colon is sought only after the first equals sign, so "a:b=string:c=d:e" gives key "a:b",
    // type "string" and value "c=d:e".
    const auto colon = eq == std::string::npos ? std::string::npos : text.find(':', eq + 1);
    // An equals sign at position 0 means an empty key, which is refused.
    if (eq == 0 || eq == std::string::npos || colon == std::string::npos) {
        why = "expected KEY=TYPE:VALUE, got \"" + text + "\"";
        return std::nullopt;
    }
    auto value = parseSettingValue(text.substr(eq + 1, colon - eq - 1), text.substr(colon + 1), why);
    if (!value) return std::nullopt;
    return Preset{text.substr(0, eq), *value};
}

void writeHostSetting(engine::SettingsStore& store, const std::string& rawKey, const engine::SettingValue& value) {
    const std::string key = engine::cleanOutsideText(rawKey, "settings", "the host's key name");
    if (auto* b = std::get_if<bool>(&value))
        store.setBool(key, *b);
    else if (auto* i = std::get_if<int>(&value))
        store.setInt(key, *i);
    else
        store.setString(
            key, engine::cleanOutsideText(std::get<std::string>(value), "settings", "the host's value for " + key));
}

}  // namespace harness

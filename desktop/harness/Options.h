#pragma once
// What a harness (and so the desktop host) starts the game with.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/GameConfig.h"
#include "engine/services/Settings.h"

namespace engine {
class AudioBackend;
class FontBackend;
class HttpBackend;
}  // namespace engine

namespace harness {

// A settings key the host writes before launch ("--set KEY=TYPE:VALUE").
struct Preset {
    std::string key;
    engine::SettingValue value;
};

// "KEY=TYPE:VALUE" with TYPE bool, int or string; nothing (and the reason in
// why) when the text has another shape.
std::optional<Preset> parsePreset(const std::string& text, std::string& why);
// TYPE and VALUE as two words, as the script's `set KEY TYPE VALUE` has them.
std::optional<engine::SettingValue> parseSettingValue(const std::string& type, const std::string& value,
                                                      std::string& why);
// Writes a key the host hands in (--set, the script's `set`). Its name and
// text come from outside, so they are cleaned first (one log line when that
// changed anything) and the settings file stays readable by every reader.
void writeHostSetting(engine::SettingsStore& store, const std::string& key, const engine::SettingValue& value);

struct Options {
    // Generated assets; the build tree's unless CRADLEKIN_ASSETS says otherwise.
    std::string assets = defaultAssetFolder();
    // Writable folder; empty: a fresh temporary folder, removed with the harness.
    std::string data;
    // Off: the store lives in memory. On: the XML file in the data folder.
    bool fileSettings = false;
    std::vector<Preset> presets;
    // Which host methods exist and what they answer; empty: a host with none.
    std::string hostConfig;
    // The addresses the game uses (`--promo-banner-url`, `--promo-moreapps-url`,
    // `--privacy-url`); the build's unless the host replaces them.
    GameConfig game = GameConfig::fromBuild();
    // Virtual seconds a headless run lasts; 0: the caller decides.
    double seconds = 0;
    // The headless rasterizer (screenshots, captures). Off for a host that
    // brings its own (a window's), or for update-only benchmarks.
    bool render = true;
    // The platform's sound device and network, made by the host that has
    // them (the harness sees no platform); empty: the silent and offline twins.
    std::function<std::unique_ptr<engine::AudioBackend>()> soundDevice;
    std::function<std::unique_ptr<engine::HttpBackend>()> network;
    // The platform's text renderer; empty: labels show no text.
    std::function<std::unique_ptr<engine::FontBackend>()> fonts;
    // Addresses opened with the desktop's opener (a real window); off: recorded only.
    bool openUrls = false;
    // JSON lines of every trace event; empty: none (events are kept in memory anyway).
    std::string traceFile;
    // Echo log lines to stderr (the host does; tests stay quiet).
    bool logToStderr = false;
    // Echo every level (debug markers included), not only warnings and errors.
    bool verbose = false;

    static std::string defaultAssetFolder();
};

}  // namespace harness

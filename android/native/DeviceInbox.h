#pragma once
// What a device host hands the game from any thread (the UI thread,
// typically) while the game thread steps: touches, keys, the trip to the
// background and back, and settings, kept in the order they came and taken
// by the game thread at the start of its next step. Nothing is lost and
// nothing is seen twice. It also holds the settings as the game thread last
// published them, so a host on another thread can read a live value.
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Director.h"
#include "engine/services/Settings.h"

struct HostTouch {
    engine::InputEvent::Kind kind;
    int id = 0;
    double x = 0, y = 0;  // surface pixels, origin top left
};
struct HostKey {
    int gameKey = 0;
};
enum class HostLifecycle { Background, Foreground };
struct HostSetting {
    std::string key;
    engine::SettingValue value;
};
using HostMessage = std::variant<HostTouch, HostKey, HostLifecycle, HostSetting>;

class DeviceInbox {
public:
    void post(HostMessage message);
    // Everything posted since the last take, oldest first.
    std::vector<HostMessage> takeAll();
    // The value of a key as a reader should see it now: the last one posted
    // and not yet taken, else the one published last.
    std::optional<engine::SettingValue> current(const std::string& key) const;
    void publish(const engine::SettingsMap& values);

private:
    mutable std::mutex mutex_;
    std::vector<HostMessage> pending_;
    engine::SettingsMap published_;
};

/*
 * Guards a message queue and a copy of the settings with one mutex: host threads add messages, the
 * game thread drains them and refreshes the copy.
 */
#include "android/native/DeviceInbox.h"

void DeviceInbox::post(HostMessage message) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(message));
}

std::vector<HostMessage> DeviceInbox::takeAll() {
    std::vector<HostMessage> taken;
    std::lock_guard lock(mutex_);
    taken.swap(pending_);
    return taken;
}

std::optional<engine::SettingValue> DeviceInbox::current(const std::string& key) const {
    std::lock_guard lock(mutex_);
    // Searched from the back, so after 1 and then 2 are posted for one key, the reader gets 2.
    for (auto it = pending_.rbegin(); it != pending_.rend(); ++it)
        if (auto* setting = std::get_if<HostSetting>(&*it); setting && setting->key == key) return setting->value;
    if (auto it = published_.find(key); it != published_.end()) return it->second;
    return std::nullopt;
}

void DeviceInbox::publish(const engine::SettingsMap& values) {
    std::lock_guard lock(mutex_);
    published_ = values;
}

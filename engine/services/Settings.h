#pragma once
// The settings store: typed bool/int/string keys with defaults on read.
// Reads see every write at once; the backend makes the values durable at the
// end of the step in which they changed (and before the process ends: the
// destructor flushes, and so does a process ended with std::exit, see
// flushAllSettingsAtExit).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace engine {

class Trace;

using SettingValue = std::variant<bool, int, std::string>;
using SettingsMap = std::map<std::string, SettingValue>;

class SettingsBackend {
public:
    virtual ~SettingsBackend() = default;
    // The stored values; a broken or foreign file is kept aside, logged, and
    // the store starts empty.
    virtual SettingsMap load() = 0;
    virtual void save(const SettingsMap& values) = 0;
};

// Keeps nothing beyond the process (tests, headless runs without --data).
class MemorySettingsBackend : public SettingsBackend {
public:
    explicit MemorySettingsBackend(SettingsMap initial = {}) : saved_(std::move(initial)) {}
    SettingsMap load() override { return saved_; }
    void save(const SettingsMap& values) override {
        saved_ = values;
        ++saves_;
    }
    const SettingsMap& saved() const { return saved_; }
    int saveCount() const { return saves_; }

private:
    SettingsMap saved_;
    int saves_ = 0;
};

class SettingsStore {
public:
    SettingsStore(std::unique_ptr<SettingsBackend> backend, Trace& trace);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    bool getBool(const std::string& key, bool fallback = false) const;
    int getInt(const std::string& key, int fallback = 0) const;
    std::string getString(const std::string& key, const std::string& fallback = "") const;
    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    void setString(const std::string& key, const std::string& value);
    bool has(const std::string& key) const { return values_.count(key) != 0; }
    std::optional<SettingValue> raw(const std::string& key) const;
    const SettingsMap& values() const { return values_; }

    // Writes pending changes to the backend; the director calls it after
    // every step and at shutdown.
    void flushIfChanged();
    bool hasUnsavedChanges() const { return dirty_; }
    SettingsBackend& backend() { return *backend_; }

private:
    friend void flushAllSettingsAtExit();
    void write(const std::string& key, SettingValue value);
    std::unique_ptr<SettingsBackend> backend_;
    Trace& trace_;
    SettingsMap values_;
    bool dirty_ = false;
    // Live stores form a list so the exit path can reach every one of them.
    SettingsStore* previousLive_ = nullptr;
    SettingsStore* nextLive_ = nullptr;
};

// Flushes every live store. The first store created registers it with
// std::atexit, so a process ended by std::exit (the exit button's path) still
// writes its last changes; call it directly before ending the process in a
// way that skips atexit handlers (_exit, quick_exit).
void flushAllSettingsAtExit();

}  // namespace engine

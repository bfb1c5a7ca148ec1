/*
 * Keeps typed settings in an in-memory map that a store fills from its backend when it is built.
 * Reads answer from the map; writes change it and set the dirty flag, and the backend hears
 * nothing until flushIfChanged. Every store also links itself into a process-wide list, which the
 * exit handler walks to flush stores whose destructors have not run. The mutex covers that list,
 * not the values, which getters and setters touch without locking.
 */
#include "engine/services/Settings.h"

#include <cstdlib>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/base/Trace.h"

namespace engine {
namespace {
const char* typeOf(const SettingValue& v) {
    // The cases follow the order of the alternatives in SettingValue, so reordering the variant
    // means changing this switch too.
    switch (v.index()) {
        case 0:
            return "bool";
        case 1:
            return "int";
        default:
            return "string";
    }
}

template <class T>
T readAs(const SettingsMap& values, const std::string& key, const T& fallback) {
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    // The stored type has to match exactly: an int 1 read with getBool gives the fallback, not
    // true.
    if (auto* v = std::get_if<T>(&it->second)) return *v;
    log(LogLevel::Warning, "settings",
        "key \"" + key + "\" holds a " + typeOf(it->second) + ", read with another type; using the default");
    return fallback;
}

// The list of live stores. Both objects are constant-initialized, so they
// outlive every store and every atexit handler.
constinit std::mutex liveMutex;
constinit SettingsStore* liveStores = nullptr;

void registerExitFlushOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Builds the log's function-local state now, before the handler is
        // registered, so it is still alive when the handler logs at exit.
        setLogSink(setLogSink({}));
        std::atexit(flushAllSettingsAtExit);
    });
}

nlohmann::json toJson(const SettingValue& v) {
    if (auto* b = std::get_if<bool>(&v)) return *b;
    if (auto* i = std::get_if<int>(&v)) return *i;
    return std::get<std::string>(v);
}
}  // namespace

SettingsStore::SettingsStore(std::unique_ptr<SettingsBackend> backend, Trace& trace)
    : backend_(backend ? std::move(backend) : std::make_unique<MemorySettingsBackend>()), trace_(trace) {
    values_ = backend_->load();
    registerExitFlushOnce();
    std::lock_guard lock(liveMutex);
    // New stores go in at the head: with A live, adding B gives B -> A, and A's previousLive_
    // points to B.
    nextLive_ = liveStores;
    if (liveStores) liveStores->previousLive_ = this;
    liveStores = this;
}

SettingsStore::~SettingsStore() {
    {
        // The scope releases the lock before the last flush, so saving does not hold up the list.
        std::lock_guard lock(liveMutex);
        if (previousLive_)
            previousLive_->nextLive_ = nextLive_;
        else
            liveStores = nextLive_;
        if (nextLive_) nextLive_->previousLive_ = previousLive_;
    }
    flushIfChanged();
}

void flushAllSettingsAtExit() {
    // Held through the saves, so a backend must not create or destroy a store inside save: this
    // mutex is not recursive.
    std::lock_guard lock(liveMutex);
    for (SettingsStore* store = liveStores; store; store = store->nextLive_) store->flushIfChanged();
}

bool SettingsStore::getBool(const std::string& key, bool fallback) const {
    return readAs(values_, key, fallback);
}
int SettingsStore::getInt(const std::string& key, int fallback) const {
    return readAs(values_, key, fallback);
}
std::string SettingsStore::getString(const std::string& key, const std::string& fallback) const {
    return readAs(values_, key, fallback);
}

void SettingsStore::setBool(const std::string& key, bool value) {
    write(key, value);
}
void SettingsStore::setInt(const std::string& key, int value) {
    write(key, value);
}
void SettingsStore::setString(const std::string& key, const std::string& value) {
    write(key, value);
}

std::optional<SettingValue> SettingsStore::raw(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void SettingsStore::write(const std::string& key, SettingValue value) {
    // Traced first, because the next statement moves the value away.
    trace_.emit("store", {{"key", key}, {"type", typeOf(value)}, {"value", toJson(value)}});
    values_[key] = std::move(value);
    dirty_ = true;
}

void SettingsStore::flushIfChanged() {
    if (!dirty_) return;
    backend_->save(values_);
    // Cleared only after save returns; if save throws, the changes stay pending for the next
    // flush.
    dirty_ = false;
}

}  // namespace engine

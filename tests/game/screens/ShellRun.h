#pragma once
// A game run as the tests see it: the harness with the game launched through
// its application object, and short ways to ask what the trace, the store
// and the node dump show. Every run fails its test on a broken-asset line.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "desktop/harness/Harness.h"
#include "engine/services/Settings.h"

namespace engine::test {
class ScratchFolder;
}

namespace shell_test {

// The time one step takes and the slack a timing check allows (one step).
constexpr double kStep = 1.0 / 30;

struct RunOptions {
    std::vector<harness::Preset> presets;
    nlohmann::json hostMethods;  // null: a host with no methods
    std::string data;            // empty: a fresh folder; else this folder, with the settings file
    GameConfig game = GameConfig::fromBuild();
    bool launch = true;
};

// Every method the game calls, answering as a host with an ad ready would.
nlohmann::json everyHostMethod(bool adReady = true);

class ShellRun {
public:
    explicit ShellRun(RunOptions options = {});
    ~ShellRun();

    harness::Harness& h() { return *harness_; }
    engine::SettingsStore& store() { return harness_->settings(); }

    // Until the main menu has finished its entering transition.
    void toMainMenu();
    // Time of the main menu's "ready" event.
    double menuReadyTime() const;

    // Trace events of a kind that match every field given.
    std::vector<nlohmann::json> events(const std::string& ev,
                                       const nlohmann::json& fields = nlohmann::json::object()) const;
    std::size_t count(const std::string& ev, const nlohmann::json& fields = nlohmann::json::object()) const {
        return events(ev, fields).size();
    }
    // Store writes of one key, in order.
    std::vector<nlohmann::json> writes(const std::string& key) const { return events("store", {{"key", key}}); }
    // Events from index `from` on (an index into h().trace()).
    std::size_t mark() const { return harness_->trace().size(); }
    std::vector<nlohmann::json> eventsSince(std::size_t mark, const std::string& ev,
                                            const nlohmann::json& fields = nlohmann::json::object()) const;

    // The dump entry of the first node with this name (depth first), or null.
    nlohmann::json node(const std::string& name) const;
    // Its timeline: {"anim", "frame", "playing", "loop"}, or null.
    nlohmann::json timeline(const std::string& name) const { return node(name).value("timeline", nlohmann::json()); }
    // Steps until the predicate holds or `seconds` pass; the time it held, or nothing.
    std::optional<double> waitFor(const std::function<bool()>& condition, double seconds);

private:
    std::unique_ptr<engine::test::ScratchFolder> hostFolder_;  // the host's config, for as long as the run
    std::unique_ptr<harness::Harness> harness_;
};

// The file the store keeps in a data folder, as key -> value text.
std::vector<std::pair<std::string, std::string>> settingsFile(const std::string& folder);

}  // namespace shell_test

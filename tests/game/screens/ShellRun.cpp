#include "game/screens/ShellRun.h"

#include <filesystem>
#include <pugixml.hpp>

#include "app/AssetPaths.h"
#include "desktop/harness/Launch.h"
#include "engine/core/Director.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace shell_test {
namespace {

nlohmann::ordered_json findByName(const nlohmann::ordered_json& n, const std::string& name) {
    if (n.value("name", "") == name) return n;
    if (n.contains("children"))
        for (const auto& c : n["children"])
            if (auto found = findByName(c, name); !found.is_null()) return found;
    return nullptr;
}

bool matches(const nlohmann::json& e, const nlohmann::json& fields) {
    for (const auto& [k, v] : fields.items())
        if (!e.contains(k) || e[k] != v) return false;
    return true;
}

}  // namespace

nlohmann::json everyHostMethod(bool adReady) {
    return {{"getUniqueID", "desk-42"}, {"loadAd", nullptr}, {"showAd", nullptr}, {"isChartboostAdsReady", adReady}};
}

ShellRun::ShellRun(RunOptions options) {
    harness::Options o;
    o.presets = options.presets;
    o.game = options.game;
    if (!options.data.empty()) {
        o.data = options.data;
        o.fileSettings = true;
    }
    if (!options.hostMethods.is_null()) {
        hostFolder_ = std::make_unique<engine::test::ScratchFolder>("host");
        o.hostConfig = hostFolder_->file("host.json");
        engine::test::writeFile(o.hostConfig, options.hostMethods.dump());
    }
    harness_ = std::make_unique<harness::Harness>(o);
    harness::connectLifecycle(*harness_);
    if (options.launch) {
        harness_->launch(harness::launchGame);
    } else {
        // A screen built on its own still finds its files where the game would.
        addGameSearchPaths(engine::Director::instance().files());
    }
}

ShellRun::~ShellRun() {
    EXPECT_TRUE(harness_->assetProblems().empty()) << "first broken asset: " << harness_->assetProblems().front();
    harness_.reset();
}

void ShellRun::toMainMenu() {
    ASSERT_TRUE(harness_->expectScene("MainMenu", 5));
}

double ShellRun::menuReadyTime() const {
    auto ready = events("ready", {{"name", "MainMenu"}});
    return ready.empty() ? -1 : ready.front()["t"].get<double>();
}

std::vector<nlohmann::json> ShellRun::events(const std::string& ev, const nlohmann::json& fields) const {
    std::vector<nlohmann::json> out;
    for (auto& e : harness_->trace(ev))
        if (matches(e, fields)) out.push_back(e);
    return out;
}

std::vector<nlohmann::json> ShellRun::eventsSince(std::size_t from, const std::string& ev,
                                                  const nlohmann::json& fields) const {
    auto all = harness_->trace();
    std::vector<nlohmann::json> out;
    for (std::size_t i = from; i < all.size(); ++i)
        if (all[i].value("ev", "") == ev && matches(all[i], fields)) out.push_back(all[i]);
    return out;
}

nlohmann::json ShellRun::node(const std::string& name) const {
    return nlohmann::json::parse(findByName(harness_->dump(), name).dump());
}

std::optional<double> ShellRun::waitFor(const std::function<bool()>& condition, double seconds) {
    const long steps = std::lround(seconds / kStep);
    for (long i = 0; i <= steps; ++i) {
        if (condition()) return harness_->time();
        harness_->step();
    }
    return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> settingsFile(const std::string& folder) {
    std::vector<std::pair<std::string, std::string>> out;
    pugi::xml_document doc;
    const fs::path file = fs::path(folder) / "cradlekin-settings.xml";
    if (!doc.load_file(file.c_str())) {
        ADD_FAILURE() << "no readable settings file " << file;
        return out;
    }
    for (auto e : doc.child("map").children()) {
        std::string value = e.attribute("value") ? e.attribute("value").value() : e.text().get();
        out.emplace_back(e.attribute("name").value(), value);
    }
    return out;
}

}  // namespace shell_test

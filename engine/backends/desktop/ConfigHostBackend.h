#pragma once
// The desktop host's stand-in for the host activity, driven by the
// `--host-config FILE` JSON object: a key names a method that exists, its
// value is the answer to a query ({"getUniqueID": "desk-42", "loadAd": null,
// "isChartboostAdsReady": true}). Methods not named are missing.
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/services/Host.h"

namespace engine {

class ConfigHostBackend : public HostBackend {
public:
    // A missing or malformed file logs one line and gives a host with no methods.
    static std::unique_ptr<ConfigHostBackend> fromFile(const std::string& path);
    // A JSON object as above; anything else is a host with no methods.
    explicit ConfigHostBackend(const nlohmann::json& methods);

    HostAnswer call(const std::string& method, const std::string& signature, std::optional<int> arg) override;
    // How often each method was called (existing ones only).
    int callCount(const std::string& method) const;

private:
    nlohmann::json methods_ = nlohmann::json::object();
    std::map<std::string, int> calls_;
};

}  // namespace engine

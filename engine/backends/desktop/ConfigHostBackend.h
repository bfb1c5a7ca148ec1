#pragma once
// The desktop host's stand-in for the host activity, driven by the
// `--host-config FILE` JSON object: a key names a method that exists, its
// value is the answer to a query ({"getUniqueID": "desk-42", "loadAd": null,
// "isChartboostAdsReady": true}). Methods not named are missing.
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/services/Host.h"

namespace engine {

class ConfigHostBackend : public HostBackend {
public:
    // A config names methods and their answers: nothing nests in it deeper
    // than this, and a file that does is refused as it is read, before
    // anything copies (or recursively destroys) what it holds.
    static constexpr int kDeepestNesting = 32;

    struct ConfigFile {
        std::optional<nlohmann::json> methods;  // a JSON object, or nothing
        std::string problem;                    // why there is none, naming the file
        bool tooDeep = false;                   // nested deeper than kDeepestNesting
    };
    static ConfigFile read(const std::string& path);
    // A missing, malformed or too deep file logs one line and gives a host
    // with no methods.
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

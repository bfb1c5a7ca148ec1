/*
 * Turns asset names into paths and file contents. readText() goes through require(), which adds
 * the log line for a missing file to the silent lookup in resolve().
 */
#include "engine/core/Files.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

std::optional<std::string> Files::resolve(const std::string& name) const {
    if (name.empty()) return std::nullopt;
    std::error_code ec;
    // Absolute names bypass the root and the search paths. The error_code overloads report a
    // failed check as false instead of throwing.
    if (fs::path(name).is_absolute()) {
        if (fs::is_regular_file(name, ec)) return name;
        return std::nullopt;
    }
    fs::path direct = fs::path(root_) / name;
    if (fs::is_regular_file(direct, ec)) return direct.string();
    for (const auto& folder : searchPaths_) {
        fs::path candidate = fs::path(root_) / folder / name;
        if (fs::is_regular_file(candidate, ec)) return candidate.string();
    }
    return std::nullopt;
}

std::optional<std::string> Files::require(const std::string& name) const {
    auto path = resolve(name);
    if (!path) logAssetProblem("missing asset file \"" + name + "\"");
    return path;
}

std::optional<std::string> Files::readText(const std::string& name) const {
    auto path = require(name);
    if (!path) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in) {
        logAssetProblem("cannot read asset file \"" + name + "\"");
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file inserts nothing and sets failbit on text, but the answer is still an empty
    // string, distinct from nullopt for failure.
    text << in.rdbuf();
    return text.str();
}

}  // namespace engine

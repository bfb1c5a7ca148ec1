#pragma once
// Asset lookup through the search paths, and the writable folder.
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Files {
public:
    // The folder that holds the packaged assets; search paths are below it.
    void setAssetRoot(std::string root) { root_ = std::move(root); }
    const std::string& assetRoot() const { return root_; }
    void addSearchPath(const std::string& folder) { searchPaths_.push_back(folder); }
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }
    void clearSearchPaths() { searchPaths_.clear(); }
    // Full path of an asset: the name itself below the root, then below each
    // search path in order. Nothing when it exists nowhere.
    std::optional<std::string> resolve(const std::string& name) const;
    // Full path or, when missing, one asset log line and nothing.
    std::optional<std::string> require(const std::string& name) const;
    std::optional<std::string> readText(const std::string& name) const;

    void setWritablePath(std::string path) { writable_ = std::move(path); }
    // Ends with '/'.
    const std::string& writablePath() const { return writable_; }

private:
    std::string root_ = ".";
    std::vector<std::string> searchPaths_;
    std::string writable_ = "./";
};

}  // namespace engine

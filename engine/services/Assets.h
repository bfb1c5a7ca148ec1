#pragma once
// Reading the packaged assets: where a name is found through the search
// paths, and its bytes. The source of the bytes is a backend (files below a
// folder, or what a device host reads out of its package), so every file kind
// the engine opens — pictures, layouts, particle files, fonts — comes through
// one reader. Sounds come through it too on the desktop (the SDL player reads
// their bytes); a device host that plays them itself is handed the path
// found here.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

using AssetBytes = std::vector<unsigned char>;

// What tells a changed file from the one read before: its time and size.
struct AssetStamp {
    std::int64_t time = 0;
    std::uintmax_t size = 0;
    bool operator==(const AssetStamp&) const = default;
};

class AssetSource {
public:
    virtual ~AssetSource() = default;
    // The path this source knows the asset by (a file path, or the packaged
    // path itself), or nothing when there is no such asset. `relative` has
    // no leading slash; an absolute path names a file outside the package.
    virtual std::optional<std::string> locate(const std::string& relative) = 0;
    // The bytes at a path locate answered; nothing when they cannot be read.
    virtual std::optional<AssetBytes> read(const std::string& located) = 0;
    // The stamp of a located asset; nothing when the source cannot tell, and
    // a packaged asset that never changes may answer the same one always.
    virtual std::optional<AssetStamp> stamp(const std::string& located) = 0;
    // The folder below which the assets lie as files, or "" for a source
    // that has none.
    virtual std::string folder() const { return ""; }
};

// No assets at all: every name is missing.
class NoAssetSource : public AssetSource {
public:
    std::optional<std::string> locate(const std::string&) override { return std::nullopt; }
    std::optional<AssetBytes> read(const std::string&) override { return std::nullopt; }
    std::optional<AssetStamp> stamp(const std::string&) override { return std::nullopt; }
};

// Assets held in memory by path (tests), counting how often each is read.
class MemoryAssetSource : public AssetSource {
public:
    explicit MemoryAssetSource(std::map<std::string, std::string> files = {}) : files_(std::move(files)) {}
    void put(const std::string& path, std::string bytes) { files_[path] = std::move(bytes); }
    std::optional<std::string> locate(const std::string& relative) override;
    std::optional<AssetBytes> read(const std::string& located) override;
    std::optional<AssetStamp> stamp(const std::string& located) override;
    int reads(const std::string& path) const;

private:
    std::map<std::string, std::string> files_;
    std::map<std::string, int> reads_;
};

// The assets as files below a folder; absolute paths are files as they are.
class FolderAssetSource : public AssetSource {
public:
    explicit FolderAssetSource(std::string root) : root_(std::move(root)) {}
    std::optional<std::string> locate(const std::string& relative) override;
    std::optional<AssetBytes> read(const std::string& located) override;
    std::optional<AssetStamp> stamp(const std::string& located) override;
    std::string folder() const override { return root_; }

private:
    std::string root_;
};

// The engine's one asset reader: a name is looked up as it is, then below
// each search path in order. A missing or unreadable asset asked for with
// the logging forms writes one "asset" line.
class AssetReader {
public:
    AssetReader();
    explicit AssetReader(std::unique_ptr<AssetSource> source);
    virtual ~AssetReader();

    void setSource(std::unique_ptr<AssetSource> source);
    AssetSource& source() { return *source_; }
    // Files below a folder (the desktop's generated asset tree).
    void setAssetRoot(std::string root);
    // The folder of a file source, "" when the assets are not files.
    std::string assetRoot() const { return source_->folder(); }

    void addSearchPath(const std::string& folder) { searchPaths_.push_back(folder); }
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }
    void clearSearchPaths() { searchPaths_.clear(); }

    // The path the source knows an asset by, or nothing when it exists
    // nowhere (quietly: a caller with a fallback asks this).
    std::optional<std::string> resolve(const std::string& name) const;
    // The same, or one asset log line and nothing.
    std::optional<std::string> require(const std::string& name) const;
    // The bytes of a named asset, or one asset log line and nothing.
    std::optional<AssetBytes> readBytes(const std::string& name) const;
    std::optional<std::string> readText(const std::string& name) const;
    // The bytes and stamp at a path resolve answered, quietly.
    std::optional<AssetBytes> readResolved(const std::string& path) const;
    std::optional<AssetStamp> stamp(const std::string& path) const;

private:
    std::unique_ptr<AssetSource> source_;
    std::vector<std::string> searchPaths_;
};

}  // namespace engine

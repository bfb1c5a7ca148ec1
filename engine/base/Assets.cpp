/*
 * Finds assets by name and reads their bytes from an exchangeable source, such as a map in memory
 * or a folder on disk. The reader asks its source to locate a name, directly and then below each
 * search path, and hands the located string back to that source for reading or stamping. Such a
 * string belongs to the source that produced it, so resolve again after changing the source.
 * Failures come back as nothing; require and the reads by name also report them.
 */
#include "engine/base/Assets.h"

#include <cstdio>
#include <filesystem>

#include "engine/base/Log.h"

namespace engine {
namespace fs = std::filesystem;

// --- in memory ------------------------------------------------------------------------------
std::optional<std::string> MemoryAssetSource::locate(const std::string& relative) {
    if (!files_.count(relative)) return std::nullopt;
    return relative;
}

std::optional<AssetBytes> MemoryAssetSource::read(const std::string& located) {
    auto it = files_.find(located);
    if (it == files_.end()) return std::nullopt;
    // Counted only once the file is found, so failed reads leave the count alone.
    ++reads_[located];
    return AssetBytes(it->second.begin(), it->second.end());
}

std::optional<AssetStamp> MemoryAssetSource::stamp(const std::string& located) {
    auto it = files_.find(located);
    if (it == files_.end()) return std::nullopt;
    // There is no modification time here, so the stamp varies with the size alone.
    return AssetStamp{0, it->second.size()};
}

int MemoryAssetSource::reads(const std::string& path) const {
    auto it = reads_.find(path);
    return it == reads_.end() ? 0 : it->second;
}

// --- files below a folder -------------------------------------------------------------------
std::optional<std::string> FolderAssetSource::locate(const std::string& relative) {
    std::error_code ec;
    // An absolute path bypasses the root; a relative one is joined to it, so "a.png" below "data"
    // becomes "data/a.png".
    fs::path path = fs::path(relative).is_absolute() ? fs::path(relative) : fs::path(root_) / relative;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    return path.string();
}

std::optional<AssetBytes> FolderAssetSource::read(const std::string& located) {
    // One read of the whole file: a baked picture decompresses at memory
    // speed, so reading it byte by byte would cost more than its pixels.
    std::FILE* file = std::fopen(located.c_str(), "rb");
    if (!file) return std::nullopt;
    AssetBytes bytes;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(file) : -1;
    // A failed seek or ftell leaves size at -1 and ends here, before it could be cast to a huge
    // unsigned length.
    ok = size >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(std::size_t(size));
        // A short read fails as a whole, so no truncated asset is returned; an empty file passes,
        // as 0 equals 0.
        ok = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    std::fclose(file);
    if (!ok) return std::nullopt;
    return bytes;
}

std::optional<AssetStamp> FolderAssetSource::stamp(const std::string& located) {
    // Two codes, because a successful second call would clear the first one's error.
    std::error_code timeError, sizeError;
    const auto time = fs::last_write_time(located, timeError);
    const auto size = fs::file_size(located, sizeError);
    if (timeError || sizeError) return std::nullopt;
    // The tick count's epoch and unit depend on the platform, so it serves for comparing stamps,
    // not as a date.
    return AssetStamp{static_cast<std::int64_t>(time.time_since_epoch().count()), size};
}

// --- the reader ------------------------------------------------------------------------------
AssetReader::AssetReader() : source_(std::make_unique<FolderAssetSource>(".")) {}

AssetReader::AssetReader(std::unique_ptr<AssetSource> source)
    : source_(source ? std::move(source) : std::make_unique<NoAssetSource>()) {}

AssetReader::~AssetReader() = default;

void AssetReader::setSource(std::unique_ptr<AssetSource> source) {
    // Null becomes a NoAssetSource because the methods below use source_ without checking it.
    source_ = source ? std::move(source) : std::make_unique<NoAssetSource>();
}

void AssetReader::setAssetRoot(std::string root) {
    source_ = std::make_unique<FolderAssetSource>(std::move(root));
}

// The first match wins: with search paths "hd" and "sd", "a.png" is tried as "a.png", "hd/a.png",
// then "sd/a.png".
std::optional<std::string> AssetReader::resolve(const std::string& name) const {
    if (name.empty()) return std::nullopt;
    if (auto direct = source_->locate(name)) return direct;
    // Joining a folder with an absolute path gives that path again, so searching would only repeat
    // the failed lookup.
    if (fs::path(name).is_absolute()) return std::nullopt;
    // generic_string joins with '/' on every platform, so the result can match the keys of an
    // in-memory source.
    for (const auto& folder : searchPaths_)
        if (auto found = source_->locate((fs::path(folder) / name).generic_string())) return found;
    return std::nullopt;
}

std::optional<std::string> AssetReader::require(const std::string& name) const {
    auto path = resolve(name);
    if (!path) logAssetProblem("missing asset file \"" + name + "\"");
    return path;
}

std::optional<AssetBytes> AssetReader::readBytes(const std::string& name) const {
    auto path = require(name);
    if (!path) return std::nullopt;
    auto bytes = source_->read(*path);
    if (!bytes) logAssetProblem("cannot read asset file \"" + name + "\"");
    return bytes;
}

std::optional<std::string> AssetReader::readText(const std::string& name) const {
    auto bytes = readBytes(name);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

// Expects a string from resolve or require; search paths are not applied and a failure is not
// reported here.
std::optional<AssetBytes> AssetReader::readResolved(const std::string& path) const {
    return source_->read(path);
}

std::optional<AssetStamp> AssetReader::stamp(const std::string& path) const {
    return source_->stamp(path);
}

}  // namespace engine

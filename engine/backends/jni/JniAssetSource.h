#pragma once
// The packaged assets on a device, read through the host activity's
// "readAsset" (the package's asset path in, its bytes or null out), so
// nothing needs unpacking. Packaged assets do not change while the process
// runs: whether a path exists is asked once, and the bytes read to find out
// serve the read that follows. Absolute paths are files (downloads, the
// photo). Called on the game thread.
#include <map>
#include <memory>

#include "engine/backends/jni/JniHostClass.h"
#include "engine/base/Assets.h"

namespace engine {

class JniAssetSource : public AssetSource {
public:
    explicit JniAssetSource(std::shared_ptr<JniHostClass> host);
    // False when the host has no "readAsset" (the one log line is written).
    bool available();

    std::optional<std::string> locate(const std::string& relative) override;
    std::optional<AssetBytes> read(const std::string& located) override;
    std::optional<AssetStamp> stamp(const std::string& located) override;

private:
    std::optional<AssetBytes> readFromHost(const std::string& path);
    std::shared_ptr<JniHostClass> host_;
    FolderAssetSource files_{"/"};
    std::map<std::string, bool> known_;  // path -> exists in the package
    std::string lastPath_;               // the bytes read last, for the read after a locate
    std::optional<AssetBytes> lastBytes_;
};

}  // namespace engine

#pragma once
// The game's folders: the packaged assets, read through the asset reader
// (search paths and a source of bytes), and the writable folder.
#include <string>

#include "engine/base/Assets.h"

namespace engine {

class Files : public AssetReader {
public:
    void setWritablePath(std::string path) { writable_ = std::move(path); }
    // Ends with '/'.
    const std::string& writablePath() const { return writable_; }

private:
    std::string writable_ = "./";
};

}  // namespace engine

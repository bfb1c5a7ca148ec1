#pragma once
// A picture loaded once and shared by every sprite that shows it. Purging the
// cache only drops the cache's reference: a sprite still holding it keeps it.
#include <functional>
#include <map>
#include <string>

#include "engine/core/Ref.h"
#include "engine/render/Image.h"

namespace engine {

class Texture : public Ref {
public:
    static Texture* createFromImage(Image image, std::string key);
    // A visible magenta-and-grey checker that marks a missing picture.
    static Texture* createPlaceholder(const std::string& key);
    ~Texture() override;
    int width() const { return image_.width; }
    int height() const { return image_.height; }
    const Image& image() const { return image_; }
    const std::string& key() const { return key_; }
    bool isPlaceholder() const { return placeholder_; }

    // The renderer keeps its own copy (a GPU texture) here.
    void* rendererHandle = nullptr;
    std::function<void(void*)> releaseHandle;

private:
    Image image_;
    std::string key_;
    bool placeholder_ = false;
};

class Files;

class TextureCache {
public:
    explicit TextureCache(Files& files) : files_(files) {}
    // The texture for an asset name; a missing or broken file logs one line
    // and yields the placeholder, never nullptr.
    Texture* get(const std::string& name);
    void purge() { textures_.clear(); }
    std::size_t size() const { return textures_.size(); }
    bool contains(const std::string& name) const { return textures_.count(name) != 0; }

private:
    Files& files_;
    std::map<std::string, RefPtr<Texture>> textures_;
};

}  // namespace engine

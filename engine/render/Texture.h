#pragma once
// A picture loaded once and shared by every sprite that shows it. Purging the
// cache only drops the cache's reference: a sprite still holding it keeps it.
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Image.h"
#include "engine/services/Assets.h"

namespace engine {

// A picture as the rasterizer reads it: alpha premultiplied into the colour,
// converted once when the picture enters the engine. Shared between the
// textures made from one decoded file.
struct TexturePixels {
    Image image;
    bool opaque = true;  // every alpha is 255: drawn fully opaque it is a plain copy
    std::size_t bytes() const { return image.rgba.size(); }
    const std::uint32_t* texels() const { return reinterpret_cast<const std::uint32_t*>(image.rgba.data()); }
};

// Straight-alpha RGBA in, premultiplied pixels out.
std::shared_ptr<const TexturePixels> premultiplied(Image straight);

class Texture : public Ref {
public:
    // The image has straight (not premultiplied) alpha, as decoders give it.
    static Texture* createFromImage(Image image, std::string key);
    static Texture* createWithPixels(std::shared_ptr<const TexturePixels> pixels, std::string key);
    // A visible magenta-and-grey checker that marks a missing picture.
    static Texture* createPlaceholder(const std::string& key);
    int width() const { return pixels_->image.width; }
    int height() const { return pixels_->image.height; }
    // The pixels with premultiplied alpha.
    const Image& image() const { return pixels_->image; }
    const TexturePixels& pixels() const { return *pixels_; }
    bool isOpaque() const { return pixels_->opaque; }
    const std::string& key() const { return key_; }
    bool isPlaceholder() const { return placeholder_; }

private:
    std::shared_ptr<const TexturePixels> pixels_;
    std::string key_;
    bool placeholder_ = false;
};

class Files;

class TextureCache {
public:
    // Decoded pictures kept across purges, in bytes.
    static constexpr std::size_t kDefaultKeptBytes = std::size_t(64) << 20;

    explicit TextureCache(Files& files) : files_(files) {}
    // The texture for an asset name; a missing or broken file logs one line
    // and yields the placeholder, never nullptr.
    Texture* get(const std::string& name);
    // Drops the cache's textures (a live sprite keeps its own). The decoded
    // pixels of the most recently used files stay, up to the budget, so a
    // screen shown again gets new textures without decoding its files again.
    void purge() { textures_.clear(); }
    // Decodes those of the named pictures not yet at hand, several files at
    // once, so a screen's first appearance waits for its slowest file rather
    // than for all of them in turn. Names that do not resolve or decode are
    // left for get() to report.
    void prefetch(const std::vector<std::string>& names);
    std::size_t size() const { return textures_.size(); }
    bool contains(const std::string& name) const { return textures_.count(name) != 0; }

    void setKeptBytesBudget(std::size_t bytes);
    std::size_t keptBytes() const { return keptBytes_; }
    // Files decoded so far (a kept picture asked for again is not decoded).
    std::size_t decodeCount() const { return decodes_; }

private:
    std::shared_ptr<const TexturePixels> decodedPixels(const std::string& path, std::string& why);
    // The baked file beside a PNG when it is there and not older than the PNG
    // (BakedPicture.h: loading it is one decompression), else "".
    std::string freshBaked(const std::string& path) const;
    // The pixels of the file at path, from its fresh baked file when there is
    // one; a broken baked file logs one line and the PNG is read instead.
    // Nothing, with the reason in `why`, when neither gives a picture.
    std::shared_ptr<const TexturePixels> load(const std::string& path, std::string& why);
    bool keptAndFresh(const std::string& path, const AssetStamp& stamp) const;
    void keep(const std::string& path, std::shared_ptr<const TexturePixels> pixels, const AssetStamp& stamp);
    void trimToBudget();

    Files& files_;
    std::map<std::string, RefPtr<Texture>> textures_;
    // Decoded files by path, most recently used first; a file changed on
    // disk since (its time or size) is decoded afresh.
    struct Kept {
        std::shared_ptr<const TexturePixels> pixels;
        AssetStamp stamp;
        std::list<std::string>::iterator recent;
    };
    // Lets one kept picture go: its bytes, its place in the recency list.
    void forget(std::unordered_map<std::string, Kept>::iterator it);
    std::unordered_map<std::string, Kept> kept_;
    std::list<std::string> recent_;
    std::size_t keptBytes_ = 0;
    std::size_t budget_ = kDefaultKeptBytes;
    std::size_t decodes_ = 0;
};

}  // namespace engine

#include "engine/render/Texture.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
constexpr int kPlaceholderSide = 64;
constexpr int kPlaceholderSquare = 8;
}  // namespace

Texture* Texture::createFromImage(Image image, std::string key) {
    auto* texture = new Texture();
    texture->image_ = std::move(image);
    texture->key_ = std::move(key);
    texture->autorelease();
    return texture;
}

Texture* Texture::createPlaceholder(const std::string& key) {
    Image checker;
    checker.width = checker.height = kPlaceholderSide;
    checker.rgba.resize(kPlaceholderSide * kPlaceholderSide * 4);
    for (int y = 0; y < kPlaceholderSide; ++y) {
        for (int x = 0; x < kPlaceholderSide; ++x) {
            bool magenta = ((x / kPlaceholderSquare) + (y / kPlaceholderSquare)) % 2 == 0;
            std::uint8_t* px = &checker.rgba[(y * kPlaceholderSide + x) * 4];
            px[0] = magenta ? 255 : 128;
            px[1] = magenta ? 0 : 128;
            px[2] = magenta ? 255 : 128;
            px[3] = 255;
        }
    }
    Texture* texture = createFromImage(std::move(checker), key);
    texture->placeholder_ = true;
    return texture;
}

Texture::~Texture() {
    if (rendererHandle && releaseHandle) releaseHandle(rendererHandle);
}

Texture* TextureCache::get(const std::string& name) {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second.get();

    Texture* texture = nullptr;
    if (auto path = files_.resolve(name); !path) {
        logAssetProblem("missing picture \"" + name + "\"; showing a placeholder");
    } else if (auto image = loadImage(*path); !image || image->empty()) {
        logAssetProblem("cannot decode picture \"" + name + "\" (" + *path + "); showing a placeholder");
    } else {
        texture = Texture::createFromImage(std::move(*image), name);
    }
    // The placeholder is cached under the name too, so the line shows once.
    if (!texture) texture = Texture::createPlaceholder(name);
    textures_.emplace(name, texture);
    return texture;
}

}  // namespace engine

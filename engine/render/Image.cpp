#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/backends/sdl/SurfaceImage.h"

namespace engine {

std::optional<Image> loadImage(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return std::nullopt;
    auto image = imageFromSurface(loaded);
    SDL_FreeSurface(loaded);
    if (!image || image->empty()) return std::nullopt;
    return image;
}

bool savePng(const Image& image, const std::string& path) {
    if (image.empty() || image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) return false;
    // The surface only borrows the pixels; IMG_SavePNG does not write to them.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width, image.height, 32,
                                           image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace engine

/*
 * Converts a surface into a temporary RGBA32 copy and packs its rows into an Image; the caller's
 * surface stays the caller's to free.
 */
#include "engine/backends/sdl/SurfaceImage.h"

#include <SDL.h>

#include <cstring>

namespace engine {

std::optional<Image> imageFromSurface(SDL_Surface* surface) {
    if (!surface) return std::nullopt;
    // Whatever the source holds (palette, RGB, 16-bit), the engine sees RGBA bytes.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return std::nullopt;
    Image image;
    // A surface without pixels yields an empty Image, not nothing.
    if (rgba->w > 0 && rgba->h > 0) {
        image.width = rgba->w;
        image.height = rgba->h;
        const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
        image.rgba.resize(rowBytes * image.height);
        SDL_LockSurface(rgba);
        const auto* source = static_cast<const std::uint8_t*>(rgba->pixels);
        // Copied row by row because pitch may include padding: 3 pixels fill 12 bytes here even if
        // source rows start 16 apart.
        for (int row = 0; row < image.height; ++row)
            std::memcpy(image.rgba.data() + row * rowBytes, source + row * rgba->pitch, rowBytes);
        SDL_UnlockSurface(rgba);
    }
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace engine

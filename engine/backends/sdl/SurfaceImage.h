#pragma once
// Copies an SDL surface of any pixel format into the engine's RGBA image.
#include <optional>

#include "engine/render/Image.h"

struct SDL_Surface;

namespace engine {

std::optional<Image> imageFromSurface(SDL_Surface* surface);

}  // namespace engine

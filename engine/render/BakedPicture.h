#pragma once
// A picture as the asset pipeline bakes it beside its PNG: the pixels the
// texture cache would make of the PNG (alpha premultiplied, opaque or not),
// compressed with LZ4, so loading is one decompression at memory speed with
// no inflate, unfiltering or premultiplying. Everything past the file's
// magic is covered by one checksum, over the compressed bytes (the frame's
// block checksum: a picture is one block of at most 4 MiB, and a larger
// one has one per block), and the frame's header byte checks its sizes:
//
//   "CKPX" u32 version (1, little endian), then one LZ4 frame whose content
//   is the premultiplied RGBA bytes, rows top to bottom, followed by the
//   picture's width, height and flags (bit 0: every alpha is 255), each a
//   little-endian u32.
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

// The baked file that belongs to a PNG ("misc/ball.png" -> "misc/ball.baked");
// empty for a name that is not a PNG.
std::string bakedPathFor(const std::string& picturePath);

std::vector<unsigned char> encodeBakedPicture(const TexturePixels& pixels);

// The pixels of a baked file, or nothing with what is wrong in `problem`.
std::optional<TexturePixels> decodeBakedPicture(const std::vector<unsigned char>& bytes, std::string& problem);

}  // namespace engine

#pragma once
// PNG files written byte by byte, for pictures no encoder would make: a
// header that declares any size over a few bytes of pixel data.
#include <cstdint>
#include <string>
#include <vector>

namespace engine::test {

inline std::uint32_t pngCrc(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

inline void appendBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

inline void appendChunk(std::string& out, const std::string& type, const std::string& data) {
    appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::string typed = type + data;
    out += typed;
    appendBigEndian(out, pngCrc(typed));
}

// The empty stream in zlib's wrapping: eight bytes.
inline const std::string kEmptyZlibStream("\x78\x9c\x03\x00\x00\x00\x00\x01", 8);

// Signature, IHDR declaring width x height (8-bit RGBA unless told), one IDAT
// holding `pixels` as it is, IEND: 65 bytes with the default pixel data.
inline std::vector<unsigned char> pngDeclaring(std::uint32_t width, std::uint32_t height,
                                               const std::string& pixels = kEmptyZlibStream, std::uint8_t bitDepth = 8,
                                               std::uint8_t colourType = 6) {
    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    appendBigEndian(header, width);
    appendBigEndian(header, height);
    header += static_cast<char>(bitDepth);
    header += static_cast<char>(colourType);
    header += std::string(3, '\0');  // deflate, adaptive filters, no interlace
    appendChunk(out, "IHDR", header);
    appendChunk(out, "IDAT", pixels);
    appendChunk(out, "IEND", "");
    return {out.begin(), out.end()};
}

}  // namespace engine::test

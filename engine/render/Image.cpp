/*
 * Pictures go from disk to RGBA pixels and back to PNG through one process-wide codec. loadImage
 * reads a size-checked file and passes its bytes to decodeImage, which turns a codec refusal, an
 * empty result or exhausted memory into an empty optional with a reason. savePng encodes the whole
 * picture before it touches the disk.
 */
#include "engine/render/Image.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <new>

#include "engine/core/Log.h"
#include "engine/render/ImageCodec.h"

namespace engine {
namespace {

// A function-local static is built on first use, so a codec can be installed even during static
// initialisation.
std::unique_ptr<ImageCodec>& installed() {
    static std::unique_ptr<ImageCodec> codec;
    return codec;
}

// The whole file, unless it is larger than any picture the game reads.
std::optional<std::vector<unsigned char>> readFile(const std::string& path, std::string& why) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        why = "it cannot be read (" + ec.message() + ")";
        return std::nullopt;
    }
    // Checked before the buffer is allocated, since its size comes straight from the file's.
    if (size > kLargestPicture.fileBytes) {
        why = "the file has " + std::to_string(size) + " bytes, more than any picture the game reads";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "it cannot be opened";
        return std::nullopt;
    }
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Trims the buffer to what was really read, in case the file shrank after it was measured or
    // the read failed part way.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (bytes.empty()) {
        why = "the file is empty";
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

// The previous codec is destroyed here and no lock is taken, so no thread may still be using a
// reference from imageCodec().
void setImageCodec(std::unique_ptr<ImageCodec> codec) {
    installed() = std::move(codec);
}

ImageCodec& imageCodec() {
    if (installed()) return *installed();
    static NullImageCodec none;
    static std::once_flag told;
    std::call_once(told, [] { log(LogLevel::Error, "image", "no image codec is installed: pictures cannot be read"); });
    return none;
}

std::optional<Image> decodeImage(const std::vector<unsigned char>& bytes, std::string* why) {
    std::string reason;
    std::optional<Image> image;
    if (bytes.empty()) {
        reason = "the file is empty";
    } else {
        // A picture within the limit may still not fit in what memory is
        // left: one more reason it is refused, not the end of the game (nor
        // of a worker thread that decodes ahead).
        try {
            image = imageCodec().decode(bytes, reason);
            if (image && image->empty()) {
                image.reset();
                reason = "it has no pixels";
            }
        } catch (const std::bad_alloc&) {
            image.reset();
            reason = "not enough memory to decode it";
        }
    }
    // A codec may refuse without giving a reason, hence the general text. On success `why` is left
    // untouched.
    if (!image && why) *why = reason.empty() ? "it cannot be decoded" : reason;
    return image;
}

std::optional<Image> loadImage(const std::string& path, std::string* why) {
    std::string reason;
    auto bytes = readFile(path, reason);
    if (!bytes) {
        if (why) *why = reason;
        return std::nullopt;
    }
    return decodeImage(*bytes, why);
}

bool savePng(const Image& image, const std::string& path) {
    // The buffer must match the size exactly: 2 by 3 pixels need 24 bytes. The cast makes the
    // product a size_t, not an int.
    if (image.empty() || image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) return false;
    auto png = imageCodec().encodePng(image);
    if (!png) return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(png->data(), 1, png->size(), file) == png->size();
    // fclose comes first so the file is closed even after a short write; it also flushes, so a
    // late disk error counts as failure.
    return std::fclose(file) == 0 && written;
}

}  // namespace engine

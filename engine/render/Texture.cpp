#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <system_error>
#include <thread>
#include <unordered_set>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/render/PixelMath.h"

namespace engine {
namespace {
constexpr int kPlaceholderSide = 64;
constexpr int kPlaceholderSquare = 8;
}  // namespace

std::shared_ptr<const TexturePixels> premultiplied(Image straight) {
    auto pixels = std::make_shared<TexturePixels>();
    std::uint8_t* p = straight.rgba.data();
    const std::size_t count = straight.rgba.size() / 4;
    std::uint8_t all = 255;
    for (std::size_t i = 0; i < count; ++i, p += 4) {
        const std::uint32_t a = p[3];
        all &= p[3];
        if (a == 255) continue;
        p[0] = std::uint8_t(pixel::div255(p[0] * a));
        p[1] = std::uint8_t(pixel::div255(p[1] * a));
        p[2] = std::uint8_t(pixel::div255(p[2] * a));
    }
    pixels->opaque = all == 255;
    pixels->image = std::move(straight);
    return pixels;
}

Texture* Texture::createFromImage(Image image, std::string key) {
    return createWithPixels(premultiplied(std::move(image)), std::move(key));
}

Texture* Texture::createWithPixels(std::shared_ptr<const TexturePixels> pixels, std::string key) {
    auto* texture = new Texture();
    texture->pixels_ = std::move(pixels);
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

Texture* TextureCache::get(const std::string& name) {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second.get();

    Texture* texture = nullptr;
    std::string why;
    if (auto path = files_.resolve(name); !path) {
        logAssetProblem("missing picture \"" + name + "\"; showing a placeholder");
    } else if (auto pixels = decodedPixels(*path, why); !pixels) {
        logAssetProblem("cannot decode picture \"" + name + "\" (" + *path + "): " + why + "; showing a placeholder");
    } else {
        texture = Texture::createWithPixels(std::move(pixels), name);
    }
    // The placeholder is cached under the name too, so the line shows once.
    if (!texture) texture = Texture::createPlaceholder(name);
    textures_.emplace(name, texture);
    return texture;
}

std::shared_ptr<const TexturePixels> TextureCache::decodedPixels(const std::string& path, std::string& why) {
    std::error_code timeError, sizeError;
    const auto stamp = std::filesystem::last_write_time(path, timeError);
    const auto fileSize = std::filesystem::file_size(path, sizeError);
    const bool stamped = !timeError && !sizeError;
    if (auto it = kept_.find(path); it != kept_.end()) {
        Kept& kept = it->second;
        if (stamped && kept.stamp == stamp && kept.fileSize == fileSize) {
            recent_.splice(recent_.begin(), recent_, kept.recent);
            return kept.pixels;
        }
        forget(it);
    }
    auto image = loadImage(path, &why);
    ++decodes_;
    if (!image) return nullptr;
    auto pixels = premultiplied(std::move(*image));
    if (stamped) keep(path, pixels, stamp, fileSize);
    return pixels;
}

bool TextureCache::keptAndFresh(const std::string& path, std::filesystem::file_time_type stamp,
                                std::uintmax_t fileSize) const {
    auto it = kept_.find(path);
    return it != kept_.end() && it->second.stamp == stamp && it->second.fileSize == fileSize;
}

void TextureCache::prefetch(const std::vector<std::string>& names) {
    struct Job {
        std::string path;
        std::filesystem::file_time_type stamp;
        std::uintmax_t fileSize = 0;
        std::shared_ptr<const TexturePixels> pixels;
    };
    std::vector<Job> jobs;
    std::unordered_set<std::string> queued;
    for (const auto& name : names) {
        if (textures_.count(name)) continue;
        auto path = files_.resolve(name);
        if (!path || !queued.insert(*path).second) continue;
        std::error_code timeError, sizeError;
        Job job{*path, std::filesystem::last_write_time(*path, timeError), std::filesystem::file_size(*path, sizeError),
                nullptr};
        if (timeError || sizeError || keptAndFresh(job.path, job.stamp, job.fileSize)) continue;
        jobs.push_back(std::move(job));
    }
    if (jobs.empty()) return;

    // Workers only decode; the cache itself is touched on this thread alone.
    constexpr unsigned kMostWorkers = 8;
    const unsigned workers =
        std::min({unsigned(jobs.size()), std::max(1u, std::thread::hardware_concurrency()), kMostWorkers});
    std::atomic<std::size_t> next = 0;
    // Nothing may escape a worker: a picture it cannot decode (memory
    // running out included) is left for get() to report.
    auto work = [&] {
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            try {
                if (auto image = loadImage(jobs[i].path)) jobs[i].pixels = premultiplied(std::move(*image));
            } catch (const std::bad_alloc&) {
                jobs[i].pixels = nullptr;
            }
        }
    };
    {
        std::vector<std::jthread> threads;
        for (unsigned i = 1; i < workers; ++i) threads.emplace_back(work);
        work();
    }
    for (Job& job : jobs) {
        ++decodes_;
        if (job.pixels) keep(job.path, std::move(job.pixels), job.stamp, job.fileSize);
    }
}

void TextureCache::keep(const std::string& path, std::shared_ptr<const TexturePixels> pixels,
                        std::filesystem::file_time_type stamp, std::uintmax_t fileSize) {
    // A prefetch decodes a file again when it changed on disk: the old
    // pixels go, so neither the budget nor the recency list counts them twice.
    if (auto it = kept_.find(path); it != kept_.end()) forget(it);
    recent_.push_front(path);
    keptBytes_ += pixels->bytes();
    kept_[path] = Kept{std::move(pixels), stamp, fileSize, recent_.begin()};
    trimToBudget();
}

void TextureCache::setKeptBytesBudget(std::size_t bytes) {
    budget_ = bytes;
    trimToBudget();
}

void TextureCache::forget(std::unordered_map<std::string, Kept>::iterator it) {
    keptBytes_ -= it->second.pixels->bytes();
    recent_.erase(it->second.recent);
    kept_.erase(it);
}

void TextureCache::trimToBudget() {
    while (keptBytes_ > budget_ && !recent_.empty()) forget(kept_.find(recent_.back()));
}

}  // namespace engine

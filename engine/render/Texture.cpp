#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <thread>
#include <unordered_set>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/render/BakedPicture.h"
#include "engine/render/ImageCodec.h"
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

namespace {
// Why a file is not even read, or "": one larger than any picture would take
// its size in memory before the decoder could refuse it.
std::string tooLargeToRead(const std::optional<AssetStamp>& stamp) {
    if (!stamp || stamp->size <= kLargestPicture.fileBytes) return "";
    return "the file has " + std::to_string(stamp->size) + " bytes, more than any picture the game reads";
}

// Straight-alpha pixels from a file's bytes, or nothing with the reason.
// Nothing escapes: a worker thread decodes too, and memory running out is
// one more reason a picture is refused.
std::shared_ptr<const TexturePixels> decode(const std::optional<AssetBytes>& bytes, std::string& why) {
    if (!bytes) {
        why = "it cannot be read";
        return nullptr;
    }
    auto image = decodeImage(*bytes, &why);
    if (!image) return nullptr;
    try {
        return premultiplied(std::move(*image));
    } catch (const std::bad_alloc&) {
        why = "not enough memory to decode it";
        return nullptr;
    }
}

// A baked file's pixels, or nothing with what is wrong in `problem`.
std::shared_ptr<const TexturePixels> decodeBaked(const std::optional<AssetBytes>& bytes, std::string& problem) {
    if (!bytes) {
        problem = "cannot be read";
        return nullptr;
    }
    try {
        auto pixels = decodeBakedPicture(*bytes, problem);
        if (!pixels) return nullptr;
        return std::make_shared<const TexturePixels>(std::move(*pixels));
    } catch (const std::bad_alloc&) {
        problem = "not enough memory to decompress it";
        return nullptr;
    }
}

void reportBrokenBaked(const std::string& baked, const std::string& problem) {
    logAssetProblem("broken baked picture \"" + baked + "\" (" + problem + "); reading its PNG");
}
}  // namespace

std::string TextureCache::freshBaked(const std::string& path) const {
    std::string baked = bakedPathFor(path);
    if (baked.empty()) return {};
    // Equal times count as fresh: copying or unpacking assets may give every
    // file the same time, and a packaged asset may have none but the same.
    const std::optional<AssetStamp> bakedStamp = files_.stamp(baked), pngStamp = files_.stamp(path);
    if (!bakedStamp || !pngStamp || bakedStamp->time < pngStamp->time) return {};
    return baked;
}

std::shared_ptr<const TexturePixels> TextureCache::load(const std::string& path, std::string& why) {
    if (const std::string baked = freshBaked(path); !baked.empty()) {
        std::string problem = tooLargeToRead(files_.stamp(baked));
        if (problem.empty())
            if (auto pixels = decodeBaked(files_.readResolved(baked), problem)) return pixels;
        reportBrokenBaked(baked, problem);
    }
    why = tooLargeToRead(files_.stamp(path));
    return why.empty() ? decode(files_.readResolved(path), why) : nullptr;
}

std::shared_ptr<const TexturePixels> TextureCache::decodedPixels(const std::string& path, std::string& why) {
    const std::optional<AssetStamp> stamp = files_.stamp(path);
    if (auto it = kept_.find(path); it != kept_.end()) {
        Kept& kept = it->second;
        if (stamp && kept.stamp == *stamp) {
            recent_.splice(recent_.begin(), recent_, kept.recent);
            return kept.pixels;
        }
        forget(it);
    }
    auto pixels = load(path, why);
    ++decodes_;
    if (!pixels) return nullptr;
    if (stamp) keep(path, pixels, *stamp);
    return pixels;
}

bool TextureCache::keptAndFresh(const std::string& path, const AssetStamp& stamp) const {
    auto it = kept_.find(path);
    return it != kept_.end() && it->second.stamp == stamp;
}

void TextureCache::prefetch(const std::vector<std::string>& names) {
    struct Job {
        std::string path;
        AssetStamp stamp;
        std::string baked;  // the baked file read instead of the PNG, or ""
        std::optional<AssetBytes> bytes;
        std::shared_ptr<const TexturePixels> pixels;
        std::string bakedProblem;
    };
    std::vector<Job> jobs;
    std::unordered_set<std::string> queued;
    for (const auto& name : names) {
        if (textures_.count(name)) continue;
        auto path = files_.resolve(name);
        if (!path || !queued.insert(*path).second) continue;
        auto stamp = files_.stamp(*path);
        if (!stamp || keptAndFresh(*path, *stamp)) continue;
        jobs.push_back(Job{*path, *stamp, freshBaked(*path), std::nullopt, nullptr, {}});
    }
    if (jobs.empty()) return;
    // The asset source is read on this thread alone (a device's is its
    // host, called on the game thread); workers only decode. A file too
    // large to be a picture is left unread: get() reports it.
    for (Job& job : jobs) {
        const std::string& file = job.baked.empty() ? job.path : job.baked;
        const std::string tooLarge = tooLargeToRead(files_.stamp(file));
        if (tooLarge.empty()) job.bytes = files_.readResolved(file);
        if (!job.bytes && !job.baked.empty()) job.bakedProblem = tooLarge.empty() ? "cannot be read" : tooLarge;
    }

    constexpr unsigned kMostWorkers = 8;
    const unsigned workers =
        std::min({unsigned(jobs.size()), std::max(1u, std::thread::hardware_concurrency()), kMostWorkers});
    std::atomic<std::size_t> next = 0;
    // A picture a worker cannot decode is left for get() to report.
    auto work = [&] {
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            Job& job = jobs[i];
            if (!job.bytes) continue;  // too large or unreadable: said after the workers
            std::string unused;
            job.pixels = job.baked.empty() ? decode(job.bytes, unused) : decodeBaked(job.bytes, job.bakedProblem);
            job.bytes.reset();
        }
    };
    {
        std::vector<std::jthread> threads;
        for (unsigned i = 1; i < workers; ++i) threads.emplace_back(work);
        work();
    }
    for (Job& job : jobs) {
        ++decodes_;
        if (!job.pixels && !job.baked.empty()) {  // rare: read the PNG here, and say why
            reportBrokenBaked(job.baked, job.bakedProblem);
            std::string why = tooLargeToRead(job.stamp);
            if (why.empty()) job.pixels = decode(files_.readResolved(job.path), why);
        }
        if (job.pixels) keep(job.path, std::move(job.pixels), job.stamp);
    }
}

void TextureCache::keep(const std::string& path, std::shared_ptr<const TexturePixels> pixels, const AssetStamp& stamp) {
    // A prefetch decodes a file again when it changed on disk: the old
    // pixels go, so neither the budget nor the recency list counts them twice.
    if (auto it = kept_.find(path); it != kept_.end()) forget(it);
    recent_.push_front(path);
    keptBytes_ += pixels->bytes();
    kept_[path] = Kept{std::move(pixels), stamp, recent_.begin()};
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

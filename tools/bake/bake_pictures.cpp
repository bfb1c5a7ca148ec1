// cradlekin-bake ASSET_FOLDER: writes beside every PNG below the folder the
// baked file the texture cache reads instead (engine/render/BakedPicture.h),
// decoded and premultiplied by the engine's own code so both give the same
// pixels. Reruns only what changed: a baked file as new as its PNG, in this
// version of the format, is left alone; one whose PNG is gone is removed.
// The bytes depend on the PNG alone, so every run writes the same files.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/backends/png/PngCodec.h"
#include "engine/render/BakedPicture.h"
#include "engine/render/Image.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"

namespace fs = std::filesystem;

namespace {

// The header a baked file of this format starts with.
bool hasCurrentHeader(const fs::path& baked) {
    static const std::vector<unsigned char> expected = [] {
        engine::TexturePixels one;
        one.image.width = one.image.height = 1;
        one.image.rgba = {0, 0, 0, 255};
        auto bytes = engine::encodeBakedPicture(one);
        bytes.resize(8);
        return bytes;
    }();
    unsigned char header[8] = {};
    std::FILE* file = std::fopen(baked.c_str(), "rb");
    if (!file) return false;
    const bool read = std::fread(header, 1, sizeof header, file) == sizeof header;
    std::fclose(file);
    return read && std::memcmp(header, expected.data(), sizeof header) == 0;
}

bool upToDate(const fs::path& png, const fs::path& baked) {
    std::error_code pngError, bakedError;
    const auto pngTime = fs::last_write_time(png, pngError);
    const auto bakedTime = fs::last_write_time(baked, bakedError);
    return !pngError && !bakedError && bakedTime >= pngTime && hasCurrentHeader(baked);
}

// Empty when it went well, else what went wrong.
std::string bake(const fs::path& png, const fs::path& baked) {
    auto image = engine::loadImage(png.string());
    if (!image) return "cannot decode " + png.string();
    const auto bytes = engine::encodeBakedPicture(*engine::premultiplied(std::move(*image)));
    if (bytes.empty()) return "cannot compress " + png.string();
    // Written aside and renamed, so a stopped run never leaves half a file
    // that looks as new as its PNG.
    const fs::path part = baked.parent_path() / ("." + baked.filename().string() + ".part");
    std::FILE* file = std::fopen(part.c_str(), "wb");
    if (!file) return "cannot write " + part.string();
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !written) return "cannot write " + part.string();
    std::error_code ec;
    fs::rename(part, baked, ec);
    if (ec) return "cannot rename " + part.string() + ": " + ec.message();
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]).starts_with("-")) {
        std::fprintf(stderr, "usage: cradlekin-bake ASSET_FOLDER\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    engine::setImageCodec(std::make_unique<engine::PngCodec>());
    const fs::path root = argv[1];

    std::vector<std::pair<fs::path, fs::path>> todo;
    std::vector<fs::path> orphans;
    std::size_t fresh = 0;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        const fs::path& path = it->path();
        if (path.extension() == ".png") {
            const fs::path baked = engine::bakedPathFor(path.string());
            if (upToDate(path, baked))
                ++fresh;
            else
                todo.emplace_back(path, baked);
        } else if (path.extension() == ".baked") {
            fs::path png = path;
            if (!fs::exists(png.replace_extension(".png"))) orphans.push_back(path);
        }
    }
    if (ec) {
        std::fprintf(stderr, "bake: error: cannot list %s: %s\n", root.c_str(), ec.message().c_str());
        return 1;
    }

    std::atomic<std::size_t> next = 0;
    std::mutex failuresLock;
    std::vector<std::string> failures;
    auto work = [&] {
        for (std::size_t i = next++; i < todo.size(); i = next++)
            if (std::string problem = bake(todo[i].first, todo[i].second); !problem.empty()) {
                std::lock_guard lock(failuresLock);
                failures.push_back(std::move(problem));
            }
    };
    {
        const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
        std::vector<std::jthread> threads;
        for (unsigned i = 1; i < workers; ++i) threads.emplace_back(work);
        work();
    }
    for (const fs::path& orphan : orphans) {
        fs::remove(orphan, ec);
        // The generator removes folders its removed outputs leave empty; a
        // baked file kept such a folder, so it goes with its last file.
        if (fs::path folder = orphan.parent_path(); folder != root && fs::is_empty(folder, ec)) fs::remove(folder, ec);
    }

    std::sort(failures.begin(), failures.end());
    for (const std::string& failure : failures) std::fprintf(stderr, "bake: error: %s\n", failure.c_str());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("bake: %zu baked, %zu up to date, %zu removed in %.2f s into %s\n", todo.size() - failures.size(),
                fresh, orphans.size(), seconds, root.c_str());
    return failures.empty() ? 0 : 1;
}

#pragma once
// Text through FreeType, the same on the desktop and on a device: font files
// are read through the asset reader (so a device reads them out of its
// package), lines break at '\n' and, past the wrap width, at spaces, and each
// line is aligned within the widest. Font files stay loaded between texts,
// the few used last; the backend lets them go, and FreeType, when it goes.
// Called on the game thread.
#include <cstddef>
#include <list>
#include <memory>
#include <set>
#include <string>

#include "engine/base/Assets.h"
#include "engine/services/Fonts.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace engine {

class FreeTypeFontBackend : public FontBackend {
public:
    FreeTypeFontBackend();
    ~FreeTypeFontBackend() override;
    FreeTypeFontBackend(const FreeTypeFontBackend&) = delete;
    FreeTypeFontBackend& operator=(const FreeTypeFontBackend&) = delete;

    // Enough for every font one screen uses at once.
    static constexpr std::size_t kMostOpen = 8;

    std::optional<Image> render(const TextRequest& request) override;
    std::size_t openFonts() const { return fonts_.size(); }

private:
    struct OpenFont {
        std::string file;
        AssetBytes bytes;  // FreeType reads the face from these while it is open
        FT_FaceRec_* face = nullptr;
    };
    FT_FaceRec_* face(const std::string& file);

    FT_LibraryRec_* library_ = nullptr;
    std::list<OpenFont> fonts_;  // the one used last first
    std::set<std::string> reported_;
};

}  // namespace engine

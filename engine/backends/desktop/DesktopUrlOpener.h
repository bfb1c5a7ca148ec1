#pragma once
// Opens an address with the desktop's opener (xdg-open). The opener is
// started directly, never through a shell, with the address as its one
// argument, and the game does not wait for it.
#include <string>

#include "engine/services/Platform.h"

namespace engine {

class DesktopUrlOpener : public UrlOpenerBackend {
public:
    // The opener is looked up on PATH.
    explicit DesktopUrlOpener(std::string opener = "xdg-open");
    void open(const std::string& url) override;

private:
    std::string opener_;
    bool reportedMissing_ = false;
};

}  // namespace engine

#pragma once
// Opens an address with the desktop's opener (xdg-open). The opener is
// started directly, never through a shell, with the address as its one
// argument, and the game does not wait for it. A store address
// ("market://details?id=...") goes to the store's web page when no program
// on the desktop handles the store's scheme, as is usual off a phone.
#include <functional>
#include <string>

#include "engine/services/Platform.h"

namespace engine {

class DesktopUrlOpener : public UrlOpenerBackend {
public:
    // Whether a program handles addresses of a scheme ("market").
    using SchemeCheck = std::function<bool(const std::string& scheme)>;
    // The opener is looked up on PATH; by default the desktop's own list of
    // scheme handlers (xdg-mime) is asked.
    explicit DesktopUrlOpener(std::string opener = "xdg-open", SchemeCheck hasHandler = desktopHandlesScheme);
    void open(const std::string& url) override;

    // The web page of a store address, or the address itself when it is not one.
    static std::string storeWebPage(const std::string& url);
    static bool desktopHandlesScheme(const std::string& scheme);

private:
    std::string opener_;
    SchemeCheck hasHandler_;
    bool reportedMissing_ = false;
};

}  // namespace engine

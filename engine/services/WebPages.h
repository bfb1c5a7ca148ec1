#pragma once
// Web pages the platform shows above the game (the privacy page): where a
// page goes, in surface pixels with the origin top left, and when it goes
// away. The engine's own web view node asks for it while it is on screen; a
// platform without one (the desktop) keeps the panel the node draws.
#include <memory>
#include <string>

namespace engine {

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

class WebPageBackend {
public:
    virtual ~WebPageBackend() = default;
    // Shows the page at url in that rectangle, replacing any shown before.
    virtual void show(const std::string& url, const PixelRect& where) = 0;
    virtual void hide() = 0;
};

// No page above the game: the node's panel is all there is.
class NoWebPageBackend : public WebPageBackend {
public:
    void show(const std::string&, const PixelRect&) override {}
    void hide() override {}
};

// Keeps which node's page is up, so a node that is not shown cannot take
// another's page down, and asks the backend only when something changed.
class WebPages {
public:
    explicit WebPages(std::unique_ptr<WebPageBackend> backend);
    void show(const void* owner, const std::string& url, const PixelRect& where);
    void hide(const void* owner);
    bool isShown() const { return owner_ != nullptr; }
    const std::string& url() const { return url_; }
    const PixelRect& where() const { return where_; }

private:
    std::unique_ptr<WebPageBackend> backend_;
    const void* owner_ = nullptr;
    std::string url_;
    PixelRect where_;
};

}  // namespace engine

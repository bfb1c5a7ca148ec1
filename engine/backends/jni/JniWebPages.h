#pragma once
// Web pages on a device: the host activity's "showWebView" puts a web view
// of the address above the game at a rectangle in surface pixels, and
// "hideWebView" takes it away. Called on the game thread; the host hops to
// its UI thread itself.
#include <memory>

#include "engine/backends/jni/JniHostClass.h"
#include "engine/services/WebPages.h"

namespace engine {

class JniWebPages : public WebPageBackend {
public:
    explicit JniWebPages(std::shared_ptr<JniHostClass> host) : host_(std::move(host)) {}
    void show(const std::string& url, const PixelRect& where) override;
    void hide() override;

private:
    std::shared_ptr<JniHostClass> host_;
};

}  // namespace engine

#pragma once
// A web page inside the game. No browser engine is embedded: the node draws
// a panel that shows the address, the trace records each load, and while the
// node is on screen it asks the platform's web pages to show the page over
// its box (a device's web view; the desktop has none).
#include <string>

#include "engine/scene/Node.h"
#include "engine/services/WebPages.h"

namespace engine {

class Label;

class WebView : public Node {
public:
    static WebView* create();
    ~WebView() override;
    const char* typeName() const override { return "WebView"; }

    void loadUrl(const std::string& url);
    const std::string& url() const { return url_; }
    void setScalesPageToFit(bool on) { scalesPageToFit_ = on; }
    bool scalesPageToFit() const { return scalesPageToFit_; }
    void setContentSize(Size s) override;
    void onExit() override;
    // The node's box in surface pixels (origin top left), as the platform's
    // page covers it.
    PixelRect surfaceRect() const;

    void draw(RenderContext& ctx, const Affine& world, double opacity) override;
    void describe(nlohmann::json& out) const override;

    bool init() override;

private:
    void layoutText();
    // Each step: the page shown over the box while the node and its
    // ancestors are visible, and taken down otherwise.
    void followScreen();

    std::string url_;
    bool scalesPageToFit_ = false;
    // Drawn as part of the panel, not a child, so the node tree stays the
    // game's own.
    RefPtr<Label> text_;
};

}  // namespace engine

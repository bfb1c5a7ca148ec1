#pragma once
// A web page inside the game. No browser engine is embedded: the desktop
// draws a panel that shows the address, and the trace records each load.
#include <string>

#include "engine/scene/Node.h"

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

    void draw(RenderContext& ctx, const Affine& world, double opacity) override;
    void describe(nlohmann::json& out) const override;

private:
    void layoutText();

    std::string url_;
    bool scalesPageToFit_ = false;
    // Drawn as part of the panel, not a child, so the node tree stays the
    // game's own.
    RefPtr<Label> text_;
};

}  // namespace engine

/*
 * Asks the page service to show a web page where the node lies on screen, and draws a bordered
 * panel with the URL in the scene. loadUrl only stores the URL and prepares the label;
 * followScreen, run as the update callback, then shows, moves or hides the page. Leaving the scene
 * or destroying the node hides it directly.
 */
#include "engine/scene/WebView.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Label.h"
#include "engine/services/WebPages.h"

namespace engine {
namespace {
constexpr double kBorder = 3;
constexpr double kCorner = 12;
constexpr double kMargin = 16;
constexpr double kFontSize = 18;
const Color3 kBorderColor{110, 110, 120};
const Color3 kPageColor{255, 255, 255};
const Color3 kTextColor{40, 40, 60};

Affine translated(const Affine& world, double x, double y) {
    Affine t;
    t.tx = x;
    t.ty = y;
    // Multiplied on the right, so the offset is in the node's own units.
    return world * t;
}

void fill(RenderContext& ctx, const Affine& world, double opacity, Color3 color, Rect r) {
    // roundedRect relies on this when its middle band has no height.
    if (r.width <= 0 || r.height <= 0) return;
    Quad quad;
    quad.size = {r.width, r.height};
    quad.transform = translated(world, r.x, r.y);
    quad.color = color;
    quad.opacity = opacity;
    ctx.draw(quad);
}

// A rounded rectangle as one middle band plus thin strips that step in
// towards the corners along a quarter circle.
void roundedRect(RenderContext& ctx, const Affine& world, double opacity, Color3 color, Rect r, double radius) {
    // Limits the radius to half the shorter side: 12 on a 100 x 10 box becomes 5, leaving a middle
    // band of height 0.
    radius = std::max(0.0, std::min({radius, r.width / 2, r.height / 2}));
    fill(ctx, world, opacity, color, {r.x, r.y + radius, r.width, r.height - 2 * radius});
    const double strip = 1;
    for (double i = 0; i < radius; i += strip) {
        double h = std::min(strip, radius - i);
        // Measured at the strip's middle. With radius 12 the outermost strip has dy 11.5 and an
        // inset of about 8.57, the innermost dy 0.5 and about 0.01.
        double dy = radius - (i + h / 2);
        double inset = radius - std::sqrt(std::max(0.0, radius * radius - dy * dy));
        fill(ctx, world, opacity, color, {r.x + inset, r.y + i, r.width - 2 * inset, h});
        fill(ctx, world, opacity, color, {r.x + inset, r.maxY() - i - h, r.width - 2 * inset, h});
    }
}
}  // namespace

WebView* WebView::create() {
    return makeAutoreleased<WebView>();
}

WebView::~WebView() {
    // A node freed without leaving the scene (its tree torn down at once)
    // still takes its page down.
    Director::instance().webPages().hide(this);
}

bool WebView::init() {
    if (!Node::init()) return false;
    // cleanup() drops this callback and only init sets it, so a view that is to be added again
    // must be removed without cleanup.
    setUpdateCallback([this](double) { followScreen(); });
    return true;
}

void WebView::onExit() {
    // The update callback serves a running node, so the page is taken down here rather than left
    // to it.
    Director::instance().webPages().hide(this);
    Node::onExit();
}

PixelRect WebView::surfaceRect() const {
    const Affine world = nodeToWorld();
    const Size size = contentSize();
    auto& director = Director::instance();
    double left = 0, right = 0, top = 0, bottom = 0;
    bool first = true;
    // All four corners count, since after a rotation any of them can be the outermost; the result
    // is the upright box around them.
    for (Vec2 corner : {Vec2{0, 0}, Vec2{size.width, 0}, Vec2{0, size.height}, Vec2{size.width, size.height}}) {
        const Vec2 view = director.designToView(world.apply(corner));
        left = first ? view.x : std::min(left, view.x);
        right = first ? view.x : std::max(right, view.x);
        top = first ? view.y : std::min(top, view.y);
        bottom = first ? view.y : std::max(bottom, view.y);
        first = false;
    }
    // Edges are rounded, not the size: 10.4 to 20.6 gives x 10 and width 11, so the right edge
    // lands on 21.
    const int x = static_cast<int>(std::lround(left)), y = static_cast<int>(std::lround(top));
    return {x, y, static_cast<int>(std::lround(right)) - x, static_cast<int>(std::lround(bottom)) - y};
}

void WebView::followScreen() {
    bool onScreen = isRunning() && !url_.empty() && contentSize().width > 0 && contentSize().height > 0;
    // One hidden ancestor is enough to hide the page, as it would hide the node.
    for (const Node* n = this; onScreen && n; n = n->parent()) onScreen = n->isVisible();
    auto& pages = Director::instance().webPages();
    // Repeated at each step, so movement and a new URL reach the page without further calls.
    if (onScreen)
        pages.show(this, url_, surfaceRect());
    else
        pages.hide(this);
}

void WebView::loadUrl(const std::string& url) {
    url_ = url;
    Director::instance().trace().emit("webview", {{"url", url}});
    if (!text_) {
        text_ = Label::create(url, kFontSize);
        // The URL is already stored, so the page can still show without its label, and the next
        // load tries again.
        if (!text_) return;
        text_->setColor(kTextColor);
        text_->setAlignment(Label::Align::Center);
    } else {
        text_->setString(url);
    }
    layoutText();
}

void WebView::setContentSize(Size s) {
    // Stored first, because layoutText reads the new size.
    Node::setContentSize(s);
    layoutText();
}

void WebView::layoutText() {
    if (!text_) return;
    Size size = contentSize();
    // The floor of 1 covers narrow views: width 300 gives 268, while 20 would give -12.
    text_->setMaxLineWidth(std::max(1.0, size.width - 2 * kMargin));
    text_->setPosition(size.width / 2, size.height / 2);
}

void WebView::draw(RenderContext& ctx, const Affine& world, double opacity) {
    Size size = contentSize();
    if (size.width <= 0 || size.height <= 0) return;
    roundedRect(ctx, world, opacity, kBorderColor, {0, 0, size.width, size.height}, kCorner);
    // The inner radius of 9 shares its center with the outer 12, which keeps the border even
    // around the corners.
    roundedRect(ctx, world, opacity, kPageColor,
                {kBorder, kBorder, size.width - 2 * kBorder, size.height - 2 * kBorder}, kCorner - kBorder);
    // The label is not a child, so it is drawn by hand, last, to lie on top of the panel.
    if (text_ && !url_.empty()) text_->draw(ctx, world * text_->nodeToParent(), opacity);
}

void WebView::describe(nlohmann::json& out) const {
    Node::describe(out);
    out["url"] = url_;
}

}  // namespace engine

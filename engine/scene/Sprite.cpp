/*
 * Draws a picture, whole or in part, as one textured quad. A Sprite takes its content size from
 * its texture; a ProgressBar holds a Sprite outside the tree, borrows its texture, color, opacity
 * and blend, and places the quad by its own transform and percentage. The create functions return
 * an autoreleased object, or null when init fails.
 */
#include "engine/scene/Sprite.h"

#include <nlohmann/json.hpp>

#include "engine/core/Director.h"

namespace engine {

// --- Sprite ----------------------------------------------------------------------

Sprite* Sprite::create(const std::string& file) {
    auto* sprite = new Sprite();
    if (!sprite->initWithFile(file)) {
        // Plain delete fits only before autorelease(), while nothing else refers to the object.
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    auto* sprite = new Sprite();
    if (!sprite->initWithTexture(texture)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchor({0.5, 0.5});
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    if (!init()) return false;
    setTexture(file);
    return true;
}

bool Sprite::initWithTexture(Texture* texture) {
    if (!init()) return false;
    setTexture(texture);
    return true;
}

void Sprite::setTexture(const std::string& file) {
    // The cache never answers nullptr: a missing picture is the placeholder.
    setTexture(Director::instance().textures().get(file));
    // Comes after the call above, which stores the texture's key, so the name asked for wins, even
    // when the placeholder is shown.
    textureName_ = file;
}

void Sprite::setTexture(Texture* texture) {
    texture_ = texture;
    textureName_ = texture ? texture->key() : std::string();
    // Overwrites an earlier size, so a custom size must be set after the picture. Null gives an
    // empty size.
    setContentSize(texture ? Size{double(texture->width()), double(texture->height())} : Size{});
}

void Sprite::draw(RenderContext& ctx, const Affine& world, double opacity) {
    if (!texture_) return;
    Quad quad;
    quad.texture = texture_.get();
    quad.source = {0, 0, double(texture_->width()), double(texture_->height())};
    // The whole texture is stretched to the content size, which may have been changed since the
    // picture was set.
    quad.size = contentSize();
    quad.transform = world;
    quad.color = color();
    quad.opacity = opacity;
    quad.blend = blend_;
    ctx.draw(quad);
}

void Sprite::describe(nlohmann::json& out) const {
    Node::describe(out);
    out["tex"] = textureName_;
}

// --- ProgressBar ---------------------------------------------------------------

ProgressBar* ProgressBar::create(Sprite* sprite) {
    auto* bar = new ProgressBar();
    if (!bar->initWithSprite(sprite)) {
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

bool ProgressBar::initWithSprite(Sprite* sprite) {
    if (!Node::init()) return false;
    sprite_ = sprite;
    setAnchor({0.5, 0.5});
    // Copied once: a later picture on the sprite shows in the bar but does not resize it.
    if (sprite) setContentSize(sprite->contentSize());
    return true;
}

// At 25 percent with change rate (1, 0) and midpoint (0, 0.5) this gives x 0, y 0, width 0.25,
// height 1. Midpoint x 1 moves x to 0.75, so the bar grows from the right.
Rect ProgressBar::visibleFraction() const {
    const double shown = percentage_ / 100;
    // Along an axis that changes, the shown share is the percentage; along one
    // that does not, the whole side shows.
    const double w = (1 - changeRate_.x) + changeRate_.x * shown;
    const double h = (1 - changeRate_.y) + changeRate_.y * shown;
    // The part grows around the midpoint, which keeps its relative place.
    return {midpoint_.x * (1 - w), midpoint_.y * (1 - h), w, h};
}

void ProgressBar::draw(RenderContext& ctx, const Affine& world, double opacity) {
    if (!sprite_ || !sprite_->texture()) return;
    const Rect part = visibleFraction();
    if (part.width <= 0 || part.height <= 0) return;
    Texture* texture = sprite_->texture();
    const Size size = contentSize();
    const double tw = texture->width(), th = texture->height();

    Quad quad;
    quad.texture = texture;
    // The unit square runs bottom up; texture rows run top down.
    quad.source = {part.x * tw, (1 - part.maxY()) * th, part.width * tw, part.height * th};
    quad.size = {part.width * size.width, part.height * size.height};
    // The shift is in the bar's own points, so world scales and turns it too: x 0.75 of width 200
    // shifts by 150.
    quad.transform = world * Affine{1, 0, 0, 1, part.x * size.width, part.y * size.height};
    quad.color = sprite_->color();
    // The sprite is not a child here, so its opacity has to be multiplied in by hand.
    quad.opacity = opacity * sprite_->opacity() / 255.0;
    quad.blend = sprite_->blend();
    ctx.draw(quad);
}

void ProgressBar::describe(nlohmann::json& out) const {
    Node::describe(out);
    out["percent"] = percentage_;
    if (sprite_) out["tex"] = sprite_->textureName();
}

}  // namespace engine

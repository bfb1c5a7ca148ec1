#pragma once
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

// A picture on a node. Anchor (0.5, 0.5) and content size of the picture.
class Sprite : public Node {
public:
    // From an asset name; a missing picture shows the placeholder and logs.
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture* texture);
    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithTexture(Texture* texture);
    const char* typeName() const override { return "Sprite"; }

    // Swaps the picture; the content size follows the new picture.
    void setTexture(const std::string& file);
    void setTexture(Texture* texture);
    Texture* texture() const { return texture_.get(); }
    const std::string& textureName() const { return textureName_; }
    void setBlend(Blend b) { blend_ = b; }
    Blend blend() const { return blend_; }

    void draw(RenderContext& ctx, const Affine& world, double opacity) override;
    void describe(nlohmann::json& out) const override;

protected:
    RefPtr<Texture> texture_;
    std::string textureName_;
    Blend blend_ = Blend::Alpha;
};

// A sprite shown in part, growing from a midpoint: a horizontal or vertical
// bar whose visible share is its percentage.
class ProgressBar : public Node {
public:
    static ProgressBar* create(Sprite* sprite);
    bool initWithSprite(Sprite* sprite);
    const char* typeName() const override { return "ProgressBar"; }
    // Where the bar grows from, in the sprite's unit square.
    void setMidpoint(Vec2 m) { midpoint_ = m; }
    Vec2 midpoint() const { return midpoint_; }
    // (1, 0): grows horizontally only; (0, 1): vertically only.
    void setBarChangeRate(Vec2 r) { changeRate_ = r; }
    Vec2 barChangeRate() const { return changeRate_; }
    void setPercentage(double p) { percentage_ = p < 0 ? 0 : (p > 100 ? 100 : p); }
    double percentage() const { return percentage_; }
    Sprite* sprite() const { return sprite_.get(); }
    // The shown part of the unit square.
    Rect visibleFraction() const;

    void draw(RenderContext& ctx, const Affine& world, double opacity) override;
    void describe(nlohmann::json& out) const override;

private:
    RefPtr<Sprite> sprite_;
    Vec2 midpoint_{0.5, 0.5};
    Vec2 changeRate_{1, 1};
    double percentage_ = 0;
};

}  // namespace engine

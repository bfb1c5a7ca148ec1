#pragma once
// A line (or block) of text drawn like a sprite: the text is rendered once
// into a texture, white, so the node colour tints it and opacity fades it.
#include <string>

#include "engine/scene/Sprite.h"

namespace engine {

class Label : public Sprite {
public:
    enum class Align { Left, Center, Right };

    // fontFile: an asset name or an absolute path; empty means DejaVu Sans,
    // which the assets carry as "fonts/DejaVuSans.ttf".
    static Label* create(const std::string& text, double fontSize, const std::string& fontFile = "");
    bool initWithText(const std::string& text, double fontSize, const std::string& fontFile);
    const char* typeName() const override { return "Label"; }

    void setString(const std::string& text);
    const std::string& string() const { return text_; }
    void setFontSize(double size);
    double fontSize() const { return fontSize_; }
    // Lines longer than this (in design units) wrap at spaces; 0 breaks only at '\n'.
    void setMaxLineWidth(double width);
    double maxLineWidth() const { return maxLineWidth_; }
    void setAlignment(Align align);
    Align alignment() const { return align_; }

    void describe(nlohmann::json& out) const override;

    static const std::string& defaultFontFile();

private:
    void rebuild();

    std::string text_;
    std::string fontFile_;
    double fontSize_ = 24;
    double maxLineWidth_ = 0;
    Align align_ = Align::Left;
};

}  // namespace engine

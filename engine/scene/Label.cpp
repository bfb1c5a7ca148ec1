/*
 * Turns text and its style into a texture that the inherited sprite code draws. Initialisation and
 * the setters store their value and then share one rebuild, which renders the whole text again. A
 * setter given the current value returns early, so repeating a call costs no render.
 */
#include "engine/scene/Label.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/Director.h"
#include "engine/services/Fonts.h"

namespace engine {

const std::string& Label::defaultFontFile() {
    static const std::string file = "fonts/DejaVuSans.ttf";
    return file;
}

Label* Label::create(const std::string& text, double fontSize, const std::string& fontFile) {
    auto* label = new Label();
    if (!label->initWithText(text, fontSize, fontFile)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool Label::initWithText(const std::string& text, double fontSize, const std::string& fontFile) {
    if (!Sprite::init()) return false;
    text_ = text;
    fontSize_ = fontSize;
    fontFile_ = fontFile.empty() ? defaultFontFile() : fontFile;
    rebuild();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    rebuild();
}

void Label::setFontSize(double size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    rebuild();
}

void Label::setMaxLineWidth(double width) {
    if (width == maxLineWidth_) return;
    maxLineWidth_ = width;
    rebuild();
}

void Label::setAlignment(Align align) {
    if (align == align_) return;
    align_ = align;
    rebuild();
}

void Label::rebuild() {
    // The old texture goes first, so that empty text or a failed render does not leave the
    // previous words showing.
    setTexture(static_cast<Texture*>(nullptr));
    if (text_.empty()) return;
    TextRequest request;
    request.text = text_;
    request.fontFile = fontFile_;
    // Rounded to whole points and never below 1: 23.5 gives 24, while 0.3 or a negative size gives
    // 1.
    request.pointSize = std::max(1, int(std::lround(fontSize_)));
    // Truncated, not rounded: 120.9 gives 120. A negative width becomes 0, which sets no limit.
    request.wrapWidth = int(std::max(0.0, maxLineWidth_));
    request.align = align_ == Align::Center  ? TextRequest::Align::Center
                    : align_ == Align::Right ? TextRequest::Align::Right
                                             : TextRequest::Align::Left;
    auto image = Director::instance().fonts().render(request);
    if (!image || image->empty()) return;
    // The texture is made directly, outside the texture cache, so labels can share the key
    // "(text)" without sharing pixels.
    setTexture(Texture::createFromImage(std::move(*image), "(text)"));
}

void Label::describe(nlohmann::json& out) const {
    Node::describe(out);
    out["text"] = text_;
}

}  // namespace engine

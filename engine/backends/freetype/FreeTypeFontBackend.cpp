/*
 * Renders a text request into a white RGBA image whose alpha channel is the glyph coverage. The
 * face comes from a short list of open fonts, the text is decoded to code points, Layout breaks it
 * into lines and measures them, and a second pass draws the glyphs into one buffer as wide as the
 * widest line. The face is shared between requests, so its size is set before Layout measures
 * anything. Measuring and drawing must step the pen by the same kerning and advances, or lines
 * would be cut off or misaligned.
 */
#include "engine/backends/freetype/FreeTypeFontBackend.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"

namespace engine {
namespace {

// 26.6 fixed point to whole pixels.
int ceilPixels(FT_Pos value) {
    // Adding 63 rounds up: 65 gives 128 >> 6 = 2 pixels, while 64 gives 127 >> 6 = 1.
    return static_cast<int>((value + 63) >> 6);
}
int floorPixels(FT_Pos value) {
    // The shift rounds down for negative values too: a descender of -65 becomes -2, so its last
    // partial pixel is still counted.
    return static_cast<int>(value >> 6);
}

// UTF-8 to code points; a broken sequence is one replacement character.
std::u32string codePoints(const std::string& text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The high bits of the first byte give the length of the sequence; 0 marks a byte that
        // cannot start one, such as a continuation byte.
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        // Keeps the payload bits of the first byte; each continuation byte then adds six. C3 A9
        // gives 3, then (3 << 6) | 0x29 = 0xE9.
        char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        bool whole = length > 0 && i + length <= text.size();
        for (int k = 1; whole && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            whole = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        out.push_back(whole ? c : U'\uFFFD');
        // A broken sequence is left by one byte only, so a good character right after a truncated
        // one is still decoded.
        i += whole ? length : 1;
    }
    return out;
}

struct Line {
    std::u32string text;
    int width = 0;
};

// Measures and breaks text at the face's current size, so the size must be set first. The face is
// borrowed, and measuring loads glyphs into its single glyph slot, replacing what was there.
class Layout {
public:
    explicit Layout(FT_Face face) : face_(face) {}

    // Pixels from the pen's start to the end of the last advance.
    int width(const std::u32string& text) const {
        FT_Pos pen = 0;
        FT_UInt previous = 0;
        for (char32_t c : text) {
            const FT_UInt glyph = FT_Get_Char_Index(face_, c);
            pen += kerning(previous, glyph);
            // A glyph that fails to load adds no advance; the drawing loop in render skips it in
            // the same way, so both agree on the width.
            if (FT_Load_Glyph(face_, glyph, FT_LOAD_DEFAULT) == 0) pen += face_->glyph->advance.x;
            previous = glyph;
        }
        return ceilPixels(pen);
    }

    FT_Pos kerning(FT_UInt left, FT_UInt right) const {
        // Glyph index 0 is the missing glyph and also stands for "no previous character", so the
        // first glyph of a line is not kerned.
        if (!left || !FT_HAS_KERNING(face_)) return 0;
        FT_Vector delta{};
        FT_Get_Kerning(face_, left, right, FT_KERNING_DEFAULT, &delta);
        return delta.x;
    }

    // Lines break at '\n'; past wrapWidth (when above 0) at the last space
    // that fits, or inside a word longer than the whole width.
    std::vector<Line> lines(const std::u32string& text, int wrapWidth) const {
        std::vector<Line> out;
        std::u32string paragraph;
        auto flush = [&] {
            breakParagraph(paragraph, wrapWidth, out);
            paragraph.clear();
        };
        for (char32_t c : text) {
            if (c == U'\n')
                flush();
            else if (c != U'\r')
                paragraph.push_back(c);
        }
        // The last paragraph has no '\n' behind it. This also gives empty text one empty line, so
        // the result is never empty and render can use lines.size() - 1.
        flush();
        // breakParagraph leaves the widths at 0. Measuring the finished line leaves out the spaces
        // dropped at a break, so they do not shift centered or right-aligned text.
        for (Line& line : out) line.width = width(line.text);
        return out;
    }

private:
    // The pen after each character of text, from its start.
    std::vector<FT_Pos> pens(const std::u32string& text) const {
        // One entry more than the text, starting at 0, so the width of characters a up to but not
        // including b is out[b] - out[a].
        std::vector<FT_Pos> out(text.size() + 1, 0);
        FT_UInt previous = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const FT_UInt glyph = FT_Get_Char_Index(face_, text[i]);
            FT_Pos advance = kerning(previous, glyph);
            if (FT_Load_Glyph(face_, glyph, FT_LOAD_DEFAULT) == 0) advance += face_->glyph->advance.x;
            out[i + 1] = out[i] + advance;
            previous = glyph;
        }
        return out;
    }

    void breakParagraph(const std::u32string& text, int wrapWidth, std::vector<Line>& out) const {
        if (wrapWidth <= 0) {
            out.push_back({text, 0});
            return;
        }
        const std::vector<FT_Pos> pen = pens(text);
        // Pens are in 1/64 pixel, so the limit is scaled by 64 to match.
        const FT_Pos limit = static_cast<FT_Pos>(wrapWidth) << 6;
        std::size_t start = 0;
        while (true) {
            std::size_t end = start;
            std::size_t lastSpace = 0;
            while (end < text.size() && pen[end + 1] - pen[start] <= limit) {
                if (text[end] == U' ') lastSpace = end;
                ++end;
            }
            if (end == text.size()) {
                out.push_back({text.substr(start), 0});
                return;
            }
            // At the last space that fits, or inside a word wider than the line
            // (one character at least).
            std::size_t cut = text[end] == U' ' ? end : lastSpace > start ? lastSpace : std::max(end, start + 1);
            // With characters 10 pixels wide and a limit of 35, "ab cd" stops at end = 3 on the
            // 'c'; the space at 2 was remembered, so the line is "ab" and the next one starts at
            // "cd". With a limit of 5 nothing fits, and the line takes one character so that the
            // loop still advances.
            out.push_back({text.substr(start, cut - start), 0});
            start = cut;
            while (start < text.size() && text[start] == U' ') ++start;
            // Spaces at a cut belong to neither line, and when only spaces remain no empty line is
            // added for them.
            if (start == text.size()) return;
        }
    }

    FT_Face face_;
};

}  // namespace

FreeTypeFontBackend::FreeTypeFontBackend() {
    // Without a library, face() returns null for every file, so render gives no image and the
    // destructor has nothing to shut down.
    if (FT_Init_FreeType(&library_) != 0) {
        library_ = nullptr;
        log(LogLevel::Error, "text", "cannot start the text renderer: text is not shown");
    }
}

FreeTypeFontBackend::~FreeTypeFontBackend() {
    // Faces are closed while their bytes are still in the list, and before the library that owns
    // them.
    for (auto& open : fonts_) FT_Done_Face(open.face);
    fonts_.clear();
    if (library_) FT_Done_FreeType(library_);
}

FT_Face FreeTypeFontBackend::face(const std::string& file) {
    if (!library_) return nullptr;
    for (auto it = fonts_.begin(); it != fonts_.end(); ++it) {
        if (it->file != file) continue;
        // splice relinks the node without copying it, so the iterator stays valid for the return
        // below.
        fonts_.splice(fonts_.begin(), fonts_, it);
        return it->face;
    }
    // A font that failed once is not tried again while this backend lives, which also keeps the
    // log to one line per file.
    if (reported_.count(file)) return nullptr;
    auto& assets = Director::instance().files();
    auto path = assets.resolve(file);
    auto bytes = path ? assets.readResolved(*path) : std::nullopt;
    OpenFont open{file, bytes ? std::move(*bytes) : AssetBytes{}, nullptr};
    if (open.bytes.empty() ||
        FT_New_Memory_Face(library_, open.bytes.data(), static_cast<FT_Long>(open.bytes.size()), 0, &open.face) != 0) {
        reported_.insert(file);
        logAssetProblem("missing or broken font \"" + file + "\"; text not shown");
        return nullptr;
    }
    // Runs only once the new font has opened, so a broken file pushes out no working one. The face
    // used longest ago is closed, so a pointer from an earlier face() call must not be kept.
    if (fonts_.size() >= kMostOpen) {
        FT_Done_Face(fonts_.back().face);
        fonts_.pop_back();
    }
    fonts_.push_front(std::move(open));
    return fonts_.front().face;
}

std::optional<Image> FreeTypeFontBackend::render(const TextRequest& request) {
    FT_Face f = face(request.fontFile);
    if (!f) return std::nullopt;
    // Points at 72 dots an inch: one point is one pixel.
    if (FT_Set_Char_Size(f, 0, static_cast<FT_F26Dot6>(std::max(1, request.pointSize)) * 64, 72, 72) != 0) {
        log(LogLevel::Warning, "text",
            "font \"" + request.fontFile + "\" has no size " + std::to_string(request.pointSize) + "; text not shown");
        return std::nullopt;
    }
    const Layout layout(f);
    const std::vector<Line> lines = layout.lines(codePoints(request.text), request.wrapWidth);
    const int ascent = ceilPixels(f->size->metrics.ascender);
    // Negative below the baseline, so ascent - descent is the full height: 12 and -4 make 16.
    const int descent = floorPixels(f->size->metrics.descender);
    const int lineHeight = std::max(ascent - descent, ceilPixels(f->size->metrics.height));
    int width = 0;
    for (const Line& line : lines) width = std::max(width, line.width);
    // The last line needs no gap below it: three lines with a line height of 20 and an extent of
    // 16 make 20 * 2 + 16 = 56 pixels.
    const int height = lineHeight * static_cast<int>(lines.size() - 1) + (ascent - descent);
    if (width <= 0 || height <= 0) return std::nullopt;

    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(width) * height, 0);
    for (std::size_t row = 0; row < lines.size(); ++row) {
        const Line& line = lines[row];
        int left = 0;
        if (request.align == TextRequest::Align::Center) left = (width - line.width) / 2;
        if (request.align == TextRequest::Align::Right) left = width - line.width;
        const int baseline = static_cast<int>(row) * lineHeight + ascent;
        // The pen keeps its fraction of a pixel along the line and is rounded down only to place a
        // bitmap, so rounding errors do not add up.
        FT_Pos pen = static_cast<FT_Pos>(left) << 6;
        FT_UInt previous = 0;
        for (char32_t c : line.text) {
            const FT_UInt glyph = FT_Get_Char_Index(f, c);
            pen += layout.kerning(previous, glyph);
            previous = glyph;
            if (FT_Load_Glyph(f, glyph, FT_LOAD_RENDER) != 0) continue;
            const FT_GlyphSlot slot = f->glyph;
            const FT_Bitmap& bitmap = slot->bitmap;
            const int x0 = floorPixels(pen) + slot->bitmap_left;
            const int y0 = baseline - slot->bitmap_top;
            for (unsigned by = 0; by < bitmap.rows; ++by) {
                const int y = y0 + static_cast<int>(by);
                // A glyph may reach beyond its advance or the font's ascent and descent; what
                // falls outside the image is clipped here and in the column check.
                if (y < 0 || y >= height) continue;
                for (unsigned bx = 0; bx < bitmap.width; ++bx) {
                    const int x = x0 + static_cast<int>(bx);
                    if (x < 0 || x >= width) continue;
                    std::uint8_t& at = coverage[static_cast<std::size_t>(y) * width + x];
                    // Neighboring glyph boxes can overlap, so the stronger coverage wins and an
                    // empty corner does not erase the glyph before it. Bitmap rows are pitch bytes
                    // apart, which may differ from the width.
                    at = std::max(at, bitmap.buffer[by * bitmap.pitch + bx]);
                }
            }
            pen += slot->advance.x;
        }
    }
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(coverage.size() * 4, 255);
    for (std::size_t i = 0; i < coverage.size(); ++i) image.rgba[i * 4 + 3] = coverage[i];
    return image;
}

}  // namespace engine

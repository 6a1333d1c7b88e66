#pragma once
// The label font: DejaVu Sans baked once per process into a one-channel
// atlas (Latin-1). Layout and measuring work without a GPU, so headless runs
// size text the same way windowed runs do. Sizes are line heights in the
// caller's units (pixels for the screen, world units for labels).

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace platform {

struct GlyphQuad {
    glm::vec2 min;  // bottom-left, y up, relative to the text origin
    glm::vec2 max;
    glm::vec2 uvMin;  // uv of min corner (v grows down the atlas)
    glm::vec2 uvMax;
};

class Font {
public:
    static constexpr int kAtlasSize = 1024;
    static constexpr float kBakePixels = 48.0f;
    static constexpr uint32_t kFirstCodePoint = 32;
    static constexpr uint32_t kCodePoints = 224;  // 32..255

    // The shared default font; Loaded() is false when the file is missing.
    static Font& Default();

    bool Loaded() const { return loaded_; }
    // Width of one line of text at the given line height (UTF-8; '\n' ends lines).
    float MeasureWidth(const std::string& text, float size) const;
    // Glyph quads of text laid out from the origin at the baseline of the
    // first line; later lines go down by one line height.
    template <class Out>
    void Layout(const std::string& text, float size, Out&& out) const;
    int LineCount(const std::string& text) const;
    // Distance from the top of a line to its baseline, per unit of size.
    float Ascent() const { return ascent_; }

    const std::vector<uint8_t>& Atlas() const { return atlas_; }
    // A fully covered texel (solid fills share the font texture).
    glm::vec2 WhiteUv() const { return whiteUv_; }

private:
    Font();
    struct Baked {
        float x0, y0, x1, y1;  // atlas pixels
        float xoff, yoff, advance;
    };
    std::vector<Baked> glyphs_;  // code points 32..255
    std::vector<uint8_t> atlas_;
    glm::vec2 whiteUv_{0.0f};
    float ascent_ = 0.8f;
    bool loaded_ = false;
};

// Next code point of UTF-8 text at i (advances i); malformed bytes give '?'.
uint32_t NextCodePoint(const std::string& text, size_t& i);

template <class Out>
void Font::Layout(const std::string& text, float size, Out&& out) const {
    const float scale = size / kBakePixels;
    const float inv = 1.0f / kAtlasSize;
    float penX = 0.0f, baseline = 0.0f;
    for (size_t i = 0; i < text.size();) {
        const uint32_t cp = NextCodePoint(text, i);
        if (cp == '\n') {
            penX = 0.0f;
            baseline -= size;
            continue;
        }
        const uint32_t g = (cp >= kFirstCodePoint && cp < kFirstCodePoint + kCodePoints) ? cp : '?';
        const Baked& b = glyphs_[g - kFirstCodePoint];
        if (b.x1 > b.x0) {
            GlyphQuad q;
            q.min = {penX + b.xoff * scale, baseline - (b.yoff + (b.y1 - b.y0)) * scale};
            q.max = {penX + (b.xoff + (b.x1 - b.x0)) * scale, baseline - b.yoff * scale};
            q.uvMin = {b.x0 * inv, b.y1 * inv};
            q.uvMax = {b.x1 * inv, b.y0 * inv};
            out(q);
        }
        penX += b.advance * scale;
    }
}

}  // namespace platform

#pragma once
// The label font: DejaVu Sans baked once per process into a one-channel
// atlas (Latin-1). Layout and measuring work without a GPU, so headless runs
// size text the same way windowed runs do. Sizes are line heights in the
// caller's units (pixels for the screen, world units for labels).

#include <cstdint>
#include <functional>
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

    // The shared default font; Loaded() is false when the file is missing.
    static Font& Default();

    bool Loaded() const { return loaded_; }
    // Width of one line of text at the given line height (UTF-8; '\n' ends lines).
    float MeasureWidth(const std::string& text, float size) const;
    // Glyph quads of text laid out from the origin at the baseline of the
    // first line; later lines go down by one line height.
    void Layout(const std::string& text, float size, const std::function<void(const GlyphQuad&)>& out) const;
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

}  // namespace platform

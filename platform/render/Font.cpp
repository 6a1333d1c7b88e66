/*
 * Decodes UTF-8, bakes the glyph atlas in the constructor and measures text from the baked
 * advances. Default() runs that constructor on its first call, and measuring goes through the same
 * decoder and glyph table as Layout. If the font can't be read, the placeholder advances stay in
 * place, so text still has a width.
 */
#include "platform/render/Font.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include <stb/stb_truetype.h>

namespace platform {

namespace {
constexpr int kFirst = static_cast<int>(Font::kFirstCodePoint);
constexpr int kCount = static_cast<int>(Font::kCodePoints);
}  // namespace

// Needs i < s.size(), since the first byte is read unchecked.
uint32_t NextCodePoint(const std::string& s, size_t& i) {
    const auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80) return b;
    int extra = (b >= 0xF0) ? 3 : (b >= 0xE0) ? 2 : (b >= 0xC0) ? 1 : -1;
    if (extra < 0) return '?';
    // Keeps the lead byte's payload bits. For C3 A9, extra is 1: C3 & 1F = 3, then (3 << 6) | 29
    // hex = 233.
    uint32_t cp = b & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte isn't consumed, so the next call starts on it.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return '?';
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

Font& Font::Default() {
    static Font font;
    return font;
}

Font::Font() {
    atlas_.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
    // A white block in the last rows for solid fills.
    for (int y = kAtlasSize - 4; y < kAtlasSize; ++y)
        for (int x = 0; x < 4; ++x) atlas_[static_cast<size_t>(y) * kAtlasSize + x] = 255;
    // The middle of the 4 x 4 block, so linear filtering blends only white texels.
    whiteUv_ = {2.0f / kAtlasSize, (kAtlasSize - 2.0f) / kAtlasSize};
    glyphs_.assign(kCount, Baked{0, 0, 0, 0, 0, 0, 0.3f * kBakePixels});

    std::ifstream in(HUBRUSH_DEFAULT_FONT, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "hubrush: font %s not found; text is not drawn.\n", HUBRUSH_DEFAULT_FONT);
        return;
    }
    const std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<stbtt_bakedchar> baked(kCount);
    // The bake gets 8 rows less than the atlas, which keeps it from overwriting the white block.
    const int rows = stbtt_BakeFontBitmap(ttf.data(), 0, kBakePixels, atlas_.data(), kAtlasSize, kAtlasSize - 8,
                                          kFirst, kCount, baked.data());
    if (rows == 0) return;
    stbtt_fontinfo info;
    if (stbtt_InitFont(&info, ttf.data(), 0)) {
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
        // descent is negative, so the divisor is the full height: 800 and -200 give 0.8.
        ascent_ = static_cast<float>(ascent) / static_cast<float>(ascent - descent);
    }
    for (int c = 0; c < kCount; ++c) {
        const auto& b = baked[c];
        glyphs_[c] = Baked{static_cast<float>(b.x0), static_cast<float>(b.y0), static_cast<float>(b.x1),
                           static_cast<float>(b.y1), b.xoff, b.yoff, b.xadvance};
    }
    loaded_ = true;
}

int Font::LineCount(const std::string& text) const {
    int n = 1;
    for (char c : text) n += c == '\n';
    return n;
}

// The widest line wins; each '\n' banks the pen position and restarts it.
float Font::MeasureWidth(const std::string& text, float size) const {
    const float scale = size / kBakePixels;
    float best = 0.0f, pen = 0.0f;
    for (size_t i = 0; i < text.size();) {
        const uint32_t cp = NextCodePoint(text, i);
        if (cp == '\n') {
            best = std::max(best, pen);
            pen = 0.0f;
            continue;
        }
        const uint32_t g = (cp >= kFirst && cp < kFirst + kCount) ? cp : '?';
        pen += glyphs_[g - kFirst].advance * scale;
    }
    return std::max(best, pen);
}

}  // namespace platform

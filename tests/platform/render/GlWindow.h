#pragma once
// A real SDL window with a GL context for screenshot tests (run under Xvfb).
// Open() answers false, with the reason, when there is no display or no
// usable context, so the test can skip itself.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/GlBackend.h"

namespace rendertest {

class GlWindow {
public:
    GlWindow() = default;
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    bool Open(int width, int height, std::string& reason);
    platform::GlBackend& Gpu() { return *gpu_; }
    // The back buffer as RGBA rows, top first.
    std::vector<uint8_t> Read();
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    void* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<platform::GlBackend> gpu_;
    int width_ = 0, height_ = 0;
};

// Pixel at (x, y) with y counted from the top, as RGB in 0..255.
glm::ivec3 PixelAt(const std::vector<uint8_t>& rgba, int width, int x, int y);

}  // namespace rendertest

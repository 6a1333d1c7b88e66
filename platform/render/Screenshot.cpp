/*
 * Encodes tightly packed RGBA pixels as a PNG, refusing empty sizes and buffers too short for
 * width times height pixels.
 */
#include "platform/render/Screenshot.h"

#include <stb/stb_image_write.h>

namespace platform {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) return false;
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace platform

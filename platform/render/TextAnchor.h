#pragma once
// Where text (or a block of laid-out children) sits inside its rectangle.

#include <optional>
#include <string>

#include <glm/glm.hpp>

namespace platform {

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

std::optional<TextAnchor> TextAnchorFromName(const std::string& name);
const char* TextAnchorName(TextAnchor a);
// Fractions of the free space left of / below the content: x 0 left .. 1
// right, y 0 bottom .. 1 top (upper rows are y 1).
glm::vec2 TextAnchorFraction(TextAnchor a);

}  // namespace platform

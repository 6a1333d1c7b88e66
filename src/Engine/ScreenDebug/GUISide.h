#pragma once

#include <cstdint>

namespace Engine::ScreenDebug {

// Horizontal alignment of a debug row's text.
enum class GUISide : int32_t { Left = 0, Right = 1 };

}  // namespace Engine::ScreenDebug

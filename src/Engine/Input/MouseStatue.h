#pragma once

#include <cstdint>

namespace Engine::Input {

// State of the primary pointer button in the current frame.
enum class MouseStatue : int32_t {
    Non = -1,  // no press, or input disabled
    Idle = 0,  // held down since an earlier frame
    Down = 1,  // pressed in this frame
    Up = 2,    // released in this frame
};

}  // namespace Engine::Input

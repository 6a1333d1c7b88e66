#pragma once

#include <cstdint>

namespace Engine::Physic {

// Which fixed plane a CrossRay casts against.
enum class NormalAxis : int32_t {
    Vertical = 0,    // z = -offset, facing forward
    Horizontal = 1,  // y = offset, facing up (the ground)
};

}  // namespace Engine::Physic

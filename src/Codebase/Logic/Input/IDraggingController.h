#pragma once

#include <glm/glm.hpp>

#include "platform/core/Callback.h"

namespace Codebase::Logic::Input {

// Movement deltas of a drag, already scaled to world units.
class IDraggingController {
public:
    virtual ~IDraggingController() = default;
    virtual platform::Callback<glm::vec3>& MovePosition() = 0;
};

}  // namespace Codebase::Logic::Input

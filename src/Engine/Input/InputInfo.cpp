/*
 * Reads the pointer's current screen position as a 3D point, giving the origin when no runtime
 * exists.
 */
#include "Engine/Input/InputInfo.h"

#include "platform/core/Runtime.h"

namespace Engine::Input {

glm::vec3 InputInfo::PointerPosition() {
    const platform::Runtime* rt = platform::Runtime::CurrentOrNull();
    if (!rt) return glm::vec3(0.0f);
    const glm::vec2 p = const_cast<platform::Runtime*>(rt)->GetPointer().Position();
    return {p.x, p.y, 0.0f};
}

}  // namespace Engine::Input

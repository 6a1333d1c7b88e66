/*
 * Polls the mouse state each frame and, on a press, casts from the main camera through the pointer
 * in search of a box collider.
 */
#include "Examples/PhysicsExample.h"

#include <string>

#include "Engine/Input/ControllerInputs.h"
#include "Physic/RaycastHits.h"
#include "platform/core/Runtime.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"

namespace Examples {

void PhysicsExample::OnFrame() {
    using Engine::Input::ControllerInputs;
    using Engine::Input::MouseStatue;
    if (ControllerInputs::GetMouseState() != MouseStatue::Down) return;
    auto* box = ::Physic::RaycastHits::GetColliderHitedRaycast<platform::BoxCollider>(
        platform::Camera::Main(), ::Physic::RaycastHits::PointerPosition());
    // The owner's name comes first, then the collider's type name in brackets. A null box gives an
    // empty string, so a miss still writes a line.
    GetRuntime().GetLog().Info(box ? box->Owner().Name() + " (" + box->TypeName() + ")" : std::string());
}

}  // namespace Examples

PLATFORM_REGISTER_COMPONENT(Examples::PhysicsExample, "Examples.PhysicsExample")

/*
 * Computes a navigation box's world transform and tells the navigation world when a box changes.
 */
#include "platform/navigation/NavWalkable.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/BoxCollider.h"

namespace platform {

glm::mat4 NavGeometry::BoxToWorld() const {
    glm::vec3 size = size_, center = center_;
    if (useCollider_) {
        if (const auto* box = FindComponent<BoxCollider>()) {
            size = box->Size();
            center = box->Center();
        }
    }
    // The unit cube is scaled first, then shifted by center, then moved by the node, so center is
    // in node units and is not multiplied by size.
    return glm::scale(glm::translate(Node().WorldMatrix(), center), size);
}

void NavGeometry::MarkChanged() {
    if (!HasOwner()) return;
    if (auto* w = GetRuntime().FindSubsystem<NavigationWorld>()) w->MarkGeometryChanged();
}

}  // namespace platform

PLATFORM_REGISTER_COMPONENT(platform::NavGeometry, "Platform.NavGeometry")
PLATFORM_REGISTER_COMPONENT(platform::NavWalkable, "Platform.NavWalkable")
PLATFORM_REGISTER_COMPONENT(platform::NavObstacle, "Platform.NavObstacle")

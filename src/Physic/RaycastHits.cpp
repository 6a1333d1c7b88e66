/*
 * Answers what lies under a screen point in two separate ways: the UI overloads hand the point to
 * a graphic ray caster, while the collider overloads shoot a camera ray into the physics world.
 * Overloads without a position read the pointer at the moment of the call and forward it. The
 * collider lookups all end in HitObject, which makes the one physics cast.
 */
#include "Physic/RaycastHits.h"

#include "Engine/Input/InputInfo.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Runtime.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/ui/UiEventSystem.h"

namespace Physic {

glm::vec3 RaycastHits::PointerPosition() { return Engine::Input::InputInfo::PointerPosition(); }

RaycastHits::Results RaycastHits::GetRaycastResults(GraphicRaycaster graphicRaycaster) {
    return GetRaycastResults(std::move(graphicRaycaster), PointerPosition());
}

RaycastHits::Results RaycastHits::GetRaycastResults(GraphicRaycaster graphicRaycaster, glm::vec3 position) {
    platform::UiPointerEventData data(platform::UiEventSystem::Current());
    data.position = glm::vec2(position.x, position.y);
    Results results;
    graphicRaycaster->Raycast(data, results);  // throws NullReferenceException when missing
    return results;
}

platform::SceneObject* RaycastHits::GetColliderHitedRaycast(platform::Camera* main, int32_t layerMask) {
    return GetColliderHitedRaycast(main, PointerPosition(), layerMask);
}

platform::SceneObject* RaycastHits::GetColliderHitedRaycast(platform::Camera* main, glm::vec3 position,
                                                            int32_t layerMask) {
    // Passing the mask by address keeps an explicit 0 apart from no mask at all, which HitObject
    // reads from a null pointer.
    const uint32_t mask = static_cast<uint32_t>(layerMask);
    return HitObject(main, position, &mask);
}

platform::SceneObject* RaycastHits::HitObject(platform::Camera* main, glm::vec3 position, const uint32_t* layerMask) {
    if (!main) throw platform::NullReferenceException("Object reference not set to an instance of an object.");
    const platform::Ray ray = main->ScreenPointToRay(position);
    platform::RaycastHit hit;
    // The camera also supplies the physics world through its runtime.
    auto& physics = main->GetRuntime().GetSubsystem<platform::PhysicsWorld>();
    const bool found = layerMask ? physics.Raycast(ray.origin, ray.direction, hit, kMaxDistance, *layerMask)
                                 : physics.Raycast(ray.origin, ray.direction, hit, kMaxDistance);
    if (!found) return nullptr;
    // The collider reference may resolve to null; that hit is reported as nothing found.
    platform::Collider* c = hit.collider.Get();
    return c ? &c->Owner() : nullptr;
}

}  // namespace Physic

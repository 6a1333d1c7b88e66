#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/ui/UiRayCaster.h"

namespace Physic {

// What lies under a screen point: UI elements (graphic ray caster) and the
// scene object of the first collider a camera ray hits. Screen points are
// pixels, origin bottom left; only x and y are used.
class RaycastHits {
public:
    using GraphicRaycaster = platform::Ref<platform::UiRayCaster>;
    using Results = std::vector<platform::UiRaycastResult>;
    // Longest physics cast, world units.
    static constexpr float kMaxDistance = 300.0f;

    // A new list, topmost first; empty when nothing is under the point.
    static Results GetRaycastResults(GraphicRaycaster graphicRaycaster);
    static Results GetRaycastResults(GraphicRaycaster graphicRaycaster, glm::vec3 position);

    // First T on the UI objects hit, in the ray caster's order; nullptr when none.
    template <class T>
    static T* ObjectRaycasterCanvas(GraphicRaycaster graphicRaycaster) {
        return ObjectRaycasterCanvas<T>(std::move(graphicRaycaster), PointerPosition());
    }
    template <class T>
    static T* ObjectRaycasterCanvas(GraphicRaycaster graphicRaycaster, glm::vec3 position) {
        for (const auto& hit : GetRaycastResults(std::move(graphicRaycaster), position)) {
            if (platform::SceneObject* o = hit.object.Get())
                if (T* t = o->FindComponent<T>()) return t;
        }
        return nullptr;
    }

    static platform::SceneObject* GetColliderHitedRaycast(platform::Camera* main, int32_t layerMask);
    static platform::SceneObject* GetColliderHitedRaycast(platform::Camera* main, glm::vec3 position,
                                                          int32_t layerMask);
    template <class T>
    static T* GetColliderHitedRaycast(platform::Camera* main, glm::vec3 position, int32_t layerMask) {
        platform::SceneObject* o = GetColliderHitedRaycast(main, position, layerMask);
        return o ? o->FindComponent<T>() : nullptr;
    }
    // On the physics world's default query layers.
    template <class T>
    static T* GetColliderHitedRaycast(platform::Camera* main, glm::vec3 position) {
        platform::SceneObject* o = HitObject(main, position, nullptr);
        return o ? o->FindComponent<T>() : nullptr;
    }

    // The pointer in screen pixels (Engine::Input::InputInfo::PointerPosition).
    static glm::vec3 PointerPosition();

private:
    // layerMask null: the physics world's default query layers.
    static platform::SceneObject* HitObject(platform::Camera* main, glm::vec3 position, const uint32_t* layerMask);
};

}  // namespace Physic

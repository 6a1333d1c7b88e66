#pragma once
// Pointer events of the UI. The event system sends them to the topmost
// ray-cast target under the pointer, or to the nearest parent that handles
// them. Positions are screen pixels, origin bottom left, y up.

#include <glm/glm.hpp>

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace platform {

class UiEventSystem;

struct UiPointerEventData {
    UiPointerEventData() = default;
    explicit UiPointerEventData(UiEventSystem* system) : eventSystem(system) {}
    UiEventSystem* eventSystem = nullptr;
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    // The element first hit by the press (the ray-cast target), if any.
    Ref<SceneObject> pressTarget;
};

class IUiPointerDownHandler {
public:
    virtual ~IUiPointerDownHandler() = default;
    virtual void OnPointerDown(const UiPointerEventData& data) = 0;
};

class IUiPointerUpHandler {
public:
    virtual ~IUiPointerUpHandler() = default;
    virtual void OnPointerUp(const UiPointerEventData& data) = 0;
};

// Press and release over the same handler.
class IUiPointerClickHandler {
public:
    virtual ~IUiPointerClickHandler() = default;
    virtual void OnPointerClick(const UiPointerEventData& data) = 0;
};

}  // namespace platform

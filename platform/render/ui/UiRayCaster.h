#pragma once
// Answers which UI elements of its canvas lie under a screen point: every
// enabled ray-cast-target graphic whose rectangle holds the point, topmost
// first. Sits on the canvas object.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/ui/UiEvents.h"

namespace platform {

class UiGraphic;
class UiCanvas;

struct UiRaycastResult {
    Ref<SceneObject> object;
    Ref<UiGraphic> graphic;
    int sortOrder = 0;  // of the canvas
    int depth = 0;      // draw index in the canvas; higher is on top
};

class UiRayCaster : public Behaviour {
public:
    static void Describe(TypeBuilder<UiRayCaster>&) {}

    // Appends the hits under data.position, topmost first.
    void Raycast(const UiPointerEventData& data, std::vector<UiRaycastResult>& results) const;
    UiCanvas* Canvas() const;
};

}  // namespace platform

#pragma once
// Marks a scene whose UI takes pointer events (one per scene). Without one,
// the UI is drawn and ray-casts still answer, but nothing is pressed.

#include "platform/core/Behaviour.h"
#include "platform/core/TypeBuilder.h"

namespace platform {

class UiEventSystem : public Behaviour {
public:
    static void Describe(TypeBuilder<UiEventSystem>&) {}
    // The first enabled event system of the running scene, or nullptr.
    static UiEventSystem* Current();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform

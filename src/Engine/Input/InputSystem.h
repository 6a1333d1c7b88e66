#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/ui/UiRayCaster.h"

namespace Engine::Input {

// Placed once in the scene: configures the pointer input when created and
// steps InputEvents every frame.
class InputSystem : public platform::Behaviour {
public:
    static void Describe(platform::TypeBuilder<InputSystem>& t) {
        t.Field("_mainGraphicRaycaster", &InputSystem::_mainGraphicRaycaster)
            .Field("_initEnableInput", &InputSystem::_initEnableInput)
            .Field("_passThroughUI", &InputSystem::_passThroughUI)
            .Field("_smoothDrag", &InputSystem::_smoothDrag);
    }

    void OnCreate() override;
    void OnFrame() override;
    // Editor aid: takes the first graphic ray caster of the scene when none is set.
    void OnValidate();

private:
    platform::Ref<platform::UiRayCaster> _mainGraphicRaycaster;
    bool _initEnableInput = false;
    bool _passThroughUI = true;
    float _smoothDrag = 0.0f;
};

}  // namespace Engine::Input

#pragma once

#include "Examples/LevelsLogic.h"
#include "platform/core/Behaviour.h"
#include "platform/core/TypeBuilder.h"

namespace Examples {

// Hooks its LevelsLogic to the level-started and level-failed states while enabled.
class SwitchCamerasExample : public platform::Behaviour {
public:
    static void Describe(platform::TypeBuilder<SwitchCamerasExample>& t) {
        t.Field("_controllerViewCamera", &SwitchCamerasExample::_controllerViewCamera);
    }

    void OnEnable() override;
    void OnDisable() override;

private:
    LevelsLogic _controllerViewCamera;
};

}  // namespace Examples

#pragma once

#include "Engine/ILevelCompleted.h"
#include "platform/core/Behaviour.h"

namespace Examples {

// On a won level, vibrates the device when the first registered switch is on.
class AudioExample : public platform::Behaviour, public Engine::ILevelCompleted {
public:
    void OnEnable() override;
    void OnDisable() override;
    void LevelCompleted() override;
};

}  // namespace Examples

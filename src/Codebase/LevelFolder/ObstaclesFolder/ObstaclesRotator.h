#pragma once
// Spins an obstacle about its own up axis.

#include "platform/core/Behaviour.h"
#include "platform/core/TypeBuilder.h"

namespace Codebase::LevelFolder::ObstaclesFolder {

class ObstaclesRotator : public platform::Behaviour {
public:
    static void Describe(platform::TypeBuilder<ObstaclesRotator>& t) { t.Field("_speed", &ObstaclesRotator::_speed); }

    void OnFrame() override;

private:
    // Degrees per second.
    float _speed = 0.0f;
};

}  // namespace Codebase::LevelFolder::ObstaclesFolder

#pragma once
// Slides an obstacle back and forth, forever, between where it starts and a
// point given in its own space.

#include <glm/glm.hpp>

#include "platform/animation/TweenSystem.h"
#include "platform/core/Behaviour.h"
#include "platform/core/TypeBuilder.h"

namespace Codebase::LevelFolder::ObstaclesFolder {

class ObstaclesMover : public platform::Behaviour {
public:
    static void Describe(platform::TypeBuilder<ObstaclesMover>& t) {
        t.Field("_offsetFromStartPosition", &ObstaclesMover::_offsetFromStartPosition)
            .Field("_timeToMove", &ObstaclesMover::_timeToMove);
    }

    // The far end as a world point: the offset scaled, rotated and placed by
    // the obstacle's own pose.
    glm::vec3 EndPoint() const;
    const platform::TweenHandle& Tween() const { return _tween; }

    void OnStart() override;
    void OnDisable() override;

private:
    glm::vec3 _offsetFromStartPosition{0.0f};
    // Seconds for one way.
    float _timeToMove = 0.0f;
    platform::TweenHandle _tween;
};

}  // namespace Codebase::LevelFolder::ObstaclesFolder

#include "Codebase/LevelFolder/ObstaclesFolder/ObstaclesMover.h"

#include "platform/core/Runtime.h"

namespace Codebase::LevelFolder::ObstaclesFolder {

glm::vec3 ObstaclesMover::EndPoint() const { return glm::vec3(Node().WorldMatrix() * glm::vec4(_offsetFromStartPosition, 1.0f)); }

void ObstaclesMover::OnStart() {
    // The end is a world point used as a local position: level design keeps
    // moving obstacles under a parent placed at the world origin.
    _tween = platform::TweenSystem::MoveLocal(Owner(), EndPoint(), _timeToMove)
                 .SetEase(platform::Ease::Linear)
                 .SetLoops(platform::TweenHandle::kEndless, platform::LoopType::Yoyo);
}

void ObstaclesMover::OnDisable() { _tween.Kill(); }

}  // namespace Codebase::LevelFolder::ObstaclesFolder

PLATFORM_REGISTER_COMPONENT(Codebase::LevelFolder::ObstaclesFolder::ObstaclesMover,
                            "Codebase.LevelFolder.ObstaclesFolder.ObstaclesMover")

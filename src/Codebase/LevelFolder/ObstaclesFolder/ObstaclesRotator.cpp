/*
 * Turns the obstacle a little each frame by speed times frame duration, so a speed of 90 gives 90
 * degrees per second at any frame rate.
 */
#include "Codebase/LevelFolder/ObstaclesFolder/ObstaclesRotator.h"

#include "platform/core/Runtime.h"

namespace Codebase::LevelFolder::ObstaclesFolder {

void ObstaclesRotator::OnFrame() {
    Node().Rotate(glm::vec3(0.0f, _speed * GetRuntime().GetTime().DeltaTime(), 0.0f));
}

}  // namespace Codebase::LevelFolder::ObstaclesFolder

PLATFORM_REGISTER_COMPONENT(Codebase::LevelFolder::ObstaclesFolder::ObstaclesRotator,
                            "Codebase.LevelFolder.ObstaclesFolder.ObstaclesRotator")

#pragma once

#include <glm/glm.hpp>

#include "platform/core/TypeBuilder.h"

namespace example1 {

struct EnemySettings {
    float hitPoint = 20.0f;
    float movingSpeed = 2.5f;   // world units per second
    float lookingSpeed = 6.0f;  // forward-vector units per second
    glm::vec2 rangeX{-6.0f, 6.0f};  // world x of the points it walks to (min, max)
    glm::vec2 rangeZ{-6.0f, 6.0f};

    static void Describe(platform::TypeBuilder<EnemySettings>& t) {
        t.Field("hitPoint", &EnemySettings::hitPoint, platform::FieldRange<float>{0.0f, 1e6f})
            .Field("movingSpeed", &EnemySettings::movingSpeed, platform::FieldRange<float>{0.0f, 100.0f})
            .Field("lookingSpeed", &EnemySettings::lookingSpeed, platform::FieldRange<float>{0.0f, 1000.0f})
            .Field("rangeX", &EnemySettings::rangeX)
            .Field("rangeZ", &EnemySettings::rangeZ);
    }
};

}  // namespace example1

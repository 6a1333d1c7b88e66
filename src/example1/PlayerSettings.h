#pragma once

#include "platform/core/TypeBuilder.h"

namespace example1 {

struct PlayerSettings {
    float hitPoint = 100.0f;
    float damage = 10.0f;
    float movingSpeed = 5.0f;   // world units per second at full deflection
    float lookingSpeed = 10.0f;  // forward-vector units per second

    static void Describe(platform::TypeBuilder<PlayerSettings>& t) {
        t.Field("hitPoint", &PlayerSettings::hitPoint)
            .Field("damage", &PlayerSettings::damage)
            .Field("movingSpeed", &PlayerSettings::movingSpeed)
            .Field("lookingSpeed", &PlayerSettings::lookingSpeed);
    }
};

}  // namespace example1

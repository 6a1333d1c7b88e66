/*
 * Holds the player's starting strength and speeds, and describes them to the type registry by name
 * with their allowed ranges.
 */
#pragma once

#include "platform/core/TypeBuilder.h"

namespace example1 {

struct PlayerSettings {
    // Only the starting value; Player::OnKill doubles the live one, not this field.
    float hitPoint = 100.0f;
    float damage = 10.0f;
    // example2::Player uses its own constants for both speeds, so these two fields do not affect
    // it.
    float movingSpeed = 5.0f;   // world units per second at full deflection
    float lookingSpeed = 10.0f;  // forward-vector units per second

    static void Describe(platform::TypeBuilder<PlayerSettings>& t) {
        t.Field("hitPoint", &PlayerSettings::hitPoint, platform::FieldRange<float>{0.0f, 1e6f})
            .Field("damage", &PlayerSettings::damage, platform::FieldRange<float>{0.0f, 1e6f})
            .Field("movingSpeed", &PlayerSettings::movingSpeed, platform::FieldRange<float>{0.0f, 100.0f})
            .Field("lookingSpeed", &PlayerSettings::lookingSpeed, platform::FieldRange<float>{0.0f, 1000.0f});
    }
};

}  // namespace example1

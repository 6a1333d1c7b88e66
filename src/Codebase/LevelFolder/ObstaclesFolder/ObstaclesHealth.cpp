/*
 * Keeps an obstacle's remaining health, shows it as text if a text element is set, and destroys
 * the owner at 0.
 */
#include "Codebase/LevelFolder/ObstaclesFolder/ObstaclesHealth.h"

#include <string>

#include "Engine/Math/Math.h"
#include "platform/core/Runtime.h"

namespace Codebase::LevelFolder::ObstaclesFolder {

void ObstaclesHealth::OnCreate() {
    _health = _startHealth;
    ShowHealth();
}

void ObstaclesHealth::ShowHealth() {
    if (_hpText) _hpText->SetText(std::to_string(_health));
}

void ObstaclesHealth::TakeDamage(int32_t damage) {
    // Widened to 64 bits so the subtraction can't overflow. The upper bound makes negative damage
    // harmless: from 5, damage 8 gives -3 and is clamped to 0, damage -2 gives 7 and stays 5.
    _health = Engine::Math::Math::Clamp(int64_t{_health} - damage, 0, _health);
    ShowHealth();
    if (_health <= 0) Die();
}

void ObstaclesHealth::Die() {
    // Already breaking this frame: one effect only.
    if (Owner().IsDestroyRequested()) return;
    if (!_dontUseFX && _fx)
        GetRuntime().Copy(*_fx, Node().Position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), nullptr);
    GetRuntime().Destroy(Owner());
}

}  // namespace Codebase::LevelFolder::ObstaclesFolder

PLATFORM_REGISTER_COMPONENT(Codebase::LevelFolder::ObstaclesFolder::ObstaclesHealth,
                            "Codebase.LevelFolder.ObstaclesFolder.ObstaclesHealth")

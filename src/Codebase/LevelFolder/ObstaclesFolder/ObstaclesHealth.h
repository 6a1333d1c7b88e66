#pragma once
// An obstacle's health: it breaks (optional effect, then the obstacle goes)
// when the health reaches 0.

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/TextElement.h"

namespace Codebase::LevelFolder::ObstaclesFolder {

class ObstaclesHealth : public platform::Behaviour {
public:
    static void Describe(platform::TypeBuilder<ObstaclesHealth>& t) {
        t.Field("_hpText", &ObstaclesHealth::_hpText)
            .Field("_startHealth", &ObstaclesHealth::_startHealth)
            .Field("_dontUseFX", &ObstaclesHealth::_dontUseFX)
            .Field("_fx", &ObstaclesHealth::_fx);
    }

    int32_t Health() const { return _health; }
    // Health never rises and never goes below 0.
    void TakeDamage(int32_t damage);
    void Die();

    void OnCreate() override;

private:
    void ShowHealth();

    platform::Ref<platform::TextElement> _hpText;
    int32_t _startHealth = 0;
    bool _dontUseFX = false;
    // Template of the break effect, copied where the obstacle stood.
    platform::Ref<platform::SceneObject> _fx;
    int32_t _health = 0;
};

}  // namespace Codebase::LevelFolder::ObstaclesFolder

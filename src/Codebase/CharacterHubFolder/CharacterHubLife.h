#pragma once
// A hub's health. Announces its maximum and current health on the first frame.

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Callback.h"
#include "platform/core/TypeBuilder.h"

namespace Codebase::CharacterHubFolder {

class CharacterHubLife : public platform::Behaviour {
public:
    static void Describe(platform::TypeBuilder<CharacterHubLife>& t) {
        t.Field("_healthCount", &CharacterHubLife::_healthCount);
    }

    int32_t HealthCount() const { return _healthCount; }
    int32_t CurrentHealth() const { return _currentHealth; }
    platform::Callback<int32_t>& HealthChanged() { return _healthChanged; }
    platform::Callback<int32_t>& MaxHealthChanged() { return _maxHealthChanged; }

    // Health never rises (a negative damage changes nothing) and never goes
    // below 0; HealthChanged is raised on every call, also at 0.
    void TryAddDamage(int32_t damage);

    void OnStart() override;

private:
    int32_t _healthCount = 0;
    int32_t _currentHealth = 0;
    platform::Callback<int32_t> _healthChanged;
    platform::Callback<int32_t> _maxHealthChanged;
};

}  // namespace Codebase::CharacterHubFolder

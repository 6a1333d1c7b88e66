/*
 * Holds a hub's health and tells listeners about the start values and about each hit.
 */
#include "Codebase/CharacterHubFolder/CharacterHubLife.h"

#include "Engine/Math/Math.h"

namespace Codebase::CharacterHubFolder {

void CharacterHubLife::OnStart() {
    _currentHealth = _healthCount;
    // The maximum goes out first, so listeners know it before the first health value.
    _maxHealthChanged.Invoke(_healthCount);
    _healthChanged.Invoke(_currentHealth);
}

void CharacterHubLife::TryAddDamage(int32_t damage) {
    // The subtraction is done in 64 bits so that extreme damage cannot overflow. With health 10,
    // damage 15 gives -5 and clamps to 0; damage -3 gives 13 and clamps back to 10.
    _currentHealth = Engine::Math::Math::Clamp(int64_t{_currentHealth} - damage, 0, _currentHealth);
    _healthChanged.Invoke(_currentHealth);
}

}  // namespace Codebase::CharacterHubFolder

PLATFORM_REGISTER_COMPONENT(Codebase::CharacterHubFolder::CharacterHubLife, "Codebase.CharacterHubFolder.CharacterHubLife")

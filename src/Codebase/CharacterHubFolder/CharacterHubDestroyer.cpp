/*
 * Listens to its hub's health and, once that is used up, reports the end of the level through the
 * container's bindings and destroys the hub's object. Subscribing in OnStart is paired with
 * OnDestroy, and both tolerate a hub without a root or life.
 */
#include "Codebase/CharacterHubFolder/CharacterHubDestroyer.h"

#include "Codebase/CharacterHubFolder/CharacterHubLife.h"
#include "Codebase/CharacterHubFolder/CharacterHubRoot.h"
#include "Engine/DI/DIContainer.h"
#include "Engine/IMakeCompleted.h"
#include "Engine/IMakeFailed.h"
#include "platform/core/Runtime.h"

namespace Codebase::CharacterHubFolder {

void CharacterHubDestroyer::Describe(platform::TypeBuilder<CharacterHubDestroyer>& t) {
    t.Field("_hubRoot", &CharacterHubDestroyer::_hubRoot).Field("_isPlayer", &CharacterHubDestroyer::_isPlayer);
}

void CharacterHubDestroyer::OnStart() {
    if (_hubRoot && _hubRoot->Life())
        _hubRoot->Life()->HealthChanged().Subscribe(this, &CharacterHubDestroyer::OnHealthChanged);
}

void CharacterHubDestroyer::OnDestroy() {
    if (_hubRoot && _hubRoot->Life())
        _hubRoot->Life()->HealthChanged().Unsubscribe(this, &CharacterHubDestroyer::OnHealthChanged);
}

void CharacterHubDestroyer::OnHealthChanged(int32_t health) {
    // HealthChanged is also raised at start and on every hit that leaves health, so those values
    // are filtered out here.
    if (health > 0) return;
    using Engine::DI::DIContainer;
    if (_isPlayer)
        DIContainer::GetBindingAsSingle<Engine::IMakeFailed>()->MakeFailed();
    else
        DIContainer::GetBindingAsSingle<Engine::IMakeCompleted>()->MakeCompleted();
    // Comes after the report, since destroying the owner ends this component too.
    GetRuntime().Destroy(Owner());
}

}  // namespace Codebase::CharacterHubFolder

PLATFORM_REGISTER_COMPONENT(Codebase::CharacterHubFolder::CharacterHubDestroyer,
                            "Codebase.CharacterHubFolder.CharacterHubDestroyer")

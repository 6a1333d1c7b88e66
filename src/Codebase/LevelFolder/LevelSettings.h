#pragma once
// What a level's battle consists of: the hubs and each side's spawn and
// target points.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeBuilder.h"

namespace Codebase::CharacterHubFolder {
class PlayerHub;
class EnemyHub;
class SelectedTargetPositionService;
}  // namespace Codebase::CharacterHubFolder

namespace Codebase::LevelFolder {

class LevelSettings : public platform::Behaviour {
public:
    static void Describe(platform::TypeBuilder<LevelSettings>& t);

    CharacterHubFolder::PlayerHub* PlayerHub() const { return _playerHub.Get(); }
    const std::vector<platform::Ref<CharacterHubFolder::EnemyHub>>& EnemyHubs() const { return _enemyHubs; }
    CharacterHubFolder::SelectedTargetPositionService* PlayerTarget() const { return _playerTarget.Get(); }
    // Shared by every enemy hub.
    CharacterHubFolder::SelectedTargetPositionService* EnemyTarget() const { return _enemyTarget.Get(); }

private:
    platform::Ref<CharacterHubFolder::PlayerHub> _playerHub;
    std::vector<platform::Ref<CharacterHubFolder::EnemyHub>> _enemyHubs;
    platform::Ref<CharacterHubFolder::SelectedTargetPositionService> _playerTarget;
    platform::Ref<CharacterHubFolder::SelectedTargetPositionService> _enemyTarget;
};

}  // namespace Codebase::LevelFolder

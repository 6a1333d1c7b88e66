#pragma once
// The model sets offered to the player's side and to the enemy side. A
// negative index means "not chosen yet": the first request draws one from
// the run's random source and keeps it for every later level of the run.

#include <cstdint>
#include <vector>

#include "Codebase/Data/ModelsContainer.h"
#include "Codebase/Services/ICharacterModelsService.h"
#include "Engine/DI/IDependency.h"
#include "platform/core/Asset.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeBuilder.h"

namespace Codebase::Services {

class CharacterTypeData : public platform::Asset, public ICharacterModelsService, public Engine::DI::IDependency {
public:
    static void Describe(platform::TypeBuilder<CharacterTypeData>& t) {
        t.Field("_playerModels", &CharacterTypeData::_playerModels)
            .Field("_playerIndex", &CharacterTypeData::_playerIndex)
            .Field("_enemyModels", &CharacterTypeData::_enemyModels)
            .Field("_enemyIndex", &CharacterTypeData::_enemyIndex);
    }

    // Empty when the side offers no set.
    platform::Ref<Data::ModelsContainer> GetPlayerModel() override;
    platform::Ref<Data::ModelsContainer> GetEnemyModel() override;
    // The single ICharacterModelsService of the container.
    void Inject() override;

    int32_t PlayerIndex() const { return _playerIndex; }
    int32_t EnemyIndex() const { return _enemyIndex; }

    // Reads the fields, then checks them (file and field named on failure).
    void ReadJson(const nlohmann::json& j, platform::LoadContext& ctx) override;

private:
    platform::Ref<Data::ModelsContainer> Choose(const std::vector<platform::Ref<Data::ModelsContainer>>& models,
                                                int32_t& index);

    std::vector<platform::Ref<Data::ModelsContainer>> _playerModels;
    int32_t _playerIndex = -1;
    std::vector<platform::Ref<Data::ModelsContainer>> _enemyModels;
    int32_t _enemyIndex = -1;
};

}  // namespace Codebase::Services

/*
 * Offers each side one model set and remembers which. ReadJson fills the lists and indexes and
 * then checks them; the getters both go through Choose, which may write the drawn index back into
 * the asset. The player's and the enemy's draws are independent, so both sides can end up with the
 * same position in their lists.
 */
#include "Codebase/Services/CharacterTypeData.h"

#include "Engine/DI/DIContainer.h"
#include <string>

#include "platform/core/LoadContext.h"
#include "platform/core/Runtime.h"
#include "platform/core/TypeRegistry.h"

namespace Codebase::Services {

namespace {
// Reports each empty entry by its position, such as /_playerModels/1. With two sets the indexes
// -1, 0 and 1 pass and 2 is reported; with no sets only a negative index passes.
void CheckSide(const std::vector<platform::Ref<Data::ModelsContainer>>& models, int32_t index, const char* modelsField,
               const char* indexField, platform::LoadContext& ctx) {
    for (size_t i = 0; i < models.size(); ++i)
        if (!models[i]) ctx.FailAt(std::string("/") + modelsField + "/" + std::to_string(i), "the model set is missing");
    // Negative: chosen at the first request; otherwise one of the sets.
    if (index >= static_cast<int32_t>(models.size()))
        ctx.FailAt(std::string("/") + indexField, "the index is negative or names one of the sets");
}
}  // namespace

void CharacterTypeData::ReadJson(const nlohmann::json& j, platform::LoadContext& ctx) {
    // The base call must come first, since the checks below look at the fields it fills.
    platform::Asset::ReadJson(j, ctx);
    CheckSide(_playerModels, _playerIndex, "_playerModels", "_playerIndex", ctx);
    CheckSide(_enemyModels, _enemyIndex, "_enemyModels", "_enemyIndex", ctx);
}

// The index is taken by reference, so a draw lands in the side's own member. With three sets and
// index -1, a draw of 2 is stored, and later calls skip the draw and return the third set.
platform::Ref<Data::ModelsContainer> CharacterTypeData::Choose(
    const std::vector<platform::Ref<Data::ModelsContainer>>& models, int32_t& index) {
    // Leaves before the draw: the range would be empty, and the index stays negative.
    if (models.empty()) return {};
    if (index < 0) index = platform::Runtime::Current().GetRandom().Range(0, static_cast<int>(models.size()));
    // An index set in the file beyond the list offers no set.
    if (index >= static_cast<int32_t>(models.size())) return {};
    return models[static_cast<size_t>(index)];
}

platform::Ref<Data::ModelsContainer> CharacterTypeData::GetPlayerModel() { return Choose(_playerModels, _playerIndex); }

platform::Ref<Data::ModelsContainer> CharacterTypeData::GetEnemyModel() { return Choose(_enemyModels, _enemyIndex); }

void CharacterTypeData::Inject() { Engine::DI::DIContainer::RegisterAsSingle<ICharacterModelsService>(this); }

}  // namespace Codebase::Services

PLATFORM_REGISTER_ASSET(Codebase::Services::CharacterTypeData, "Codebase.Services.CharacterTypeData")

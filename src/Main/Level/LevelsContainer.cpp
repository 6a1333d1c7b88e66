/*
 * Looks up level templates by index and offers the first group to the rest of the game through the
 * DI container.
 */
#include "Main/Level/LevelsContainer.h"

#include <memory>

#include "Engine/DI/DIContainer.h"
#include "platform/core/Exceptions.h"

namespace Main::Level {

platform::Ref<platform::SceneObject> LevelsContainer::LevelsGroup::GetLevelTemplate(int idLevel) const {
    // Valid ids run from 0 to totalLevels() - 1: with three templates 2 passes and 3 throws, and
    // an empty group rejects 0 too.
    if (idLevel < 0 || idLevel >= totalLevels()) throw platform::ArgumentOutOfRangeException("");
    return _levels[static_cast<size_t>(idLevel)];
}

void LevelsContainer::Inject() {
    if (m_LevelsGroup.empty()) throw platform::IndexOutOfRangeException("Index was outside the bounds of the array.");
    Engine::DI::DIContainer::RegisterAsSingle<ILevelsGroup>(std::make_shared<LevelsGroup>(m_LevelsGroup.front()));
}

}  // namespace Main::Level

PLATFORM_REGISTER_ASSET(Main::Level::LevelsContainer, "Main.Level.LevelsContainer")
PLATFORM_REGISTER_RECORD(Main::Level::LevelsContainer::LevelsGroup, "Main.Level.LevelsContainer+LevelsGroup")

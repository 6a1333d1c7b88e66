/*
 * Picks the level to show, sets it up and tells those waiting for it. OnEnable resolves the
 * template group and the progress data first, because InitializeLevel reads both. A level found in
 * the scene and one copied from a template both end in DefineLevel, which initializes it before
 * calling the queued subscribers. Later subscribers are called at once.
 */
#include "Main/Level/LevelsManager.h"

#include <algorithm>

#include "Engine/DI/DIContainer.h"
#include "Main/Level/ILevelsData.h"
#include "Main/Level/ILevelsGroup.h"
#include "Main/Level/Level.h"
#include "Main/Level/LevelInfoSO.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Runtime.h"

namespace Main::Level {

using Engine::DI::DIContainer;

namespace {
template <class T>
Engine::DI::Binding<T> RequireSingle() {
    const auto& binding = DIContainer::GetBindingAsSingle<T>();
    if (binding == nullptr) throw platform::NullReferenceException("");
    return binding;
}
}  // namespace

void LevelsManager::Inject() { DIContainer::RegisterAsSingle<ILevelsManager>(this); }

void LevelsManager::OnEnable() {
    m_LevelContainer = RequireSingle<ILevelsGroup>();
    m_LevelData = RequireSingle<ILevelsData>();
    InitializeLevel();
}

int LevelsManager::totalLevels() {
    // A caller may ask before OnEnable has run, so the group is resolved on first use and kept.
    if (m_LevelContainer == nullptr) m_LevelContainer = RequireSingle<ILevelsGroup>();
    return m_LevelContainer->totalLevels();
}

platform::Ref<LevelInfoSO> LevelsManager::levelInfo() const {
    // Still null while DefineLevel calls the subscribers, although level() already answers by
    // then.
    if (!_isLevelLoaded || !_level) return nullptr;
    return _level->levelInfo();
}

void LevelsManager::InitializeLevel() {
    if (m_LevelData->isTestingMode()) {
        // Without a Level in the scene, testing mode goes on to the template path below, with the
        // index that idLevel() gives.
        if (Level* present = GetRuntime().FindFirstComponent<Level>()) {
            DefineLevel(present);
            return;
        }
    }
    const platform::Ref<platform::SceneObject> levelTemplate = m_LevelContainer->GetLevelTemplate(m_LevelData->idLevel());
    if (levelTemplate == nullptr) throw platform::NullReferenceException("Level has a null value!...");
    platform::SceneObject& copy = GetRuntime().Copy(*levelTemplate, _levelsContents.Get());
    DefineLevel(copy.FindComponent<Level>());
}

void LevelsManager::DefineLevel(Level* level) {
    if (!level) throw platform::ArgumentNullException("");
    _level = level;
    level->Initialize(this);
    // Subscribers called here still see isLevelLoaded false.
    for (size_t i = 0; i < m_LevelLoadedEvets.size(); ++i) m_LevelLoadedEvets[i](*level);
    // Set only after the loop, so a subscription made from inside a callback joins the list
    // instead of being called at once.
    _isLevelLoaded = true;
}

void LevelsManager::SubscribeLevelLoaded(const LevelLoadedAction& action) {
    if (!action) throw platform::ArgumentNullException("");
    if (_isLevelLoaded) {
        action(*_level);
        return;
    }
    // An equal action is kept once, so subscribing twice before the load gives one call.
    if (std::find(m_LevelLoadedEvets.begin(), m_LevelLoadedEvets.end(), action) == m_LevelLoadedEvets.end())
        m_LevelLoadedEvets.push_back(action);
}

}  // namespace Main::Level

PLATFORM_REGISTER_COMPONENT(Main::Level::LevelsManager, "Main.Level.LevelsManager")

#pragma once
// Shows one level per load of the main scene: the template named by the
// saved progress, copied under _levelsContents and initialized, or in
// testing mode a level already placed in the scene.

#include <vector>

#include "Engine/DI/Binding.h"
#include "Engine/DI/IDependency.h"
#include "Main/Level/ILevelsManager.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeBuilder.h"

namespace Main::Level {

class ILevelsData;
class ILevelsGroup;

class LevelsManager : public platform::Behaviour, public ILevelsManager, public Engine::DI::IDependency {
public:
    static void Describe(platform::TypeBuilder<LevelsManager>& t) {
        t.Field("_levelsContents", &LevelsManager::_levelsContents);
    }

    bool isLevelLoaded() const override { return _isLevelLoaded; }
    int totalLevels() override;
    Level* level() const override { return _level.Get(); }
    platform::Ref<LevelInfoSO> levelInfo() const override;
    void SubscribeLevelLoaded(const LevelLoadedAction& action) override;

    void Inject() override;
    void OnEnable() override;

private:
    void InitializeLevel();
    void DefineLevel(Level* level);

    platform::Ref<platform::SceneObject> _levelsContents;
    Engine::DI::Binding<ILevelsData> m_LevelData;
    Engine::DI::Binding<ILevelsGroup> m_LevelContainer;
    platform::Ref<Level> _level;
    bool _isLevelLoaded = false;
    std::vector<LevelLoadedAction> m_LevelLoadedEvets;
};

}  // namespace Main::Level

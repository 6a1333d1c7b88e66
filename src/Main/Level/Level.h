#pragma once
// The root of a level template: what the level is and how it is set up.

#include "Main/Level/ILevel.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeBuilder.h"

namespace Codebase::LevelFolder {
class LevelInitializer;
class LevelSettings;
}  // namespace Codebase::LevelFolder
namespace Codebase::Data {
class LevelVisualSettings;
}

namespace Main::Level {

class ILevelsManager;
class LevelInfoSO;

class Level : public platform::Behaviour, public ILevel {
public:
    static void Describe(platform::TypeBuilder<Level>& t);

    platform::Ref<LevelInfoSO> levelInfo() const override { return _levelInfo; }
    ILevelsManager* levelsManager() const { return _levelsManager; }

    // Stores the manager, then builds the battle field.
    virtual void Initialize(ILevelsManager* levelsManager);

private:
    platform::Ref<LevelInfoSO> _levelInfo;
    platform::Ref<Codebase::LevelFolder::LevelInitializer> _levelInitializer;
    platform::Ref<Codebase::LevelFolder::LevelSettings> _levelSettings;
    platform::Ref<Codebase::Data::LevelVisualSettings> _levelVisualSettings;
    // The scene's manager; lives as long as the level.
    ILevelsManager* _levelsManager = nullptr;
};

}  // namespace Main::Level

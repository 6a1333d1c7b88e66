/*
 * Ties a level's four references to the field names they are registered under, and starts its
 * setup by passing both settings objects to the level initializer.
 */
#include "Main/Level/Level.h"

#include "Codebase/Data/LevelVisualSettings.h"
#include "Codebase/LevelFolder/LevelInitializer.h"
#include "Codebase/LevelFolder/LevelSettings.h"
#include "Main/Level/LevelInfoSO.h"

namespace Main::Level {

void Level::Describe(platform::TypeBuilder<Level>& t) {
    t.Field("_levelInfo", &Level::_levelInfo)
        .Field("_levelInitializer", &Level::_levelInitializer)
        .Field("_levelSettings", &Level::_levelSettings)
        .Field("_levelVisualSettings", &Level::_levelVisualSettings);
}

void Level::Initialize(ILevelsManager* levelsManager) {
    // Stored before the initializer runs, so levelsManager() already returns it during the setup
    // below.
    _levelsManager = levelsManager;
    _levelInitializer->Initialize(_levelSettings.Get(), _levelVisualSettings.Get());
}

}  // namespace Main::Level

PLATFORM_REGISTER_COMPONENT(Main::Level::Level, "Main.Level.Level")
PLATFORM_REGISTER_ASSET(Main::Level::LevelInfoSO, "Main.Level.LevelInfoSO")

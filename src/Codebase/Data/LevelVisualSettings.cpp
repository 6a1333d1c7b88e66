/*
 * Binds a level's colour set to its field names and registers the type as an asset. The values
 * then leave through the header's getters: LevelVisualizer takes the materials and the text
 * colour, LevelInitializer the model source.
 */
#include "Codebase/Data/LevelVisualSettings.h"

#include "Codebase/Services/CharacterTypeData.h"

namespace Codebase::Data {

void LevelVisualSettings::Describe(platform::TypeBuilder<LevelVisualSettings>& t) {
    t.Field("_obstaclesMaterial", &LevelVisualSettings::_obstaclesMaterial)
        .Field("_groundMaterial", &LevelVisualSettings::_groundMaterial)
        .Field("_cloneEnableMaterial", &LevelVisualSettings::_cloneEnableMaterial)
        .Field("_cloneNegativeEnableMaterial", &LevelVisualSettings::_cloneNegativeEnableMaterial)
        .Field("_cloneDisableMaterial", &LevelVisualSettings::_cloneDisableMaterial)
        .Field("_enemyBaseMaterial", &LevelVisualSettings::_enemyBaseMaterial)
        .Field("_textCloneMaterial", &LevelVisualSettings::_textCloneMaterial)
        .Field("_characterModels", &LevelVisualSettings::_characterModels);
}

}  // namespace Codebase::Data

PLATFORM_REGISTER_ASSET(Codebase::Data::LevelVisualSettings, "Codebase.Data.LevelVisualSettings")

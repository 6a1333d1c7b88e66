/*
 * Registers the root's part references under their field names and looks up the current model
 * visualizer through the skin model creator.
 */
#include "Codebase/CharacterFolder/CharacterRoot.h"

#include "Codebase/CharacterFolder/Character.h"
#include "Codebase/CharacterFolder/CharacterAnimator.h"
#include "Codebase/CharacterFolder/CharacterDestroyer.h"
#include "Codebase/CharacterFolder/CharacterMover/CharacterNavMeshMover.h"
#include "Codebase/CharacterFolder/CharacterStateSystemFolder/StateFolder/BattleState.h"
#include "Codebase/CharacterFolder/Visualize/CharacterSkinModelCreator.h"
#include "Codebase/CharacterFolder/Visualize/CharacterVisualizer.h"
#include "Codebase/UIFolder/PowerUI.h"
#include "platform/core/TypeRegistry.h"

namespace Codebase::CharacterFolder {

void CharacterRoot::Describe(platform::TypeBuilder<CharacterRoot>& t) {
    // Each string is the name its member is registered under, so a renamed member and its string
    // should be changed together.
    t.Field("_animator", &CharacterRoot::_animator)
        .Field("_characterModelContainer", &CharacterRoot::_characterModelContainer)
        .Field("_characterMover", &CharacterRoot::_characterMover)
        .Field("_character", &CharacterRoot::_character)
        .Field("_destroyer", &CharacterRoot::_destroyer)
        .Field("_powerUI", &CharacterRoot::_powerUI)
        .Field("_battleState", &CharacterRoot::_battleState);
}

// Asks the creator on every call instead of keeping a copy, so the result follows the creator's
// current model.
platform::Ref<CharacterRoot::CharacterVisualizerType> CharacterRoot::Visualizer() const {
    // Without a creator the result is an empty reference, which callers have to test before use.
    if (!_characterModelContainer) return {};
    return _characterModelContainer->CharacterVisualizer();
}

}  // namespace Codebase::CharacterFolder

PLATFORM_REGISTER_COMPONENT(Codebase::CharacterFolder::CharacterRoot, "Codebase.CharacterFolder.CharacterRoot")

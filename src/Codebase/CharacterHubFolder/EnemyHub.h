/*
 * Extends the common hub root with a reference to the controller that presses for it.
 */
#pragma once

#include "Codebase/CharacterHubFolder/CharacterHubRoot.h"

namespace Codebase::Logic::AddForce::ClickController {
class ArtificialIntelligenceClickController;
}

namespace Codebase::CharacterHubFolder {

// An enemy hub, pressed by its own timer-driven controller.
class EnemyHub : public CharacterHubRoot {
public:
    // Hides the static Describe of the base class, so it has to bring in the base fields itself.
    static void Describe(platform::TypeBuilder<EnemyHub>& t);

    // May be null, like the parts returned by the root.
    Logic::AddForce::ClickController::ArtificialIntelligenceClickController* ClickController() const {
        return _clickController.Get();
    }

private:
    platform::Ref<Logic::AddForce::ClickController::ArtificialIntelligenceClickController> _clickController;
};

}  // namespace Codebase::CharacterHubFolder

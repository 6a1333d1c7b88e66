/*
 * Passes the pointer's drag steps on as scaled movement deltas through one callback. Drags arrive
 * only between OnEnable and OnDisable.
 */
#include "Codebase/Logic/Input/CharacterDraggingController.h"

#include "Engine/DI/DIContainer.h"
#include "Engine/Input/InputEvents.h"

namespace Codebase::Logic::Input {

void CharacterDraggingController::Inject() { Engine::DI::DIContainer::RegisterAsSingle<IDraggingController>(this); }

void CharacterDraggingController::OnEnable() { Engine::Input::InputEvents::Drag.Subscribe(this); }
void CharacterDraggingController::OnDisable() { Engine::Input::InputEvents::Drag.Unsubscribe(this); }

void CharacterDraggingController::OnDrag(Engine::Input::InputInfo data) {
    // With no listener the step is dropped, not stored up for a later one.
    if (_movePosition.Empty()) return;
    // A 20-pixel step at sensitivity 0.01 goes out as 0.2.
    _movePosition.Invoke(data.lastDaltaDrag() * _sensitivity);
}

}  // namespace Codebase::Logic::Input

PLATFORM_REGISTER_COMPONENT(Codebase::Logic::Input::CharacterDraggingController,
                            "Codebase.Logic.Input.CharacterDraggingController")

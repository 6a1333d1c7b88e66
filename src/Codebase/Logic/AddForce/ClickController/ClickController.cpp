/*
 * Turns drag events into press start and press end, and registers itself as the single
 * IClickController. Two flags decide whether a drag may start a press: one stays set from press
 * start to end, the other until a timer clears it.
 */
#include "Codebase/Logic/AddForce/ClickController/ClickController.h"

#include "Engine/DI/DIContainer.h"
#include "Engine/Input/InputEvents.h"
#include "Main/GameManager.h"

namespace Codebase::Logic::AddForce::ClickController {

using Engine::Input::InputEvents;

void ClickController::Inject() { Engine::DI::DIContainer::RegisterAsSingle<IClickController>(this); }

void ClickController::OnEnable() {
    InputEvents::BeginDrag.Subscribe(this);
    InputEvents::EndDrag.Subscribe(this);
}

void ClickController::OnDisable() {
    InputEvents::EndDrag.Unsubscribe(this);
    InputEvents::BeginDrag.Unsubscribe(this);
}

bool ClickController::CheckAbilityStartClick() const {
    return !_сlickСlamped && !_waitingPressCooldown && GameManager::IsStarted();
}

void ClickController::OnBeginDrag(Engine::Input::InputInfo) {
    if (!CheckAbilityStartClick()) return;
    _сlickСlamped = true;
    _waitingPressCooldown = true;
    _waitRoutine = StartRoutine(WaitAfterStart(_neededStartTime));
    // Counted from the press start, not its end. With 0.1 s, a press held for 0.5 s can be
    // followed at once by another, while one released after 0.03 s blocks new ones for about 0.07
    // s more.
    StartRoutine(PressCooldown(_creationInterval));
}

void ClickController::OnEndDrag(Engine::Input::InputInfo) {
    // The start event has already been raised by then, so this only cuts the rest of the wait
    // short.
    if (_waitRoutine.IsValid()) StopRoutine(_waitRoutine);
    // A drag whose begin was refused raises no end either. The flag is cleared after the event, so
    // listeners still read the press as held.
    if (_сlickСlamped) {
        _endClick.Invoke();
        _сlickСlamped = false;
    }
}

platform::Routine ClickController::WaitAfterStart(float neededStartTime) {
    // Raised in the routine's first step, so in the frame of the begin-drag.
    _startClick.Invoke();
    co_await platform::Wait(neededStartTime);
}

platform::Routine ClickController::PressCooldown(float creationInterval) {
    co_await platform::Wait(creationInterval);
    _waitingPressCooldown = false;
}

}  // namespace Codebase::Logic::AddForce::ClickController

PLATFORM_REGISTER_COMPONENT(Codebase::Logic::AddForce::ClickController::ClickController,
                            "Codebase.Logic.AddForce.ClickController.ClickController")

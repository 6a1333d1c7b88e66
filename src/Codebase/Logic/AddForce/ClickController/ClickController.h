#pragma once
// The player's press controller: a drag that begins while the level runs is
// a press start, its end-drag the press end. Presses are throttled by a
// cool-down counted from each accepted start.

#include "Codebase/Logic/AddForce/ClickController/IClickController.h"
#include "Engine/DI/IDependency.h"
#include "Engine/Input/IBeginDrag.h"
#include "Engine/Input/IEndDrag.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Callback.h"
#include "platform/core/TypeBuilder.h"

namespace Codebase::Logic::AddForce::ClickController {

class ClickController : public platform::Behaviour,
                        public IClickController,
                        public Engine::DI::IDependency,
                        public Engine::Input::IBeginDrag,
                        public Engine::Input::IEndDrag {
public:
    static void Describe(platform::TypeBuilder<ClickController>& t) {
        t.Field("_neededStartTime", &ClickController::_neededStartTime)
            .Field("_creationInterval", &ClickController::_creationInterval);
    }

    platform::Callback<>& StartClick() override { return _startClick; }
    platform::Callback<>& EndClick() override { return _endClick; }

    void Inject() override;
    void OnBeginDrag(Engine::Input::InputInfo data) override;
    void OnEndDrag(Engine::Input::InputInfo data) override;
    bool CheckAbilityStartClick() const;

    bool IsClickClamped() const { return _сlickСlamped; }
    bool IsWaitingPressCooldown() const { return _waitingPressCooldown; }

    void OnEnable() override;
    void OnDisable() override;

private:
    platform::Routine WaitAfterStart(float neededStartTime);
    platform::Routine PressCooldown(float creationInterval);

    // Seconds of the wait that follows a press start.
    float _neededStartTime = 0.1f;
    // Seconds from one accepted press start to the next.
    float _creationInterval = 0.1f;
    // A press has started and not yet ended (Cyrillic с and С in the name).
    bool _сlickСlamped = false;
    platform::RoutineHandle _waitRoutine;
    bool _waitingPressCooldown = false;
    platform::Callback<> _startClick;
    platform::Callback<> _endClick;
};

}  // namespace Codebase::Logic::AddForce::ClickController

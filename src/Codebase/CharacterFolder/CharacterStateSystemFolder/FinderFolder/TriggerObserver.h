#pragma once
// Watches the trigger volume on its node for ready characters of kind T.
// A character entering or leaving is reported alike; after any report the
// observer is deaf for 5 s. StopCheck/StartCheck switch reporting off and on
// for the time of a battle, independently of that pause.

#include "Codebase/CharacterFolder/CharacterStateSystemFolder/FinderFolder/ITriggerObserver.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Callback.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

namespace Codebase::CharacterFolder::CharacterStateSystemFolder::FinderFolder {

template <class T>
class TriggerObserver : public platform::Behaviour, public virtual ITriggerObserver {
public:
    static constexpr float kReportPause = 5.0f;  // seconds

    platform::Callback<platform::SceneObject*>& Finde() override { return _finde; }
    platform::Callback<platform::Collider*>& TriggerEnter() { return _triggerEnter; }
    platform::Callback<platform::Collider*>& TriggerExit() { return _triggerExit; }
    void StartCheck() override { _canCheck = true; }
    void StopCheck() override { _canCheck = false; }

    bool CanCheck() const { return _canCheck; }
    bool IsWaite() const { return _isWaite; }

    void OnCreate() override {
        _triggerEnter.Subscribe(this, &TriggerObserver::CheckTrigger);
        _triggerExit.Subscribe(this, &TriggerObserver::CheckTrigger);
    }
    void OnDestroy() override {
        _triggerEnter.Unsubscribe(this, &TriggerObserver::CheckTrigger);
        _triggerExit.Unsubscribe(this, &TriggerObserver::CheckTrigger);
    }
    void OnTriggerBegin(platform::Collider& other) override { _triggerEnter.Invoke(&other); }
    void OnTriggerEnd(platform::Collider& other) override { _triggerExit.Invoke(&other); }

private:
    void CheckTrigger(platform::Collider* collider) {
        if (!_canCheck || _isWaite || !collider) return;
        // The body collider sits on the node that carries the character kind.
        T* character = collider->Owner().template FindComponent<T>();
        // A character whose destruction is already under way is not reported.
        if (!character || character->IsDestroyRequested() || character->Owner().IsDestroyRequested()) return;
        if (!character->ReadyForBattle()) return;
        _finde.Invoke(&character->Owner());
        _isWaite = true;
        StartRoutine(Pause());
    }
    platform::Routine Pause() {
        co_await platform::Wait(kReportPause);
        _isWaite = false;
    }

    platform::Callback<platform::SceneObject*> _finde;
    platform::Callback<platform::Collider*> _triggerEnter;
    platform::Callback<platform::Collider*> _triggerExit;
    bool _canCheck = true;
    bool _isWaite = false;
};

}  // namespace Codebase::CharacterFolder::CharacterStateSystemFolder::FinderFolder

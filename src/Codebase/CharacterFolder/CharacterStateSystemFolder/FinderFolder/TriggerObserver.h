#pragma once
// Watches the trigger volume on its node for ready characters of kind T.
// A character entering or leaving is reported alike; after any report the
// observer is deaf for 5 s. StopCheck/StartCheck switch reporting off and on
// for the time of a battle, independently of that pause. While it would
// drop what it hears, its volume is muted, unless something else listens
// there: its pairs are still kept, so it hears afterwards what it would have.

#include <array>
#include <cstddef>

#include "Codebase/CharacterFolder/CharacterStateSystemFolder/FinderFolder/ITriggerObserver.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Callback.h"
#include "platform/core/FrameMoments.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace Codebase::CharacterFolder::CharacterStateSystemFolder::FinderFolder {

template <class T>
class TriggerObserver : public platform::Behaviour, public virtual ITriggerObserver {
public:
    static constexpr float kReportPause = 5.0f;  // seconds

    platform::Callback<platform::SceneObject*>& Finde() override { return _finde; }
    // Whoever asks for these may subscribe: the volume then stays unmuted.
    platform::Callback<platform::Collider*>& TriggerEnter() {
        Share();
        return _triggerEnter;
    }
    platform::Callback<platform::Collider*>& TriggerExit() {
        Share();
        return _triggerExit;
    }
    void StartCheck() override {
        _canCheck = true;
        Mute();
    }
    void StopCheck() override {
        _canCheck = false;
        Mute();
    }

    bool CanCheck() const { return _canCheck; }
    bool IsWaite() const { return _isWaite; }

    void OnCreate() override {
        _triggerEnter.Subscribe(this, &TriggerObserver::CheckTrigger);
        _triggerExit.Subscribe(this, &TriggerObserver::CheckTrigger);
    }
    void OnEnable() override { Mute(); }
    void OnDisable() override { Unmute(); }
    void OnDestroy() override {
        Unmute();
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
        Mute();
        StartRoutine(Pause());
    }
    platform::Routine Pause() {
        co_await platform::Wait(kReportPause);
        _isWaite = false;
        Mute();
    }

    // Mutes the volume's colliders while this observer would drop what they
    // report and is the only one listening to them: no other component of
    // its object or of a collider's body's object takes trigger callbacks,
    // and nobody has asked for its own callbacks. Looked at only when it
    // would mute: a listener that comes later is seen at the next change.
    void Mute() {
        const bool mute = (!_canCheck || _isWaite) && !_shared;
        if (mute == _muted) return;
        if (!mute) {
            Unmute();
            return;
        }
        size_t count = 0;
        ForEachCollider([&](platform::Collider& c) {
            if (count < _mutedColliders.size()) _mutedColliders[count] = platform::Ref<platform::Collider>(&c);
            ++count;
        });
        if (count > _mutedColliders.size() || !SoleListener()) {
            _mutedColliders.fill(nullptr);
            return;
        }
        _muted = true;
        for (const platform::Ref<platform::Collider>& c : _mutedColliders)
            if (c) c->SetCallbacksMuted(true);
    }
    void Unmute() {
        if (!_muted) return;
        _muted = false;
        for (const platform::Ref<platform::Collider>& c : _mutedColliders)
            if (c) c->SetCallbacksMuted(false);
        _mutedColliders.fill(nullptr);
    }
    void Share() {
        _shared = true;
        Unmute();
    }
    template <class F>
    void ForEachCollider(F&& f) {
        for (const auto& c : this->Owner().Components())
            if (auto* collider = dynamic_cast<platform::Collider*>(c.get())) f(*collider);
    }
    bool SoleListener() const {
        constexpr uint8_t kTriggers = static_cast<uint8_t>(platform::FrameMoment::TriggerBegin) |
                                      static_cast<uint8_t>(platform::FrameMoment::TriggerEnd);
        auto othersListen = [&](const platform::SceneObject& o) {
            for (const auto& c : o.Components())
                if (c.get() != this && (c->Moments() & kTriggers) != 0) return true;
            return false;
        };
        if (othersListen(this->Owner())) return false;
        for (const platform::Ref<platform::Collider>& c : _mutedColliders) {
            const platform::RigidBody* body = c ? c->AttachedBody() : nullptr;
            if (body && &body->Owner() != &this->Owner() && othersListen(body->Owner())) return false;
        }
        return true;
    }

    platform::Callback<platform::SceneObject*> _finde;
    platform::Callback<platform::Collider*> _triggerEnter;
    platform::Callback<platform::Collider*> _triggerExit;
    bool _canCheck = true;
    bool _isWaite = false;
    // The volume's colliders, muted by it while _muted (a volume of more is
    // never muted).
    std::array<platform::Ref<platform::Collider>, 4> _mutedColliders;
    bool _muted = false;
    bool _shared = false;  // its callbacks handed out: never muted again
};

}  // namespace Codebase::CharacterFolder::CharacterStateSystemFolder::FinderFolder

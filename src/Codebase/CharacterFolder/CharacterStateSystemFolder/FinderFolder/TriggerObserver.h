#pragma once
// Watches the trigger volume on its node for ready characters of kind T.
// A character entering or leaving is reported alike; after any report the
// observer is deaf for 5 s. StopCheck/StartCheck switch reporting off and on
// for the time of a battle, independently of that pause. While it would
// drop what it hears, its volume is muted, unless something else listens
// there: its pairs are still kept, so it hears afterwards what it would have.

#include <array>
#include <cstddef>
#include <cstdint>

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
    // its object or of the colliders' body's object takes trigger
    // callbacks, and nobody has asked for its own callbacks. What it found
    // is kept until either object's components change or its node moves to
    // another parent: a fighter's observer looks once, not at every report.
    void Mute() {
        const bool mute = (!_canCheck || _isWaite) && !_shared;
        if (mute == _muted) return;
        if (!mute) {
            Unmute();
            return;
        }
        if (!Volume().sole) return;
        _muted = true;
        for (const platform::Ref<platform::Collider>& c : _volume.colliders)
            if (c) c->SetCallbacksMuted(true);
    }
    void Unmute() {
        if (!_muted) return;
        _muted = false;
        for (const platform::Ref<platform::Collider>& c : _volume.colliders)
            if (c) c->SetCallbacksMuted(false);
    }
    void Share() {
        _shared = true;
        Unmute();
    }

    // The volume's colliders (a volume of more is never muted), the body's
    // object they report to besides this one, and whether this observer
    // is all that listens on both.
    struct VolumeScan {
        std::array<platform::Ref<platform::Collider>, 4> colliders;
        platform::Ref<platform::SceneObject> bodyOwner;
        const platform::SceneNode* parent = nullptr;
        uint64_t ownVersion = 0, bodyVersion = 0;
        bool done = false, sole = false;
    };
    const VolumeScan& Volume() {
        platform::SceneObject& own = this->Owner();
        VolumeScan& v = _volume;
        const bool fresh = v.done && v.ownVersion == own.ComponentsVersion() && v.parent == own.Node().Parent() &&
                           (v.bodyOwner ? v.bodyVersion == v.bodyOwner->ComponentsVersion() : true);
        if (fresh) return v;
        v = VolumeScan{};
        v.done = true;
        v.ownVersion = own.ComponentsVersion();
        v.parent = own.Node().Parent();
        size_t count = 0;
        for (const auto& c : own.Components())
            if (auto* collider = dynamic_cast<platform::Collider*>(c.get())) {
                if (count < v.colliders.size()) v.colliders[count] = platform::Ref<platform::Collider>(collider);
                ++count;
                const platform::RigidBody* body = collider->AttachedBody();
                if (body && &body->Owner() != &own) v.bodyOwner = platform::Ref<platform::SceneObject>(&body->Owner());
            }
        if (v.bodyOwner) v.bodyVersion = v.bodyOwner->ComponentsVersion();
        constexpr uint8_t kTriggers = static_cast<uint8_t>(platform::FrameMoment::TriggerBegin) |
                                      static_cast<uint8_t>(platform::FrameMoment::TriggerEnd);
        auto othersListen = [&](const platform::SceneObject& o) {
            for (const auto& c : o.Components())
                if (c.get() != this && (c->Moments() & kTriggers) != 0) return true;
            return false;
        };
        v.sole = count <= v.colliders.size() && !othersListen(own) && !(v.bodyOwner && othersListen(*v.bodyOwner));
        return v;
    }

    platform::Callback<platform::SceneObject*> _finde;
    platform::Callback<platform::Collider*> _triggerEnter;
    platform::Callback<platform::Collider*> _triggerExit;
    bool _canCheck = true;
    bool _isWaite = false;
    VolumeScan _volume;
    bool _muted = false;  // _volume's colliders muted by it
    bool _shared = false;  // its callbacks handed out: never muted again
};

}  // namespace Codebase::CharacterFolder::CharacterStateSystemFolder::FinderFolder

#pragma once
// Closing in on the enemy during a battle: once the enemy has been out of
// reach, the character turns toward it (about the vertical axis only) and
// moves up to it every frame outside the attack animation.

#include "platform/core/Behaviour.h"
#include "platform/core/FrameMoments.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeBuilder.h"

namespace Codebase::CharacterFolder {
class CharacterRoot;
}

namespace Codebase::CharacterFolder::CharacterStateSystemFolder::StateFolder {

class ApproachingTarget : public platform::Behaviour {
public:
    static void Describe(platform::TypeBuilder<ApproachingTarget>& t);

    // The frame has work only with a target.
    ApproachingTarget() { SetMomentIdle(platform::FrameMoment::Frame, true); }

    void SetTarget(platform::Ref<platform::SceneObject> target) {
        _target = std::move(target);
        SetMomentIdle(platform::FrameMoment::Frame, !_target);
    }
    void Stop() {
        _target = nullptr;
        SetMomentIdle(platform::FrameMoment::Frame, true);
    }
    // The target is at least the reach away, or missing.
    bool OutOfRange() const { return TargetOutOfRange(); }
    bool TargetOutOfRange() const;

    bool Approaching() const { return _approaching; }
    const platform::Ref<platform::SceneObject>& Target() const { return _target; }

    void OnFrame() override;

private:
    platform::Ref<CharacterRoot> _root;
    float _canAttackDistance = 1.0f;  // world units
    platform::Ref<platform::SceneObject> _target;
    // Set once closing in was needed; never cleared.
    bool _approaching = false;
};

}  // namespace Codebase::CharacterFolder::CharacterStateSystemFolder::StateFolder

#pragma once
// Closing in on the enemy during a battle: once the enemy has been out of
// reach, the character turns toward it (about the vertical axis only) and
// moves up to it every frame outside the attack animation. The character
// animator tells it when its state changes, so a frame in the attack
// reads nothing.

#include "Codebase/CharacterFolder/CharacterAnimatorWatch.h"
#include "Codebase/Logic/AnimationFolder/AnimatorState.h"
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

    ApproachingTarget() { UpdateIdle(); }

    void SetTarget(platform::Ref<platform::SceneObject> target) {
        _target = std::move(target);
        UpdateIdle();
    }
    void Stop() {
        _target = nullptr;
        UpdateIdle();
    }
    // The target is at least the reach away, or missing.
    bool OutOfRange() const { return TargetOutOfRange(); }
    bool TargetOutOfRange() const;

    bool Approaching() const { return _approaching; }
    const platform::Ref<platform::SceneObject>& Target() const { return _target; }

    void OnCreate() override;
    void OnFrame() override;

private:
    void OnAnimatorState(Logic::AnimationFolder::AnimatorState);
    bool Attacking() const;
    // The frame has work only with a target and outside the attack.
    void UpdateIdle() {
        SetMomentIdle(platform::FrameMoment::Frame, !_target || _animator.Is(Logic::AnimationFolder::AnimatorState::Attack));
    }

    platform::Ref<CharacterRoot> _root;
    float _canAttackDistance = 1.0f;  // world units
    platform::Ref<platform::SceneObject> _target;
    // The root's animator's state; without one the frame asks the root.
    CharacterAnimatorWatch _animator;
    // Set once closing in was needed; never cleared.
    bool _approaching = false;
};

}  // namespace Codebase::CharacterFolder::CharacterStateSystemFolder::StateFolder

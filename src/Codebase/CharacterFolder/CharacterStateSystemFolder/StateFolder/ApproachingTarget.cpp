/*
 * Walks a character straight at its target by moving the node itself every frame, without asking
 * the navigation agent for a path. The mover supplies only the speed and the node to place. The
 * animator watch feeds the attack check, which suspends turning and stepping while an attack
 * plays.
 */
#include "Codebase/CharacterFolder/CharacterStateSystemFolder/StateFolder/ApproachingTarget.h"

#include "Codebase/CharacterFolder/CharacterAnimator.h"
#include "Codebase/CharacterFolder/CharacterMover/CharacterNavMeshMover.h"
#include "Codebase/CharacterFolder/CharacterRoot.h"
#include "platform/core/Runtime.h"
#include "platform/core/TypeRegistry.h"

namespace Codebase::CharacterFolder::CharacterStateSystemFolder::StateFolder {

void ApproachingTarget::Describe(platform::TypeBuilder<ApproachingTarget>& t) {
    t.Field("_root", &ApproachingTarget::_root).Field("_canAttackDistance", &ApproachingTarget::_canAttackDistance);
}

// A target that is gone counts as out of range.
bool ApproachingTarget::TargetOutOfRange() const {
    const platform::SceneObject* target = _target.Get();
    if (!target) return true;
    return glm::distance(target->Node().Position(), Node().Position()) >= _canAttackDistance;
}

void ApproachingTarget::OnCreate() {
    _animator.Watch(_root ? _root->Animator().Get() : nullptr, this, &ApproachingTarget::OnAnimatorState);
    UpdateIdle();
}

void ApproachingTarget::OnAnimatorState(Logic::AnimationFolder::AnimatorState) {
    // The watch is refreshed before UpdateIdle runs; the state passed in is ignored.
    _animator.Heard();
    UpdateIdle();
}

bool ApproachingTarget::Attacking() const {
    constexpr auto kAttack = Logic::AnimationFolder::AnimatorState::Attack;
    // Without a live watch the state is read from the root's animator directly.
    return _animator.Watching() ? _animator.Is(kAttack) : _root->Animator()->State() == kAttack;
}

void ApproachingTarget::OnFrame() {
    platform::SceneObject* target = _target.Get();
    if (!target) return;
    if (Attacking()) return;

    platform::SceneNode& node = Node();
    const glm::vec3 targetPosition = target->Node().Position();
    // Turning the node below does not move it: its position is read once.
    const glm::vec3 from = node.Position();
    // Distance only switches the approach on: coming back within reach does not end it here, so
    // steps continue up to the target's position.
    if (glm::distance(from, targetPosition) > _canAttackDistance) _approaching = true;
    if (!_approaching) return;

    // Face the target about the vertical axis only (looking at it, then
    // dropping pitch and roll, is the yaw of the flat direction).
    glm::vec3 flat = targetPosition - from;
    flat.y = 0.0f;
    // A target straight above or below leaves no direction to normalize, so the facing stays.
    if (glm::dot(flat, flat) > 1e-12f) node.SetForward(glm::normalize(flat));

    // Step the mover's node toward the target, never past it.
    const glm::vec3 offset = targetPosition - from;
    const float distance = glm::length(offset);
    const float step = _root->Mover()->Speed() * GetRuntime().GetTime().DeltaTime();
    // At speed 3 and a 0.02 s frame the step is 0.06: from 1.5 away the node covers 0.04 of the
    // offset, from 0.05 away it lands on the target.
    const glm::vec3 next = distance <= step || distance <= 0.0f ? targetPosition : from + offset * (step / distance);
    _root->Mover()->Node().SetPosition(next);
}

}  // namespace Codebase::CharacterFolder::CharacterStateSystemFolder::StateFolder

PLATFORM_REGISTER_COMPONENT(Codebase::CharacterFolder::CharacterStateSystemFolder::StateFolder::ApproachingTarget,
                            "Codebase.CharacterFolder.CharacterStateSystemFolder.StateFolder.ApproachingTarget")

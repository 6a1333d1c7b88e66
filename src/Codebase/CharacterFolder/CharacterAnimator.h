#pragma once
// The bridge from the game logic to the animator of the character's current
// model: run, attack, victory and playback speed commands, and the state the
// controller entered last (told by the states' reporter scripts).

#include <cstdint>

#include "Codebase/Logic/AnimationFolder/AnimatorEventProvider.h"
#include "Codebase/Logic/AnimationFolder/AnimatorState.h"
#include "Codebase/Logic/AnimationFolder/IAnimationStateReader.h"
#include "platform/animation/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Callback.h"
#include "platform/core/Ref.h"

namespace Codebase::CharacterFolder {

class CharacterAnimator : public platform::Behaviour, public Logic::AnimationFolder::IAnimationStateReader {
public:
    using AnimatorState = Logic::AnimationFolder::AnimatorState;
    using AnimatorEventProvider = Logic::AnimationFolder::AnimatorEventProvider;

    CharacterAnimator();

    // The current model's animator and event provider (swapped with the model).
    void SetAnimator(platform::Ref<platform::Animator> animator);
    void SetEventProvider(platform::Ref<AnimatorEventProvider> eventProvider);
    const platform::Ref<platform::Animator>& Animator() const { return _animator; }
    const platform::Ref<AnimatorEventProvider>& EventProvider() const { return _eventProvider; }

    // Each command does nothing while no animator is attached.
    void PlayRun();
    void StopRun();
    void PlayAttack();
    void PlayVictory();
    void SetAnimationSped(float value);

    bool IsAttacking() const { return _state == AnimatorState::Attack; }

    // IAnimationStateReader
    void EnteredState(int32_t stateHash) override;
    void ExitedState(int32_t stateHash) override;
    AnimatorState State() const override { return _state; }

    platform::Callback<AnimatorState>& StateEntered() { return _stateEntered; }
    platform::Callback<AnimatorState>& StateExited() { return _stateExited; }

    // Short name id -> state (Run, Attack, Idle, Victory, else Unknown).
    AnimatorState MapState(int32_t stateHash) const;

private:
    // The attached animator when it has a controller.
    platform::Animator* Controlled() const;

    // Parameter ids, the same for every character.
    static const int32_t _scaleFactor;
    static const int32_t _isRun;
    static const int32_t _victory;
    static const int32_t _attack;

    int32_t _runStateHash;
    int32_t _attackStateHash;
    int32_t _idlePunchStateHash;
    int32_t _victoryPunchStateHash;
    int32_t _idleStateFullHash;

    platform::Ref<platform::Animator> _animator;
    platform::Ref<AnimatorEventProvider> _eventProvider;
    platform::Callback<AnimatorState> _stateEntered;
    platform::Callback<AnimatorState> _stateExited;
    AnimatorState _state = AnimatorState::Unknown;
};

}  // namespace Codebase::CharacterFolder

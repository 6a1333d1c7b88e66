#pragma once
// What a part of a character keeps of its character animator's state: the
// animator tells it when the state changes, so a moment that only needs the
// state reads nothing but this. The part subscribes a listener of its own
// (Watch) and passes each call on (Heard).

#include "Codebase/CharacterFolder/CharacterAnimator.h"
#include "Codebase/Logic/AnimationFolder/AnimatorState.h"
#include "platform/core/Ref.h"

namespace Codebase::CharacterFolder {

class CharacterAnimatorWatch {
public:
    using AnimatorState = Logic::AnimationFolder::AnimatorState;

    // Subscribes heard to the animator's state changes and takes its state
    // now; without an animator it watches nothing.
    template <class T>
    void Watch(CharacterAnimator* animator, T* listener, void (T::*heard)(AnimatorState)) {
        if (!animator) return;
        _animator = platform::Ref<CharacterAnimator>(animator);
        animator->StateEntered().Subscribe(listener, heard);
        _state = animator->State();
    }
    // Takes the state the animator is in when the call comes, not the one
    // the call names: a listener called before may have moved it on already.
    void Heard() {
        const CharacterAnimator* animator = _animator.Get();
        _state = animator ? animator->State() : AnimatorState::Unknown;
    }

    // Whether the animator is still there to tell of its changes.
    bool Watching() const { return static_cast<bool>(_animator); }
    // Watching, and the animator is in that state.
    bool Is(AnimatorState state) const { return Watching() && _state == state; }

private:
    platform::Ref<CharacterAnimator> _animator;
    AnimatorState _state = AnimatorState::Unknown;
};

}  // namespace Codebase::CharacterFolder

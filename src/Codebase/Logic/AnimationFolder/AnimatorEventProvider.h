#pragma once
// On each character model, next to its animator: the attack clip's animation
// event calls OnAttack at the moment of impact, which raises Attacked.

#include "platform/core/Behaviour.h"
#include "platform/core/Callback.h"
#include "platform/core/TypeBuilder.h"

namespace Codebase::Logic::AnimationFolder {

class AnimatorEventProvider : public platform::Behaviour {
public:
    static void Describe(platform::TypeBuilder<AnimatorEventProvider>& t) {
        t.Method("OnAttack", &AnimatorEventProvider::OnAttack);
    }

    // Room for its two listeners, the character's combat logic and battle
    // state, who subscribe when the character takes this model mid-battle.
    AnimatorEventProvider() { _attacked.Reserve(2); }

    void OnAttack() { _attacked.Invoke(); }
    platform::Callback<>& Attacked() { return _attacked; }

private:
    platform::Callback<> _attacked;
};

}  // namespace Codebase::Logic::AnimationFolder

#pragma once
// State script on the states of a character model's controller: reports
// state enter and exit to the nearest IAnimationStateReader on the
// animator's node or its parents.

#include "Codebase/Logic/AnimationFolder/IAnimationStateReader.h"
#include "platform/animation/StateScript.h"
#include "platform/core/Ref.h"

namespace Codebase::Logic::AnimationFolder {

class AnimatorStateReporter : public platform::StateScript {
public:
    void OnStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo& state) override;
    void OnStateExit(platform::Animator& animator, const platform::AnimatorStateInfo& state) override;

private:
    IAnimationStateReader* Reader(platform::Animator& animator);

    // Found on first use and kept by this script instance.
    platform::Ref<IAnimationStateReader> _stateReader;
};

}  // namespace Codebase::Logic::AnimationFolder

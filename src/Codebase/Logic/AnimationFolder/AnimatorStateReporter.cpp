/*
 * Passes an animator's state changes on to the character's logic. Enter and exit both get the
 * reader from one caching helper and hand it the state's short name id. While no reader is found
 * the event is dropped, and the next one searches again.
 */
#include "Codebase/Logic/AnimationFolder/AnimatorStateReporter.h"

#include "platform/animation/Animator.h"
#include "platform/core/SceneObject.h"

namespace Codebase::Logic::AnimationFolder {

IAnimationStateReader* AnimatorStateReporter::Reader(platform::Animator& animator) {
    // Looked for until found; then kept while it lives.
    if (!_stateReader) {
        IAnimationStateReader* found = animator.Owner().FindComponentInAncestors<IAnimationStateReader>();
        // IAnimationStateReader doesn't derive from platform::Object, so the cast crosses to the
        // object side of the same component, which the Ref needs to follow its life.
        _stateReader = platform::Ref<IAnimationStateReader>::FromObject(dynamic_cast<platform::Object*>(found));
    }
    return _stateReader.Get();
}

void AnimatorStateReporter::OnStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo& state) {
    if (IAnimationStateReader* reader = Reader(animator)) reader->EnteredState(state.shortNameId);
}

void AnimatorStateReporter::OnStateExit(platform::Animator& animator, const platform::AnimatorStateInfo& state) {
    if (IAnimationStateReader* reader = Reader(animator)) reader->ExitedState(state.shortNameId);
}

}  // namespace Codebase::Logic::AnimationFolder

PLATFORM_REGISTER_STATE_SCRIPT(Codebase::Logic::AnimationFolder::AnimatorStateReporter,
                               "Codebase.Logic.AnimationFolder.AnimatorStateReporter")

/*
 * Measures the cube's distance to two points on each frame of a running level and reports a win or
 * a loss to the matching service from the container.
 */
#include "Examples/WinLostLogicExample.h"

#include "Engine/DI/DIContainer.h"
#include "Engine/IMakeCompleted.h"
#include "Engine/IMakeFailed.h"
#include "Main/GameManager.h"
#include "platform/core/TypeRegistry.h"

namespace Examples {

namespace {
// The bound is strict: with a reach of 3, a distance of 2.9 counts and exactly 3 does not.
bool Within(const platform::SceneObject& a, const platform::SceneObject& b, float reach) {
    return glm::distance(a.Node().Position(), b.Node().Position()) < reach;
}
}  // namespace

void WinLostLogicExample::OnFrame() {
    // Outside play nothing is measured or reported, wherever the cube stands.
    if (!GameManager::IsPlaying()) return;
    using Engine::DI::DIContainer;
    // The win test comes first, so a cube within reach of both points wins.
    if (Within(*_cube, *_winPoint, kReach))
        DIContainer::GetBindingAsSingle<Engine::IMakeCompleted>()->MakeCompleted();
    else if (Within(*_cube, *_lostPoint, kReach))
        DIContainer::GetBindingAsSingle<Engine::IMakeFailed>()->MakeFailed();
}

}  // namespace Examples

PLATFORM_REGISTER_COMPONENT(Examples::WinLostLogicExample, "Examples.WinLostLogicExample")

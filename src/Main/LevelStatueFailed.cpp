#include "Main/LevelStatueFailed.h"

#include "Engine/Input/ControllerInputs.h"

namespace Main {

void LevelStatueFailed::Start() {
    // No more pointer input once the level is over.
    Engine::Input::ControllerInputs::s_EnableInputs = false;
    Invoke([](Engine::ILevelFailed& listener) { listener.LevelFailed(); });
}

}  // namespace Main

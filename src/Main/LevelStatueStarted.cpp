#include "Main/LevelStatueStarted.h"

#include "Engine/Input/ControllerInputs.h"

namespace Main {

void LevelStatueStarted::Start() {
    // Pointer input is accepted from here on.
    Engine::Input::ControllerInputs::s_EnableInputs = true;
    Invoke([](Engine::ILevelStarted& listener) { listener.LevelStarted(); });
}

}  // namespace Main

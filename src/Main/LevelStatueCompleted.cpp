#include "Main/LevelStatueCompleted.h"

#include "Engine/Input/ControllerInputs.h"

namespace Main {

void LevelStatueCompleted::Start() {
    // No more pointer input once the level is over.
    Engine::Input::ControllerInputs::s_EnableInputs = false;
    Invoke([](Engine::ILevelCompleted& listener) { listener.LevelCompleted(); });
}

}  // namespace Main

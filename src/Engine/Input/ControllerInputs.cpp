#include "Engine/Input/ControllerInputs.h"

namespace Engine::Input {

bool ControllerInputs::s_EnableInputs = false;

} // namespace Engine::Input

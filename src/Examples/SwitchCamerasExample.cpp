#include "Examples/SwitchCamerasExample.h"

#include "Main/LevelStatueFailed.h"
#include "Main/LevelStatueStarted.h"
#include "platform/core/TypeRegistry.h"

namespace Examples {

void SwitchCamerasExample::OnEnable() {
    Main::LevelStatueStarted::Subscribe(&_controllerViewCamera);
    Main::LevelStatueFailed::Subscribe(&_controllerViewCamera);
}

// Leaving on disable (destruction disables first) keeps one subscription per enable.
void SwitchCamerasExample::OnDisable() {
    Main::LevelStatueStarted::Unsubscribe(&_controllerViewCamera);
    Main::LevelStatueFailed::Unsubscribe(&_controllerViewCamera);
}

}  // namespace Examples

PLATFORM_REGISTER_COMPONENT(Examples::SwitchCamerasExample, "Examples.SwitchCamerasExample")

/*
 * Answers level events by fetching the camera manager from the container and changing its view.
 * Each handler fetches the binding anew, so neither depends on the other having run.
 */
#include "Examples/LevelsLogic.h"

#include <memory>

#include "Engine/DI/DIContainer.h"
#include "platform/core/TypeRegistry.h"

namespace Examples {

using Engine::Camera::IVirtualCamerasManager;
using Engine::DI::DIContainer;

void LevelsLogic::LevelStarted() {
    virtualCamerasManager = DIContainer::GetBindingAsSingle<IVirtualCamerasManager>();
    virtualCamerasManager->SwitchTo(_startViewTag);
}

void LevelsLogic::LevelFailed() {
    virtualCamerasManager = DIContainer::GetBindingAsSingle<IVirtualCamerasManager>();
    // The manager gets a shared copy, so _loseView stays with this object unchanged.
    virtualCamerasManager->AddCameraViewAndSwitch(std::make_shared<Engine::Camera::CameraView>(_loseView));
}

}  // namespace Examples

PLATFORM_REGISTER_RECORD(Examples::LevelsLogic, "Examples.LevelsLogic")

#pragma once
// The camera side of a level: the start view when it starts, the lose view
// (added to the list) when it fails.

#include <string>

#include "Engine/Camera/CameraView.h"
#include "Engine/Camera/IVirtualCamerasManager.h"
#include "Engine/DI/Binding.h"
#include "Engine/DI/TrackedObject.h"
#include "Engine/ILevelFailed.h"
#include "Engine/ILevelStarted.h"
#include "platform/core/TypeBuilder.h"

namespace Examples {

class LevelsLogic : public Engine::DI::TrackedObject, public Engine::ILevelStarted, public Engine::ILevelFailed {
public:
    static void Describe(platform::TypeBuilder<LevelsLogic>& t) {
        t.Field("_startViewTag", &LevelsLogic::_startViewTag).Field("_loseView", &LevelsLogic::_loseView);
    }

    void LevelStarted() override;
    void LevelFailed() override;

private:
    std::string _startViewTag = "OnStart";
    Engine::Camera::CameraView _loseView;
    Engine::DI::Binding<Engine::Camera::IVirtualCamerasManager> virtualCamerasManager;
};

}  // namespace Examples

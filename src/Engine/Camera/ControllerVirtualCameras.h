#pragma once
// The scene's side of the views: registers the real camera, hands the
// scene's views to the manager when created, switches to the default view,
// and empties the manager when the scene goes.

#include <string>
#include <vector>

#include "Engine/Camera/CameraView.h"
#include "Engine/Camera/IVirtualCamerasManager.h"
#include "Engine/DI/Binding.h"
#include "Engine/DI/IDependency.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"

namespace Engine::Camera {

class ControllerVirtualCameras : public platform::Behaviour, public Engine::DI::IDependency {
public:
    static void Describe(platform::TypeBuilder<ControllerVirtualCameras>& t) {
        t.Field("m_InitCamera", &ControllerVirtualCameras::m_InitCamera)
            .Field("m_DefaultSwitch", &ControllerVirtualCameras::m_DefaultSwitch)
            .Field("m_Views", &ControllerVirtualCameras::m_Views);
    }

    void OnCreate() override;
    void OnDestroy() override;
    // The real camera as the single platform::Camera.
    void Inject() override;

private:
    platform::Ref<platform::Camera> m_InitCamera;
    std::string m_DefaultSwitch = "Default";
    std::vector<CameraView> m_Views;
    Engine::DI::Binding<IVirtualCamerasManager> m_VirtualCamerasManager;
};

}  // namespace Engine::Camera

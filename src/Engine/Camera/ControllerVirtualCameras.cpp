/*
 * Fills the shared manager with this scene's views and picks the starting one.
 */
#include "Engine/Camera/ControllerVirtualCameras.h"

#include <memory>

#include "Engine/DI/DIContainer.h"
#include "platform/core/TypeRegistry.h"

namespace Engine::Camera {

void ControllerVirtualCameras::OnCreate() {
    m_VirtualCamerasManager = Engine::DI::DIContainer::GetBindingAsSingle<IVirtualCamerasManager>();
    std::vector<IVirtualCamerasManager::View> views;
    views.reserve(m_Views.size());
    // Copying does not run the constructor that switches a view off, so each camera keeps its
    // present active state.
    for (const CameraView& v : m_Views) views.push_back(std::make_shared<CameraView>(v));
    m_VirtualCamerasManager->AddCameraView(views);
    // Must follow the adding, since the tag is looked up in the manager's list. An unknown tag
    // leaves no current view.
    m_VirtualCamerasManager->SwitchTo(m_DefaultSwitch);
}

void ControllerVirtualCameras::OnDestroy() {
    if (m_VirtualCamerasManager) m_VirtualCamerasManager->Deinitialize();
}

void ControllerVirtualCameras::Inject() { Engine::DI::DIContainer::RegisterAsSingle<platform::Camera>(m_InitCamera.Get()); }

}  // namespace Engine::Camera

PLATFORM_REGISTER_COMPONENT(Engine::Camera::ControllerVirtualCameras, "Engine.Camera.ControllerVirtualCameras")

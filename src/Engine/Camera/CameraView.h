#pragma once
// One named view of the scene: a tag and the virtual camera that shows it.
// A plain record; copies share the same virtual camera object.

#include <string>

#include "platform/core/Ref.h"
#include "platform/core/SceneNode.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/VirtualCamera.h"

namespace Engine::Camera {

class CameraView {
public:
    static void Describe(platform::TypeBuilder<CameraView>& t) {
        t.Field("m_Tag", &CameraView::m_Tag).Field("m_VirtualCamera", &CameraView::m_VirtualCamera);
    }

    CameraView() = default;  // for files
    // A missing (or destroyed) camera: null-reference error. The view starts off.
    CameraView(std::string tag, platform::Ref<platform::VirtualCamera> virtualCamera);

    const std::string& tag() const { return m_Tag; }
    platform::VirtualCamera* virtualCamera() const { return m_VirtualCamera.Get(); }
    // The virtual camera is set and not destroyed.
    bool isEnable() const { return m_VirtualCamera != nullptr; }

    // Activate / deactivate the virtual camera's object.
    void On();
    void Off();
    // nullptr clears the target.
    void SetFollow(platform::SceneNode* follow);
    void SetLookAt(platform::SceneNode* lookAt);

private:
    std::string m_Tag;
    platform::Ref<platform::VirtualCamera> m_VirtualCamera;
};

}  // namespace Engine::Camera

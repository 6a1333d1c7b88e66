#include "Codebase/UIFolder/LookAtCamera.h"

#include "platform/core/TypeRegistry.h"

namespace Codebase::UIFolder {

void LookAtCamera::OnStart() { _mainCamera = platform::Ref<platform::Camera>(platform::Camera::Main()); }

void LookAtCamera::OnFrame() {
    const platform::Camera* camera = _mainCamera.Get();
    if (!camera) return;
    const platform::SceneNode& view = camera->Node();
    Node().SetForward(-view.Forward(), view.Up());
}

}  // namespace Codebase::UIFolder

PLATFORM_REGISTER_COMPONENT(Codebase::UIFolder::LookAtCamera, "Codebase.UIFolder.LookAtCamera")

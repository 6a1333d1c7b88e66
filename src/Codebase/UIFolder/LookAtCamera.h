#pragma once
// Keeps a label parallel to the screen: each frame its forward axis points
// along the camera's backward direction and its up along the camera's up.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"

namespace Codebase::UIFolder {

class LookAtCamera : public platform::Behaviour {
public:
    void OnStart() override;
    void OnFrame() override;

private:
    platform::Ref<platform::Camera> _mainCamera;
};

}  // namespace Codebase::UIFolder

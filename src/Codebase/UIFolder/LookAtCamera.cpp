#include "Codebase/UIFolder/LookAtCamera.h"

#include "platform/core/TypeRegistry.h"

namespace Codebase::UIFolder {

namespace {

// The rotation that faces a camera of the given rotation (false: none).
// Every label of a crowd faces the same camera, so the last answer is kept:
// the frame works it out once, not once per label.
bool Facing(const glm::quat& camera, glm::quat& out) {
    static glm::quat lastCamera{0.0f, 0.0f, 0.0f, 0.0f};
    static glm::quat lastFacing{1.0f, 0.0f, 0.0f, 0.0f};
    static bool lastFaces = false;
    if (camera != lastCamera) {
        // The camera's backward direction and its up, as SceneNode::Forward and Up give them.
        lastFaces = platform::SceneNode::FacingRotation(-(camera * glm::vec3(0, 0, 1)), camera * glm::vec3(0, 1, 0),
                                                        lastFacing);
        lastCamera = camera;
    }
    if (lastFaces) out = lastFacing;
    return lastFaces;
}

}  // namespace

void LookAtCamera::OnStart() { _mainCamera = platform::Ref<platform::Camera>(platform::Camera::Main()); }

void LookAtCamera::OnFrame() {
    const platform::Camera* camera = _mainCamera.Get();
    if (!camera) return;
    if (glm::quat facing; Facing(camera->Node().Rotation(), facing)) Node().SetRotation(facing);
}

}  // namespace Codebase::UIFolder

PLATFORM_REGISTER_COMPONENT(Codebase::UIFolder::LookAtCamera, "Codebase.UIFolder.LookAtCamera")

/*
 * Shows or hides a view by activating its virtual camera's object. The methods use the camera
 * unchecked, so callers test isEnable first.
 */
#include "Engine/Camera/CameraView.h"

#include "platform/core/Exceptions.h"
#include "platform/core/SceneObject.h"

namespace Engine::Camera {

namespace {
// Targets are given as nodes but the camera takes scene objects; null passes through to clear the
// target.
platform::SceneObject* ObjectOf(platform::SceneNode* node) { return node ? &node->Owner() : nullptr; }
}  // namespace

CameraView::CameraView(std::string tag, platform::Ref<platform::VirtualCamera> virtualCamera)
    : m_Tag(std::move(tag)), m_VirtualCamera(std::move(virtualCamera)) {
    // Tests the member because the parameter has already been moved from.
    if (m_VirtualCamera == nullptr) throw platform::NullReferenceException("The virtualCamera has a null value!...");
    Off();
}

void CameraView::On() { m_VirtualCamera->Owner().SetActive(true); }

void CameraView::Off() { m_VirtualCamera->Owner().SetActive(false); }

void CameraView::SetFollow(platform::SceneNode* follow) { m_VirtualCamera->SetFollow(ObjectOf(follow)); }

void CameraView::SetLookAt(platform::SceneNode* lookAt) { m_VirtualCamera->SetLookAt(ObjectOf(lookAt)); }

}  // namespace Engine::Camera

PLATFORM_REGISTER_RECORD(Engine::Camera::CameraView, "Engine.Camera.CameraView")

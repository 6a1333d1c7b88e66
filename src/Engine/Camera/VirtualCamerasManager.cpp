/*
 * Keeps the views and moves the active state from one to the next. Tag versions look the view up
 * and then share the path of the direct ones, so a missing tag ends as a null view and a false
 * result.
 */
#include "Engine/Camera/VirtualCamerasManager.h"

#include "Engine/DI/DIContainer.h"
#include "platform/core/TypeRegistry.h"

namespace Engine::Camera {

namespace {
// Guards each use of a view's camera, which may be destroyed while the view is still listed.
bool Usable(const IVirtualCamerasManager::View& view) { return view && view->isEnable(); }
}  // namespace

void VirtualCamerasManager::AddCameraView(View view) { m_CamerasViews.push_back(std::move(view)); }

void VirtualCamerasManager::AddCameraView(const std::vector<View>& views) {
    m_CamerasViews.insert(m_CamerasViews.end(), views.begin(), views.end());
}

void VirtualCamerasManager::AddCameraViewAndSwitch(View view) {
    // Adds a copy of the pointer first; the move on the next line empties the parameter.
    AddCameraView(view);
    SwitchTo(std::move(view));
}

// With tags A, B, A, a search for A gives the first entry; the third cannot be reached by tag.
IVirtualCamerasManager::View VirtualCamerasManager::FindCameraView(const std::string& tag) {
    for (const View& v : m_CamerasViews)
        if (v && v->tag() == tag) return v;
    return nullptr;
}

platform::VirtualCamera* VirtualCamerasManager::GetVirtualCamera() {
    return Usable(m_CurrentView) ? m_CurrentView->virtualCamera() : nullptr;
}

bool VirtualCamerasManager::SwitchTo(View view) {
    // Off comes before On, so switching to the view already current leaves it on.
    if (Usable(m_CurrentView)) m_CurrentView->Off();
    // Kept even when unusable: a failed switch leaves no usable current view.
    m_CurrentView = std::move(view);
    if (!Usable(m_CurrentView)) return false;
    m_CurrentView->On();
    return true;
}

bool VirtualCamerasManager::SetFollow(const View& view, platform::SceneNode* follow) {
    if (!Usable(view)) return false;
    view->SetFollow(follow);
    return true;
}

bool VirtualCamerasManager::SetLookAt(const View& view, platform::SceneNode* lookAt) {
    if (!Usable(view)) return false;
    view->SetLookAt(lookAt);
    return true;
}

void VirtualCamerasManager::Deinitialize() {
    m_CurrentView = nullptr;
    // Views left here would come before the next scene's in a tag search.
    m_CamerasViews.clear();
}

void VirtualCamerasManager::Inject() { Engine::DI::DIContainer::RegisterAsSingle<IVirtualCamerasManager>(this); }

}  // namespace Engine::Camera

PLATFORM_REGISTER_ASSET(Engine::Camera::VirtualCamerasManager, "Engine.Camera.VirtualCamerasManager")

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Engine/Camera/CameraView.h"
#include "platform/core/SceneNode.h"

namespace Engine::Camera {

// The scene's list of named views, exactly one of them on at a time.
// Views are shared: the manager and the scene hold the same view objects.
class IVirtualCamerasManager {
public:
    using View = std::shared_ptr<CameraView>;

    virtual ~IVirtualCamerasManager() = default;
    virtual void AddCameraView(View view) = 0;
    virtual void AddCameraView(const std::vector<View>& views) = 0;
    virtual void AddCameraViewAndSwitch(View view) = 0;
    // The first view added with this tag, or nullptr.
    virtual View FindCameraView(const std::string& tag) = 0;
    virtual View GetCurrentCameraView() = 0;
    // The current view's camera while it exists, else nullptr.
    virtual platform::VirtualCamera* GetVirtualCamera() = 0;
    // Switches the current view off and view on; false (and no current view)
    // when view is missing or its camera is gone.
    virtual bool SwitchTo(View view) = 0;
    virtual bool SwitchTo(const std::string& tag) = 0;
    // On the current view; false without a usable one.
    virtual bool SetFollow(platform::SceneNode* follow) = 0;
    virtual bool SetLookAt(platform::SceneNode* lookAt) = 0;
    // On the view found by tag; false when none is usable.
    virtual bool SetFollow(platform::SceneNode* follow, const std::string& tag) = 0;
    virtual bool SetLookAt(platform::SceneNode* lookAt, const std::string& tag) = 0;
    // Forgets the current view and every view (none is switched off).
    virtual void Deinitialize() = 0;
};

}  // namespace Engine::Camera

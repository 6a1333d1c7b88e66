#pragma once
// The list of views as a data asset, so it outlives scene loads; each
// scene's controller fills it at start and empties it at unload.

#include <memory>
#include <string>
#include <vector>

#include "Engine/Camera/IVirtualCamerasManager.h"
#include "Engine/DI/IDependency.h"
#include "platform/core/Asset.h"

namespace Engine::Camera {

class VirtualCamerasManager : public platform::Asset, public IVirtualCamerasManager, public Engine::DI::IDependency {
public:
    void AddCameraView(View view) override;
    void AddCameraView(const std::vector<View>& views) override;
    void AddCameraViewAndSwitch(View view) override;
    View FindCameraView(const std::string& tag) override;
    View GetCurrentCameraView() override { return m_CurrentView; }
    platform::VirtualCamera* GetVirtualCamera() override;
    bool SwitchTo(View view) override;
    bool SwitchTo(const std::string& tag) override { return SwitchTo(FindCameraView(tag)); }
    bool SetFollow(platform::SceneNode* follow) override { return SetFollow(m_CurrentView, follow); }
    bool SetLookAt(platform::SceneNode* lookAt) override { return SetLookAt(m_CurrentView, lookAt); }
    bool SetFollow(platform::SceneNode* follow, const std::string& tag) override {
        return SetFollow(FindCameraView(tag), follow);
    }
    bool SetLookAt(platform::SceneNode* lookAt, const std::string& tag) override {
        return SetLookAt(FindCameraView(tag), lookAt);
    }
    void Deinitialize() override;

    // The single IVirtualCamerasManager.
    void Inject() override;

    size_t Count() const { return m_CamerasViews.size(); }

private:
    // The one rule behind the four target setters.
    static bool SetFollow(const View& view, platform::SceneNode* follow);
    static bool SetLookAt(const View& view, platform::SceneNode* lookAt);

    // In the order added; duplicates allowed.
    std::vector<View> m_CamerasViews;
    View m_CurrentView;
};

}  // namespace Engine::Camera

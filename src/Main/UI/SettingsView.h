#pragma once
// The settings screen: a closed form (the settings button) and an open
// panel with a pair of buttons per switch, of which the one matching the
// switch is shown. Pressing either button of a pair flips that switch.
// The pairs are brought up to date when the panel opens and after each
// press only.

#include "Engine/Senser/SenserInfo.h"
#include "Engine/UI/IPanel.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/ui/UiButton.h"

namespace Main::UI {

class SettingsView : public platform::Behaviour, public IPanel {
public:
    static void Describe(platform::TypeBuilder<SettingsView>& t) {
        t.Field("_settingPanel", &SettingsView::_settingPanel)
            .Field("_settingHead", &SettingsView::_settingHead)
            .Field("_audioOn", &SettingsView::_audioOn)
            .Field("_audioOff", &SettingsView::_audioOff)
            .Field("_vibrateOn", &SettingsView::_vibrateOn)
            .Field("_vibrateOff", &SettingsView::_vibrateOff)
            .Field("_audioInfo", &SettingsView::_audioInfo)
            .Field("_vibrationInfo", &SettingsView::_vibrationInfo)
            .Method("SwitchPanel", &SettingsView::SwitchPanel)
            .Method("SwitchAudio", &SettingsView::SwitchAudio)
            .Method("SwitchVibrate", &SettingsView::SwitchVibrate);
    }

    bool isVisible() const override { return _isVisible; }
    bool isShowed() const { return _isShowed; }
    void Show() override;
    void Hide() override;
    void SwitchPanel();
    void SwitchAudio();
    void SwitchVibrate();
    void OnSwitchedAudio(bool enable);
    void OnSwitchedVibrate(bool enable);

    // Adds the click handlers of both pairs.
    void OnStart() override;

private:
    platform::Ref<platform::SceneObject> _settingPanel;
    platform::Ref<platform::SceneObject> _settingHead;
    platform::Ref<platform::UiButton> _audioOn;
    platform::Ref<platform::UiButton> _audioOff;
    platform::Ref<platform::UiButton> _vibrateOn;
    platform::Ref<platform::UiButton> _vibrateOff;
    platform::Ref<Engine::Senser::SenserInfo> _audioInfo;
    platform::Ref<Engine::Senser::SenserInfo> _vibrationInfo;
    bool _isShowed = false;
    bool _isVisible = false;
};

}  // namespace Main::UI

/*
 * Opens and closes the settings panel and flips the audio and vibration switches. A press goes
 * from a button to SwitchAudio or SwitchVibrate, which flips the info object and passes the state
 * it then reports to ShowPair, so no copy of the switch is kept here. Show reads both states the
 * same way and so picks up changes made while the panel was closed. References are read through
 * Required, so an unset one throws where it is first needed.
 */
#include "Main/UI/SettingsView.h"

#include "platform/core/Exceptions.h"
#include "platform/core/TypeRegistry.h"

namespace Main::UI {

namespace {
template <class T>
T& Required(const platform::Ref<T>& ref) {
    if (!ref) throw platform::NullReferenceException("Object reference not set to an instance of an object.");
    return *ref;
}

// The button matching the switch is shown, the other hidden.
void ShowPair(const platform::Ref<platform::UiButton>& on, const platform::Ref<platform::UiButton>& off, bool enable) {
    Required(on).Owner().SetActive(enable);
    Required(off).Owner().SetActive(!enable);
}
}  // namespace

void SettingsView::OnStart() {
    // The handlers capture this, so the view has to live as long as its buttons can be clicked.
    Required(_audioOn).OnClick().AddListener([this] { SwitchAudio(); });
    Required(_audioOff).OnClick().AddListener([this] { SwitchAudio(); });
    Required(_vibrateOn).OnClick().AddListener([this] { SwitchVibrate(); });
    Required(_vibrateOff).OnClick().AddListener([this] { SwitchVibrate(); });
}

void SettingsView::Show() {
    _isShowed = true;
    _isVisible = true;
    // The head and the panel swap places: after Show or Hide has finished, exactly one of the two
    // has been left active.
    Required(_settingHead).SetActive(false);
    Required(_settingPanel).SetActive(true);
    OnSwitchedAudio(Required(_audioInfo).isEnable());
    OnSwitchedVibrate(Required(_vibrationInfo).isEnable());
}

void SettingsView::Hide() {
    _isShowed = false;
    _isVisible = false;
    Required(_settingPanel).SetActive(false);
    Required(_settingHead).SetActive(true);
}

void SettingsView::SwitchPanel() {
    if (_isShowed)
        Hide();
    else
        Show();
}

void SettingsView::SwitchAudio() {
    auto& info = Required(_audioInfo);
    info.SwitchEnable();
    OnSwitchedAudio(info.isEnable());
}

void SettingsView::SwitchVibrate() {
    auto& info = Required(_vibrationInfo);
    info.SwitchEnable();
    OnSwitchedVibrate(info.isEnable());
}

void SettingsView::OnSwitchedAudio(bool enable) { ShowPair(_audioOn, _audioOff, enable); }
void SettingsView::OnSwitchedVibrate(bool enable) { ShowPair(_vibrateOn, _vibrateOff, enable); }

}  // namespace Main::UI

PLATFORM_REGISTER_COMPONENT(Main::UI::SettingsView, "Main.UI.SettingsView")

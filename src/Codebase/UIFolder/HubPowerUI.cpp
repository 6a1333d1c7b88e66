/*
 * Copies each reported health value of a hub into a text label, from creation until destruction.
 */
#include "Codebase/UIFolder/HubPowerUI.h"

#include <string>

#include "Codebase/CharacterHubFolder/CharacterHubLife.h"

namespace Codebase::UIFolder {

void HubPowerUI::Describe(platform::TypeBuilder<HubPowerUI>& t) {
    t.Field("_powerText", &HubPowerUI::_powerText).Field("_life", &HubPowerUI::_life);
}

void HubPowerUI::OnCreate() {
    // Nothing is written here, so the label keeps its initial text until the first change is
    // reported.
    if (_life) _life->HealthChanged().Subscribe(this, &HubPowerUI::OnHealthChanged);
}

void HubPowerUI::OnDestroy() {
    // Must mirror the subscription, or the hub would go on calling a destroyed label.
    if (_life) _life->HealthChanged().Unsubscribe(this, &HubPowerUI::OnHealthChanged);
}

void HubPowerUI::OnHealthChanged(int32_t health) {
    if (_powerText) _powerText->SetText(std::to_string(health));
}

}  // namespace Codebase::UIFolder

PLATFORM_REGISTER_COMPONENT(Codebase::UIFolder::HubPowerUI, "Codebase.UIFolder.HubPowerUI")

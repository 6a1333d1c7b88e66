/*
 * Runs an arithmetic panel: on creation it writes its label and face, and a character entering the
 * trigger has its power changed by _value in the way _type selects. The same contact starts Rest,
 * and the handle kept in _waitRoutine blocks further uses until the wait is over. SetMaterial
 * alone picks the plane's face, so Rest and ChangeMaterial call it after their changes.
 */
#include "Codebase/LevelFolder/ClonePanelFolder/ChangingPanels.h"

#include "Codebase/CharacterFolder/Character.h"
#include "Codebase/CharacterFolder/Parameters/CharacterParameters.h"
#include "Main/Sound/SoundCue.h"
#include "platform/core/Exceptions.h"

namespace Codebase::LevelFolder::ClonePanelFolder {

void ChangingPanels::Describe(platform::TypeBuilder<ChangingPanels>& t) {
    t.Field("_value", &ChangingPanels::_value)
        .Field("_text", &ChangingPanels::_text)
        .Field("_type", &ChangingPanels::_type)
        .Field("_enableMaterial", &ChangingPanels::_enableMaterial)
        .Field("_disableMaterial", &ChangingPanels::_disableMaterial)
        .Field("_collider", &ChangingPanels::_collider)
        .Field("_frameMeshRenderer", &ChangingPanels::_frameMeshRenderer)
        .Field("_planeMeshRenderer", &ChangingPanels::_planeMeshRenderer)
        .Field("_timeWaite", &ChangingPanels::_timeWaite);
}

void ChangingPanels::OnCreate() {
    SetText();
    SetMaterial();
}

void ChangingPanels::SetText() {
    const char* prefix = nullptr;
    switch (_type) {
        case ChangingPanelsType::Multiplication: prefix = "x "; break;
        case ChangingPanelsType::Division: prefix = "/ "; break;
        case ChangingPanelsType::Addition: prefix = "+ "; break;
        case ChangingPanelsType::Subtraction: prefix = "- "; break;
    }
    // The switch has no default, so a number outside the enum leaves prefix null and ends here,
    // before the text is touched.
    if (!prefix) throw platform::ArgumentOutOfRangeException("");
    // A multiplying panel with value 3 reads "x 3". A negative value keeps its own sign, so adding
    // -3 reads "+ -3".
    if (_text) _text->SetText(prefix + std::to_string(_value));
}

void ChangingPanels::SetMaterial() {
    if (!_planeMeshRenderer) return;
    // A missing collider counts as disabled and shows the rest face.
    const bool enabled = _collider && _collider->Enabled();
    _planeMeshRenderer->SetMaterial(enabled ? _enableMaterial : _disableMaterial);
}

void ChangingPanels::SetColorText(const glm::vec4& color) {
    if (_text) _text->SetColor(color);
}

void ChangingPanels::ChangeMaterial(platform::Ref<platform::Material> frame,
                                    platform::Ref<platform::Material> enableBacklight,
                                    platform::Ref<platform::Material> disableBacklight) {
    if (_frameMeshRenderer) _frameMeshRenderer->SetMaterial(std::move(frame));
    _enableMaterial = std::move(enableBacklight);
    _disableMaterial = std::move(disableBacklight);
    // Applied at once, so the plane does not keep a material that has just been replaced.
    SetMaterial();
}

void ChangingPanels::OnTriggerBegin(platform::Collider& other) {
    auto* character = other.Owner().FindComponent<CharacterFolder::Character>();
    // A valid handle means the panel is resting, so a second contact that arrives after the first
    // began the rest changes nothing.
    if (!character || _waitRoutine.IsValid()) return;
    // The rest starts before the parameters are checked, so a character without them still uses
    // the panel up: no power change and no sound, but the full wait.
    _waitRoutine = StartRoutine(Rest());
    const auto& parameters = character->Parameters();
    if (!parameters) return;
    switch (_type) {
        case ChangingPanelsType::Multiplication: parameters->Multiplication(_value); break;
        case ChangingPanelsType::Division: parameters->Division(_value); break;
        case ChangingPanelsType::Addition: parameters->Addition(_value); break;
        case ChangingPanelsType::Subtraction: parameters->Subtraction(_value); break;
    }
    // The sound follows the operation and not the outcome: multiplying by 0 still plays the gain
    // sound.
    const bool gain = _type == ChangingPanelsType::Multiplication || _type == ChangingPanelsType::Addition;
    Main::Sound::SoundCue::Raise(gain ? Main::Sound::SoundMoment::PanelGain : Main::Sound::SoundMoment::PanelLoss);
}

platform::Collider* ChangingPanels::OwnCollider() const { return Owner().FindComponent<platform::Collider>(); }

platform::Routine ChangingPanels::Rest() {
    if (auto* collider = OwnCollider()) collider->SetEnabled(false);
    SetMaterial();
    co_await platform::Wait(_timeWaite);
    // Looked up afresh after the wait, so no collider pointer is held across the suspension.
    if (auto* collider = OwnCollider()) collider->SetEnabled(true);
    SetMaterial();
    // Clearing the handle last lets OnTriggerBegin accept characters again only after the collider
    // and the face have been handled.
    _waitRoutine = {};
}

}  // namespace Codebase::LevelFolder::ClonePanelFolder

PLATFORM_REGISTER_COMPONENT(Codebase::LevelFolder::ClonePanelFolder::ChangingPanels,
                            "Codebase.LevelFolder.ClonePanelFolder.ChangingPanels")

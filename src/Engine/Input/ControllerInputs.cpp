/*
 * Answers pointer questions for the current frame by combining the runtime pointer's pressed, held
 * and released flags with one process-wide switch and an optional UI test. Between frames it keeps
 * just the switch and the default ray caster, which Initialize sets together. The overloads that
 * take a ray caster resolve it first, so a missing one throws even while input is off.
 */
#include "Engine/Input/ControllerInputs.h"

#include "Physic/RaycastHits.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Runtime.h"

namespace Engine::Input {

bool ControllerInputs::s_EnableInputs = false;
ControllerInputs::GraphicRaycaster ControllerInputs::s_GraphicRaycaster;

void ControllerInputs::Initialize(GraphicRaycaster defaultGraphicRaycaster, bool enableInputs) {
    s_GraphicRaycaster = std::move(defaultGraphicRaycaster);
    s_EnableInputs = enableInputs;
}

bool ControllerInputs::Pressed() { return platform::Runtime::Current().GetPointer().PressedThisFrame(); }
bool ControllerInputs::Released() { return platform::Runtime::Current().GetPointer().ReleasedThisFrame(); }
// Held since an earlier frame and not released.
bool ControllerInputs::Held() {
    const platform::Pointer& p = platform::Runtime::Current().GetPointer();
    // The press frame is left out so that Down and Idle don't both hold in one frame.
    return p.Held() && !p.PressedThisFrame();
}

MouseStatue ControllerInputs::GetMouseState() {
    if (s_EnableInputs && Pressed()) return MouseStatue::Down;
    if (s_EnableInputs && Released()) return MouseStatue::Up;
    if (s_EnableInputs && Held()) return MouseStatue::Idle;
    return MouseStatue::Non;
}

bool ControllerInputs::OnMouse() { return s_EnableInputs && (Pressed() || Held() || Released()); }

bool ControllerInputs::OnMouse(MouseStatue mouseType) {
    if (!s_EnableInputs) return false;
    switch (mouseType) {
        case MouseStatue::Idle: return Held();
        case MouseStatue::Down: return Pressed();
        case MouseStatue::Up: return Released();
        // Asking for Non answers false even when no button is down; GetMouseState is the query
        // that reports it.
        default: return false;
    }
}

ControllerInputs::GraphicRaycaster ControllerInputs::RequireRaycaster(const GraphicRaycaster& graphicRaycaster) {
    // The caller's own caster wins over the shared default.
    if (graphicRaycaster != nullptr) return graphicRaycaster;
    if (s_GraphicRaycaster != nullptr) return s_GraphicRaycaster;
    throw platform::ArgumentNullException("");
}

bool ControllerInputs::OnMouse(bool passThroughUI, GraphicRaycaster graphicRaycaster) {
    const GraphicRaycaster caster = RequireRaycaster(graphicRaycaster);
    if (!s_EnableInputs) return false;
    if (!(Pressed() || Held() || Released())) return false;
    // The short circuit spares the UI ray cast when the pointer may pass through.
    return passThroughUI || !IsRaycastedUI(caster);
}

bool ControllerInputs::OnMouse(MouseStatue mouseType, bool passThroughUI, GraphicRaycaster graphicRaycaster) {
    const GraphicRaycaster caster = RequireRaycaster(graphicRaycaster);
    switch (mouseType) {
        case MouseStatue::Down:
            if (!s_EnableInputs || !Pressed()) return false;
            return passThroughUI || !IsRaycastedUI(caster);
        case MouseStatue::Idle:
        // A hold or release counts wherever the pointer is now, so a press begun off the UI can be
        // followed across it.
        case MouseStatue::Up: return OnMouse(mouseType);
        default: return false;
    }
}

bool ControllerInputs::IsRaycastedUI(GraphicRaycaster graphicRaycaster) {
    const GraphicRaycaster caster = RequireRaycaster(graphicRaycaster);
    return !Physic::RaycastHits::GetRaycastResults(caster).empty();
}

}  // namespace Engine::Input

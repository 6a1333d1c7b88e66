#pragma once

#include "Engine/Input/MouseStatue.h"
#include "platform/core/Ref.h"
#include "platform/render/ui/UiRayCaster.h"

namespace Engine::Input {

// Low-level pointer queries of the game. The global switch says whether pointer
// input is accepted at all; the game states turn it on when a level starts and
// off when it is won or lost. While it is off every button query answers false
// (or Non). Queries that take a ray caster fall back to s_GraphicRaycaster and
// throw ArgumentNullException when both are missing.
class ControllerInputs {
public:
    using GraphicRaycaster = platform::Ref<platform::UiRayCaster>;

    // False when the process starts.
    static bool s_EnableInputs;
    // Default ray caster of the over-the-UI test; set by InputSystem.
    static GraphicRaycaster s_GraphicRaycaster;

    static void Initialize(GraphicRaycaster defaultGraphicRaycaster, bool enableInputs);

    // Down, then Up, then Idle, in that order of tests (a press and a release
    // in one frame read as Down).
    static MouseStatue GetMouseState();
    // Pressed, held or released in this frame.
    static bool OnMouse();
    static bool OnMouse(MouseStatue mouseType);
    static bool OnMouse(bool passThroughUI, GraphicRaycaster graphicRaycaster);
    // The UI filter applies only to Down.
    static bool OnMouse(MouseStatue mouseType, bool passThroughUI, GraphicRaycaster graphicRaycaster);
    // A UI element lies under the pointer; ignores s_EnableInputs.
    static bool IsRaycastedUI(GraphicRaycaster graphicRaycaster);

private:
    static GraphicRaycaster RequireRaycaster(const GraphicRaycaster& graphicRaycaster);
    static bool Pressed();
    static bool Released();
    static bool Held();
};

}  // namespace Engine::Input

#pragma once

#include "Engine/Events/Event.h"
#include "Engine/Input/IBeginDrag.h"
#include "Engine/Input/IClick.h"
#include "Engine/Input/IDrag.h"
#include "Engine/Input/IEndDrag.h"
#include "Engine/Input/InputInfo.h"
#include "platform/core/Ref.h"
#include "platform/render/ui/UiRayCaster.h"

namespace Engine::Input {

// Turns the primary pointer into click and drag events, one step per frame
// (driven by InputSystem). A press that ends without a hold step that passed
// the movement threshold is a click; one with such a step is a drag: begin
// drag once, a drag event per step, end drag on release. Never both.
class InputEvents {
public:
    static Events::Event<IClick, InputEvents> Click;
    static Events::Event<IBeginDrag, InputEvents> BeginDrag;
    static Events::Event<IDrag, InputEvents> Drag;
    static Events::Event<IEndDrag, InputEvents> EndDrag;

    // Whether a press that starts over the UI is still tracked.
    static bool s_PassThroughUI;
    // Pixels the pointer must move since the last drag step before the next one.
    static float s_SmoothDrag;
    static platform::Ref<platform::UiRayCaster> s_GraphicRaycaster;

    static bool isClicked() { return s_isClicked; }
    static bool isDragging() { return s_isDragging; }

    static void Initialize(platform::Ref<platform::UiRayCaster> graphicRaycaster, bool passThroughUI,
                           float smoothDrag);
    static void Update();

private:
    static void OnMouseDown();
    static void OnMouse();
    static void OnMouseUp();
    static void InvokeClick(InputInfo data);
    static void InvokeBeginDrag(InputInfo data);
    static void InvokeDrag(InputInfo data);
    static void InvokeEndDrag(InputInfo data);

    static bool s_isClicked;
    static bool s_isDragging;
    static InputInfo s_DragingData;
    static bool s_IsClickedDown;
    static bool s_IsInited;
};

}  // namespace Engine::Input

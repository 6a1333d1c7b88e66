/*
 * Runs a small state machine over the pointer, stepped by Update. An accepted press records its
 * start point, a hold step past the threshold turns it into a drag, and the release reports either
 * the drag's end or a click. The state is static and outlives a scene, so Initialize must run
 * before the first step and clears what was left.
 */
#include "Engine/Input/InputEvents.h"

#include "Engine/Input/ControllerInputs.h"

namespace Engine::Input {

Events::Event<IClick, InputEvents> InputEvents::Click;
Events::Event<IBeginDrag, InputEvents> InputEvents::BeginDrag;
Events::Event<IDrag, InputEvents> InputEvents::Drag;
Events::Event<IEndDrag, InputEvents> InputEvents::EndDrag;
bool InputEvents::s_PassThroughUI = true;
float InputEvents::s_SmoothDrag = 0.0f;
platform::Ref<platform::UiRayCaster> InputEvents::s_GraphicRaycaster;
bool InputEvents::s_isClicked = false;
bool InputEvents::s_isDragging = false;
InputInfo InputEvents::s_DragingData;
bool InputEvents::s_IsClickedDown = false;
bool InputEvents::s_IsInited = false;

void InputEvents::Initialize(platform::Ref<platform::UiRayCaster> graphicRaycaster, bool passThroughUI,
                             float smoothDrag) {
    // Subscriptions outlive scenes: drop those of objects destroyed with the last one.
    Click.CleanNulls();
    BeginDrag.CleanNulls();
    Drag.CleanNulls();
    EndDrag.CleanNulls();
    s_GraphicRaycaster = std::move(graphicRaycaster);
    s_PassThroughUI = passThroughUI;
    s_SmoothDrag = smoothDrag;
    s_IsClickedDown = false;
    s_isClicked = false;
    s_isDragging = false;
    s_DragingData = InputInfo{};
    s_IsInited = true;
}

void InputEvents::Update() {
    if (s_IsInited && ControllerInputs::s_EnableInputs) {
        // The click flag lasts until the next step with input on.
        s_isClicked = false;
        // The null caster selects the default of ControllerInputs. A press rejected here doesn't
        // set s_IsClickedDown, so its hold and release are ignored too.
        if (ControllerInputs::OnMouse(MouseStatue::Down, s_PassThroughUI, nullptr)) {
            s_IsClickedDown = true;
            OnMouseDown();
        } else if (s_IsClickedDown && ControllerInputs::OnMouse(MouseStatue::Up)) {
            s_IsClickedDown = false;
            OnMouseUp();
        } else if (s_IsClickedDown && ControllerInputs::OnMouse(MouseStatue::Idle)) {
            OnMouse();
        }
        return;
    }
    // Input off: OnMouse(Up) answers false too, so a press survives unchanged.
    if (s_IsClickedDown && ControllerInputs::OnMouse(MouseStatue::Up)) {
        s_IsClickedDown = false;
        OnMouseUp();
    }
}

void InputEvents::OnMouseDown() {
    const glm::vec3 p = InputInfo::PointerPosition();
    s_DragingData.initPoint = p;
    s_DragingData.lastPosition = p;
    s_isDragging = false;
}

void InputEvents::OnMouse() {
    const glm::vec3 current = InputInfo::PointerPosition();
    // lastPosition stays put on a short move, so slow motion adds up: with a threshold of 5, two
    // moves of 3 pixels the same way pass on the second, at 6. A threshold of 0 lets every hold
    // step through, even with a still pointer.
    if (glm::distance(s_DragingData.lastPosition, current) < s_SmoothDrag) return;
    if (!s_isDragging) {
        // isDragging() still answers false while the begin listeners run.
        InvokeBeginDrag(s_DragingData);
        s_isDragging = true;
    }
    InvokeDrag(s_DragingData);
    // Updated after the listeners, whose lastDaltaDrag() would otherwise lose the movement of this
    // step.
    s_DragingData.lastPosition = current;
}

void InputEvents::OnMouseUp() {
    if (s_isDragging) {
        InvokeEndDrag(s_DragingData);
    } else if (!ControllerInputs::IsRaycastedUI(s_GraphicRaycaster)) {
        s_isClicked = true;
        InvokeClick(s_DragingData);
    }
    s_isDragging = false;
}

void InputEvents::InvokeClick(InputInfo data) {
    Click.Events.Invoke([data](IClick& l) { l.OnClick(data); });
}
void InputEvents::InvokeBeginDrag(InputInfo data) {
    BeginDrag.Events.Invoke([data](IBeginDrag& l) { l.OnBeginDrag(data); });
}
void InputEvents::InvokeDrag(InputInfo data) {
    Drag.Events.Invoke([data](IDrag& l) { l.OnDrag(data); });
}
void InputEvents::InvokeEndDrag(InputInfo data) {
    EndDrag.Events.Invoke([data](IEndDrag& l) { l.OnEndDrag(data); });
}

}  // namespace Engine::Input

/*
 * Turns four input events into the motion of one cube. OnEnable builds the ray helper from the
 * camera and then joins the events; OnDrag relies on that helper, and OnDisable leaves the same
 * four events.
 */
#include "Examples/DragingExample.h"

#include "Engine/Input/InputEvents.h"
#include "platform/core/Runtime.h"
#include "platform/core/TypeRegistry.h"

namespace Examples {

using Engine::Input::InputEvents;
using Engine::Input::InputInfo;

void DragingExample::OnEnable() {
    // Built before the subscriptions, so a drag event cannot meet a null pointer. Each enable
    // makes a new helper from the camera set at that time.
    _crossRay = std::make_unique<Engine::Physic::CrossRay>(_camera, Engine::Physic::NormalAxis::Horizontal, 0.0f);
    InputEvents::BeginDrag.Subscribe(this);
    InputEvents::Drag.Subscribe(this);
    InputEvents::EndDrag.Subscribe(this);
    InputEvents::Click.Subscribe(this);
}

void DragingExample::OnDisable() {
    InputEvents::BeginDrag.Unsubscribe(this);
    InputEvents::Drag.Unsubscribe(this);
    InputEvents::EndDrag.Unsubscribe(this);
    InputEvents::Click.Unsubscribe(this);
}

void DragingExample::OnBeginDrag(InputInfo) { _cube->SetActive(true); }

void DragingExample::OnDrag(InputInfo) {
    _crossRay->ThrowRaycast();
    // The point is read only after a hit; on a miss the cube keeps its last position.
    if (_crossRay->isReached()) _cube->Node().SetPosition(_crossRay->point());
}

void DragingExample::OnEndDrag(InputInfo) { _cube->SetActive(false); }

void DragingExample::OnClick(InputInfo) { GetRuntime().GetLog().Info("Is clicked..."); }

}  // namespace Examples

PLATFORM_REGISTER_COMPONENT(Examples::DragingExample, "Examples.DragingExample")

/*
 * Connects the scene's input settings to the static input classes. Creation hands one ray caster
 * to both ControllerInputs and InputEvents, and each frame then runs one InputEvents step.
 */
#include "Engine/Input/InputSystem.h"

#include "Engine/Input/ControllerInputs.h"
#include "Engine/Input/InputEvents.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Runtime.h"

namespace Engine::Input {

void InputSystem::OnCreate() {
    // Checked before either class is touched, so a failed creation leaves their earlier settings
    // in place.
    if (_mainGraphicRaycaster == nullptr)
        throw platform::NullReferenceException("Graphic Raycaster has null reference.");
    ControllerInputs::Initialize(_mainGraphicRaycaster, _initEnableInput);
    InputEvents::Initialize(_mainGraphicRaycaster, _passThroughUI, _smoothDrag);
}

void InputSystem::OnFrame() { InputEvents::Update(); }

void InputSystem::OnValidate() {
    if (_mainGraphicRaycaster == nullptr)
        _mainGraphicRaycaster = platform::Ref<platform::UiRayCaster>(
            GetRuntime().FindFirstComponent<platform::UiRayCaster>());
}

}  // namespace Engine::Input

PLATFORM_REGISTER_COMPONENT(Engine::Input::InputSystem, "Engine.Input.InputSystem")

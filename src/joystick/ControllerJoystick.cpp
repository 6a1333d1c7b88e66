/*
 * Turns the pointer's state into at most one drag step per frame: begin, move or end. The
 * deflection is written to a static vector that characters read in their physics steps, so it
 * holds its value between frames until a drag changes it or the joystick is released or disabled.
 */
#include "joystick/ControllerJoystick.h"

#include "platform/core/Runtime.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/ui/UiSystem.h"

namespace joystick {

glm::vec2 ControllerJoystick::PointerPosition() const { return GetRuntime().GetPointer().Position(); }

glm::vec3 ControllerJoystick::delta() const { return glm::vec3(PointerPosition(), 0.0f) - _initPoint; }

void ControllerJoystick::OnFrame() {
    const platform::Pointer& p = GetRuntime().GetPointer();
    if (p.PressedThisFrame()) {
        // The press point is stored first because later deflections are measured from it. The
        // vector itself changes only from the next held frame on.
        _initPoint = glm::vec3(p.Position(), 0.0f);
        OnBeginDrag();
    } else if (p.ReleasedThisFrame()) {
        OnEndDrag();
    } else if (p.Held()) {
        OnDrag();
    }
}

// A joystick that goes away mid-drag must not leave the characters walking.
void ControllerJoystick::OnDisable() { s_vector = glm::vec3(0.0f); }

void ControllerJoystick::OnBeginDrag() {
    _back->Owner().SetActive(true);
    // A base that was hidden has no laid-out rectangle yet to move from.
    GetRuntime().GetSubsystem<platform::UiSystem>().UpdateLayout();
    const glm::vec2 at = PointerPosition();
    _back->SetScreenPosition(at);
    _front->SetScreenPosition(at);
}

void ControllerJoystick::OnDrag() {
    const float maxLength = _maxLenght;
    glm::vec3 d = delta();
    const float length = glm::length(d);
    // Longer drags are shortened but keep their direction. With a limit of 10, a drag of (30, 40)
    // has length 50 and becomes (6, 8), giving the vector (0.6, 0, 0.8).
    if (length > maxLength) d *= maxLength / length;
    // Screen right is world x, screen up is world z.
    s_vector = glm::vec3(d.x, 0.0f, d.y) / maxLength;
    const float uiLength = ScreenUILenght();
    const float screenHeight = static_cast<float>(GetRuntime().GetDevice().ScreenHeight());
    // Scales only the knob's drawn offset, not the vector: a screen 960 high with a canvas length
    // of 1920 gives 0.5. A canvas length of zero falls back to 1, avoiding the division.
    const float toScreen = uiLength > 0.0f ? screenHeight / uiLength : 1.0f;
    _front->SetScreenPosition(_back->ScreenPosition() + glm::vec2(d) * toScreen);
}

void ControllerJoystick::OnEndDrag() {
    s_vector = glm::vec3(0.0f);
    _back->Owner().SetActive(false);
}

// Match blends the two sides: a 1080 by 1920 reference gives 1080 at 0, 1500 at 0.5 and 1920 at 1.
float ControllerJoystick::ScreenUILenght() const {
    const glm::vec2 reference = _scaler->ReferenceResolution();
    const float match = _scaler->Match();
    return reference.y * match + reference.x * (1.0f - match);
}

}  // namespace joystick

PLATFORM_REGISTER_COMPONENT(joystick::ControllerJoystick, "joystick.ControllerJoystick")

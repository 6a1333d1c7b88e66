#pragma once
// A floating on-screen joystick: a press shows the base under the finger,
// dragging moves the knob away from it (limited to _maxLenght), and
// vector() is the deflection on the ground plane (x sideways, z forward),
// length 0..1. It reads the engine's pointer itself, so it works while the
// game's input switch is off and over the UI.

#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/ui/UiRect.h"
#include "platform/render/ui/UiScaler.h"

namespace joystick {

class ControllerJoystick : public platform::Behaviour {
public:
    static void Describe(platform::TypeBuilder<ControllerJoystick>& t) {
        t.Field("_maxLenght", &ControllerJoystick::_maxLenght, platform::FieldRange<float>{0.5f, 10000.0f})
            .Field("_back", &ControllerJoystick::_back)
            .Field("_front", &ControllerJoystick::_front)
            .Field("_scaler", &ControllerJoystick::_scaler);
    }

    // One joystick per scene: the last one written wins.
    static glm::vec3 vector() { return s_vector; }

    void OnFrame() override;
    void OnDisable() override;

    void OnBeginDrag();
    void OnDrag();
    void OnEndDrag();
    // Reference length of the canvas: height x match + width x (1 - match).
    float ScreenUILenght() const;

private:
    glm::vec3 delta() const;
    glm::vec2 PointerPosition() const;

    static inline glm::vec3 s_vector{0.0f};

    // Screen pixels of pointer travel for full deflection [Limit: 0.5..10000].
    float _maxLenght = 10.0f;
    platform::Ref<platform::UiRect> _back;
    platform::Ref<platform::UiRect> _front;
    platform::Ref<platform::UiScaler> _scaler;
    glm::vec3 _initPoint{0.0f};
};

}  // namespace joystick

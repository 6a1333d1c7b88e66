/*
 * Joins the engine's drag event to whoever listens on MovePosition, so listeners need only
 * IDraggingController and never see the input event itself. Inject offers the object under that
 * interface.
 */
#pragma once
// Turns the pointer's drag steps into movement deltas (pixels x sensitivity).

#include <glm/glm.hpp>

#include "Codebase/Logic/Input/IDraggingController.h"
#include "Engine/DI/IDependency.h"
#include "Engine/Input/IDrag.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Callback.h"
#include "platform/core/TypeBuilder.h"

namespace Codebase::Logic::Input {

class CharacterDraggingController : public platform::Behaviour,
                                    public IDraggingController,
                                    public Engine::DI::IDependency,
                                    public Engine::Input::IDrag {
public:
    static void Describe(platform::TypeBuilder<CharacterDraggingController>& t) {
        t.Field("_sensitivity", &CharacterDraggingController::_sensitivity);
    }

    // Returned by reference so that listeners attach to this object's own callback, the one OnDrag
    // invokes.
    platform::Callback<glm::vec3>& MovePosition() override { return _movePosition; }
    void Inject() override;
    void OnDrag(Engine::Input::InputInfo data) override;

    void OnEnable() override;
    void OnDisable() override;

private:
    // World units per screen pixel of drag.
    float _sensitivity = 0.0f;
    platform::Callback<glm::vec3> _movePosition;
};

}  // namespace Codebase::Logic::Input

#pragma once
// An arithmetic panel across the characters' path: the first character
// through it has its power changed, then the panel rests (collider off, rest
// face) for _timeWaite seconds and lets characters pass unchanged.

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "Codebase/LevelFolder/ClonePanelFolder/ChangingPanelsType.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/TextElement.h"

namespace Codebase::LevelFolder::ClonePanelFolder {

class ChangingPanels : public platform::Behaviour {
public:
    static void Describe(platform::TypeBuilder<ChangingPanels>& t);

    ChangingPanelsType Type() const { return _type; }
    int32_t Value() const { return _value; }
    bool IsResting() const { return _waitRoutine.IsValid(); }

    // "x ", "/ ", "+ " or "- " and the value; another type value is an
    // argument-out-of-range error.
    void SetText();
    // The face follows whether the collider is enabled.
    void SetMaterial();
    void SetColorText(const glm::vec4& color);
    void ChangeMaterial(platform::Ref<platform::Material> frame, platform::Ref<platform::Material> enableBacklight,
                        platform::Ref<platform::Material> disableBacklight);
    // Editor aid: the text follows the edited value and type.
    void OnValidate() { SetText(); }

    void OnCreate() override;
    void OnTriggerBegin(platform::Collider& other) override;

private:
    platform::Routine Rest();
    platform::Collider* OwnCollider() const;

    int32_t _value = 0;
    platform::Ref<platform::TextElement> _text;
    ChangingPanelsType _type = ChangingPanelsType::Multiplication;
    platform::Ref<platform::Material> _enableMaterial;
    platform::Ref<platform::Material> _disableMaterial;
    platform::Ref<platform::Collider> _collider;
    platform::Ref<platform::MeshDrawer> _frameMeshRenderer;
    platform::Ref<platform::MeshDrawer> _planeMeshRenderer;
    // Seconds of rest after a use.
    float _timeWaite = 0.4f;
    platform::RoutineHandle _waitRoutine;
};

}  // namespace Codebase::LevelFolder::ClonePanelFolder

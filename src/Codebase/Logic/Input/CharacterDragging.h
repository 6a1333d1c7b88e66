#pragma once
// Lets the player aim the waiting character sideways: it starts at the
// finger's world x and then follows the horizontal drag deltas, moved
// through its navigation mover so it stays on the mesh.

#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeBuilder.h"

namespace Codebase::CharacterFolder {
class CharacterRoot;
}

namespace Codebase::Logic::Input {

class IDraggingController;

class CharacterDragging : public platform::Behaviour {
public:
    // Called by the builder right after it creates a character at position.
    void SetCharacter(platform::Ref<CharacterFolder::CharacterRoot> characterRoot, const glm::vec3& position);
    // Called by the builder when it releases the character.
    void Reset();

    const platform::Ref<CharacterFolder::CharacterRoot>& CurrentCharacter() const { return _characterRoot; }
    // World point under the pointer (ray from the main camera on the default
    // query layers); the zero vector when nothing is hit.
    glm::vec3 FindTushPosition() const;

    void OnStart() override;
    void OnDestroy() override;

private:
    void OnMovePosition(glm::vec3 moveDirection);

    IDraggingController* _draggingController = nullptr;
    platform::Ref<platform::Object> _draggingControllerObject;
    platform::Ref<CharacterFolder::CharacterRoot> _characterRoot;
};

}  // namespace Codebase::Logic::Input

/*
 * Moves the held character sideways with the pointer. SetCharacter takes a character and places it
 * at the pointer's x; from then on each move event of the dragging controller shifts it along x
 * until Reset lets it go. The height and depth never come from the pointer.
 */
#include "Codebase/Logic/Input/CharacterDragging.h"

#include "Codebase/CharacterFolder/CharacterMover/CharacterNavMeshMover.h"
#include "Codebase/CharacterFolder/CharacterRoot.h"
#include "Codebase/Logic/Input/IDraggingController.h"
#include "Engine/DI/DIContainer.h"
#include "Engine/Input/InputInfo.h"
#include "platform/core/Runtime.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"

namespace Codebase::Logic::Input {

void CharacterDragging::OnStart() {
    _draggingController = Engine::DI::DIContainer::GetAsSingle<IDraggingController>();
    if (!_draggingController) return;
    // Kept beside the raw pointer so that OnDestroy can tell whether a controller that is an
    // engine object still exists.
    _draggingControllerObject =
        platform::Ref<platform::Object>::FromObject(dynamic_cast<platform::Object*>(_draggingController));
    _draggingController->MovePosition().Subscribe(this, &CharacterDragging::OnMovePosition);
}

void CharacterDragging::OnDestroy() {
    // A controller that is an engine object may have gone first.
    if (!_draggingController || (_draggingControllerObject.LifeRef() && !_draggingControllerObject)) return;
    _draggingController->MovePosition().Unsubscribe(this, &CharacterDragging::OnMovePosition);
}

glm::vec3 CharacterDragging::FindTushPosition() const {
    platform::Camera* camera = platform::Camera::Main();
    // No camera, like a ray that hits nothing, yields the world origin, so SetCharacter then
    // places the character at x = 0.
    if (!camera) return glm::vec3(0.0f);
    const platform::Ray ray = camera->ScreenPointToRay(Engine::Input::InputInfo::PointerPosition());
    platform::RaycastHit hit;
    if (!GetRuntime().GetSubsystem<platform::PhysicsWorld>().Raycast(ray.origin, ray.direction, hit))
        return glm::vec3(0.0f);
    return hit.point;
}

void CharacterDragging::SetCharacter(platform::Ref<CharacterFolder::CharacterRoot> characterRoot,
                                     const glm::vec3& position) {
    _characterRoot = std::move(characterRoot);
    const glm::vec3 hit = FindTushPosition();
    // Only x is taken from the hit: a hit at (3, 0, 7) with position (1, 2, 5) gives (3, 2, 5).
    if (_characterRoot && _characterRoot->Mover())
        _characterRoot->Mover()->SetSpawnPositionDrug(glm::vec3(hit.x, position.y, position.z), position);
}

// Move events are ignored from here until the next SetCharacter.
void CharacterDragging::Reset() { _characterRoot = nullptr; }

void CharacterDragging::OnMovePosition(glm::vec3 moveDirection) {
    if (!_characterRoot || !_characterRoot->Mover()) return;
    const glm::vec3 p = _characterRoot->Node().Position();
    // The argument is an offset, not a target: 0.5 for a character at x = 2 gives 2.5. Its y and z
    // are ignored.
    _characterRoot->Mover()->SetSpawnPositionDrug(glm::vec3(moveDirection.x + p.x, p.y, p.z));
}

}  // namespace Codebase::Logic::Input

PLATFORM_REGISTER_COMPONENT(Codebase::Logic::Input::CharacterDragging, "Codebase.Logic.Input.CharacterDragging")

/*
 * Ties the character's destruction to the ChangedPower event of its parameters: a reported power
 * of zero or less goes through the root to the destroyer. The event holds a pointer to this
 * object, so the subscription is dropped when the record is replaced and when the component ends.
 * OnCreate must have set the root before such a report arrives.
 */
#include "Codebase/CharacterFolder/Character.h"

#include "Codebase/CharacterFolder/CharacterDestroyer.h"
#include "Codebase/CharacterFolder/CharacterRoot.h"
#include "Codebase/CharacterFolder/CharacterStateSystemFolder/FinderFolder/Enemy.h"
#include "Codebase/CharacterFolder/CharacterStateSystemFolder/FinderFolder/Player.h"
#include "Codebase/CharacterFolder/Parameters/CharacterParameters.h"
#include "platform/core/TypeRegistry.h"

namespace Codebase::CharacterFolder {

Character::~Character() { DropParameters(); }

void Character::SetParameters(std::shared_ptr<Parameters::CharacterParameters> characterParameters) {
    // Must precede the assignment, while the old record is still reachable. Passing the same
    // record again leaves one subscription, and passing null just detaches.
    DropParameters();
    _parameters = std::move(characterParameters);
    if (_parameters) _parameters->ChangedPower().Subscribe(this, &Character::OnChangedPower);
}

void Character::OnCreate() { _root = FindComponentRef<CharacterRoot>(); }

void Character::OnDestroy() { DropParameters(); }

void Character::DropParameters() {
    // Only the subscription goes; _parameters stays set, so Parameters() still answers after
    // OnDestroy.
    if (_parameters) _parameters->ChangedPower().Unsubscribe(this, &Character::OnChangedPower);
}

void Character::OnChangedPower(int32_t power) {
    if (power <= 0) _root->Destroyer()->DestroyCharacter();
}

}  // namespace Codebase::CharacterFolder

PLATFORM_REGISTER_COMPONENT(Codebase::CharacterFolder::Character, "Codebase.CharacterFolder.Character")
PLATFORM_REGISTER_COMPONENT(Codebase::CharacterFolder::CharacterStateSystemFolder::FinderFolder::Player,
                            "Codebase.CharacterFolder.CharacterStateSystemFolder.FinderFolder.Player")
PLATFORM_REGISTER_COMPONENT(Codebase::CharacterFolder::CharacterStateSystemFolder::FinderFolder::Enemy,
                            "Codebase.CharacterFolder.CharacterStateSystemFolder.FinderFolder.Enemy")

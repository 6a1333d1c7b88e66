/*
 * Translates the start and end of a press into calls on the character builder. SubscribeToClick
 * connects it to a controller, each press start then builds and aims a character, and the press
 * end releases it, until Dispose cuts the connection. The builder and the parameters service are
 * shared, while the controller is held as a plain pointer guarded by a life token.
 */
#include "Codebase/CharacterHubFolder/CharacterHubLogic.h"

#include "Codebase/CharacterFolder/CharacterBuilder/ICharacterBuilder.h"
#include "Codebase/CharacterHubFolder/CharacterPoolFolder/CharacterPool.h"
#include "Codebase/CharacterHubFolder/SelectedTargetPositionService.h"
#include "Codebase/Logic/AddForce/ClickController/IClickController.h"
#include "Codebase/Services/CharacterParametersService.h"

namespace Codebase::CharacterHubFolder {

CharacterHubLogic::CharacterHubLogic(
    std::shared_ptr<CharacterFolder::CharacterBuilder::ICharacterBuilder> characterBuilder,
    const std::shared_ptr<Logic::AddForce::PowerEnhancer::IPowerEnhancer>&,
    std::shared_ptr<Services::CharacterParametersService> parametersService,
    SelectedTargetPositionService* targetPositionService, std::shared_ptr<CharacterPoolFolder::CharacterPool> pool)
    : _characterBuilder(std::move(characterBuilder)),
      _targetPositionService(targetPositionService),
      _parametersService(std::move(parametersService)),
      _pool(std::move(pool)) {
    // The builder is called here without a check, so it must not be null.
    _characterBuilder->SetPool(_pool);
}

void CharacterHubLogic::SubscribeToClick(Logic::AddForce::ClickController::IClickController* clickController) {
    // Only the latest controller is remembered, so call Dispose before subscribing to another one.
    _clickController = clickController;
    _clickControllerLife = Logic::AddForce::ClickController::LifeOf(clickController);
    // Throws std::bad_weak_ptr when no shared_ptr owns this object, which also rules out calling
    // it from the constructor.
    auto self = shared_from_this();
    clickController->StartClick().Subscribe(self, &CharacterHubLogic::OnStartClick);
    clickController->EndClick().Subscribe(self, &CharacterHubLogic::OnEndClick);
}

void CharacterHubLogic::Dispose() {
    // A controller whose token says it is dead is left alone, as its pointer may dangle. An empty
    // token means there is no life to check, and the pointer is used as it is.
    if (!_clickController || (_clickControllerLife && !_clickControllerLife->alive)) return;
    auto self = shared_from_this();
    _clickController->StartClick().Unsubscribe(self, &CharacterHubLogic::OnStartClick);
    _clickController->EndClick().Unsubscribe(self, &CharacterHubLogic::OnEndClick);
    // Makes a second Dispose return at once.
    _clickController = nullptr;
}

void CharacterHubLogic::OnStartClick() {
    // The character is requested before its parameters and target are passed on, because those
    // calls act on the builder's current character. The quaternion is the identity in w, x, y, z
    // order, so it adds no rotation.
    _characterBuilder->TryCreateCharacterModel(_targetPositionService.Get(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), nullptr);
    _characterBuilder->SetCharacterParameters(_parametersService->GetNewCharacterParameters());
    // Without a target service the character is aimed at the world origin.
    _characterBuilder->SetTarget(_targetPositionService ? _targetPositionService->GetTargetPosition() : glm::vec3(0.0f));
}

void CharacterHubLogic::OnEndClick() {
    // Release also when the waiting character was destroyed before the press
    // ended (an obstacle or enemy at the spawn point): it clears the
    // builder's waiting state, which would otherwise refuse every later press.
    _characterBuilder->Release();
}

}  // namespace Codebase::CharacterHubFolder

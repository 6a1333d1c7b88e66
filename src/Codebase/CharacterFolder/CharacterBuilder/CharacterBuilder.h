/*
 * Declares the builder that makes characters one by one, holding the template, the shared settings
 * and the character currently being built. Callers create a character, set its parameters and
 * target, and then release it, which passes it to the pool and makes room for the next one.
 */
#pragma once

#include <memory>

#include "Codebase/CharacterFolder/CharacterBuilder/ICharacterBuilder.h"
#include "platform/core/Ref.h"

namespace Codebase::Data {
class ModelsContainer;
class LevelPowerSettings;
}  // namespace Codebase::Data
namespace Codebase::Logic::Input {
class CharacterDragging;
}
namespace Codebase::CharacterFolder {
class Character;
}

namespace Codebase::CharacterFolder::CharacterBuilder {

class CharacterBuilder : public ICharacterBuilder {
public:
    // characterDragging: the player's hub only; empty for enemy hubs.
    CharacterBuilder(platform::Ref<Data::ModelsContainer> modelsContainer,
                     platform::Ref<Data::LevelPowerSettings> levelPowerSettings,
                     platform::Ref<Logic::Input::CharacterDragging> characterDragging);

    void SetCharacterParameters(std::shared_ptr<Parameters::CharacterParameters> getNewCharacterParameters) override;
    bool TryCreateCharacterModel(CharacterHubFolder::SelectedTargetPositionService* selectedTargetPositionService,
                                 const glm::quat& identity, platform::SceneObject* parent) override;
    void SetTarget(const glm::vec3& target) override;
    void Release() override;
    bool CharacterIsInstantiate() const override;
    void SetPool(std::shared_ptr<CharacterHubFolder::CharacterPoolFolder::CharacterPool> pool) override;
    bool TryCreateCharacterModel(const glm::vec3& position, const glm::quat& rotation,
                                 platform::SceneObject* parent) override;

    // The character under construction (empty when idle or destroyed).
    const platform::Ref<CharacterFolder::Character>& CurrentCharacter() const { return _character; }
    // True from an accepted creation until Release. It can be true while CurrentCharacter is
    // empty, when the character was destroyed before its release.
    bool IsWaite() const { return _isWaite; }

private:
    void CreateCharacter(const glm::vec3& position, const glm::quat& rotation, platform::SceneObject* parent);

    platform::Ref<Data::LevelPowerSettings> _levelPowerSettings;
    platform::Ref<Logic::Input::CharacterDragging> _characterDragging;
    // The container's main model, read once in the constructor and used only as the source of
    // copies.
    platform::Ref<CharacterFolder::Character> _template;
    platform::Ref<CharacterFolder::Character> _character;
    bool _isWaite = false;
    // Set by the creation overload that takes a service, which reads the spawn position from it;
    // cleared together with the character in Release.
    platform::Ref<CharacterHubFolder::SelectedTargetPositionService> _selectedTargetPositionService;
    // Receives the released character; while no pool is set, Release skips that step.
    std::shared_ptr<CharacterHubFolder::CharacterPoolFolder::CharacterPool> _pool;
    platform::Ref<Data::ModelsContainer> _modelsContainer;
};

}  // namespace Codebase::CharacterFolder::CharacterBuilder

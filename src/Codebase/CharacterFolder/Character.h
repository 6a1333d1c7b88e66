#pragma once
// Marks an object as a character: holds its power record and its readiness
// for battle, and destroys the character when its power falls to zero.

#include <cstdint>
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace Codebase::CharacterFolder::Parameters {
class CharacterParameters;
}

namespace Codebase::CharacterFolder {

class CharacterRoot;

class Character : public platform::Behaviour {
public:
    ~Character() override;

    // Stores the record and subscribes the death check to it.
    void SetParameters(std::shared_ptr<Parameters::CharacterParameters> characterParameters);
    // Released: finders report it and it may start battles.
    void StartBattle() { _readyForBattle = true; }

    bool ReadyForBattle() const { return _readyForBattle; }
    // Null until the builder gives one.
    const std::shared_ptr<Parameters::CharacterParameters>& Parameters() const { return _parameters; }
    // The CharacterRoot on the same node, taken when the component is created.
    const platform::Ref<CharacterRoot>& Root() const { return _root; }

    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnChangedPower(int32_t power);
    void DropParameters();

    bool _readyForBattle = false;
    std::shared_ptr<Parameters::CharacterParameters> _parameters;
    platform::Ref<CharacterRoot> _root;
};

}  // namespace Codebase::CharacterFolder

/*
 * Gives code that holds the root direct access to the character's parts, without lookups of its
 * own. Describe registers the references and the accessors only read them; the class has no
 * setters. The visualizer is the one derived value, obtained from the skin model creator at each
 * call.
 */
#pragma once
// On the character's root node: references to all the character's parts.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeBuilder.h"

namespace Codebase::CharacterFolder::Visualize {
// Forward declarations are enough here, as the class only holds references to these types; code
// that uses a part includes that part's header.
class CharacterSkinModelCreator;
class CharacterVisualizer;
}  // namespace Codebase::CharacterFolder::Visualize
namespace Codebase::CharacterFolder::CharacterMover {
class CharacterNavMeshMover;
}
namespace Codebase::CharacterFolder::CharacterStateSystemFolder::StateFolder {
class BattleState;
}
namespace Codebase::UIFolder {
class PowerUI;
}

namespace Codebase::CharacterFolder {

class Character;
class CharacterAnimator;
class CharacterDestroyer;

// The aliases are needed because several accessors carry the name of the type they return: inside
// the class, Character means the method, so the type is written as CharacterType.
class CharacterRoot : public platform::Behaviour {
public:
    using CharacterSkinModelCreatorType = Visualize::CharacterSkinModelCreator;
    using CharacterVisualizerType = Visualize::CharacterVisualizer;
    using MoverType = CharacterMover::CharacterNavMeshMover;
    using BattleStateType = CharacterStateSystemFolder::StateFolder::BattleState;
    using PowerUIType = UIFolder::PowerUI;
    using CharacterType = CharacterFolder::Character;

    static void Describe(platform::TypeBuilder<CharacterRoot>& t);

    const platform::Ref<CharacterAnimator>& Animator() const { return _animator; }
    const platform::Ref<CharacterSkinModelCreatorType>& CharacterSkinModelCreator() const {
        return _characterModelContainer;
    }
    // The skin model creator's current model visualizer (empty without one).
    platform::Ref<CharacterVisualizerType> Visualizer() const;
    const platform::Ref<MoverType>& Mover() const { return _characterMover; }
    const platform::Ref<CharacterType>& Character() const { return _character; }
    const platform::Ref<CharacterDestroyer>& Destroyer() const { return _destroyer; }
    const platform::Ref<PowerUIType>& PowerUI() const { return _powerUI; }
    const platform::Ref<BattleStateType>& BattleState() const { return _battleState; }

private:
    platform::Ref<CharacterAnimator> _animator;
    // Despite its name this is the skin model creator, returned by CharacterSkinModelCreator() and
    // queried by Visualizer().
    platform::Ref<CharacterSkinModelCreatorType> _characterModelContainer;
    platform::Ref<MoverType> _characterMover;
    platform::Ref<CharacterType> _character;
    platform::Ref<CharacterDestroyer> _destroyer;
    platform::Ref<PowerUIType> _powerUI;
    platform::Ref<BattleStateType> _battleState;
};

}  // namespace Codebase::CharacterFolder

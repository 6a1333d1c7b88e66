#pragma once
// On the character's root: removes the whole character, leaving a dust burst
// behind where it stood.

#include "Codebase/CharacterFolder/ICharacterDestroyer.h"
#include "platform/animation/ParticleBurst.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeBuilder.h"

namespace Codebase::CharacterFolder {

class CharacterDestroyer : public platform::Behaviour, public ICharacterDestroyer {
public:
    static void Describe(platform::TypeBuilder<CharacterDestroyer>& t) { t.Field("_dust", &CharacterDestroyer::_dust); }

    // Detaches the dust (it stays in the scene), plays it, and destroys the
    // destroyer's object at the end of the frame.
    void DestroyCharacter() override;

private:
    platform::Ref<platform::ParticleBurst> _dust;
};

}  // namespace Codebase::CharacterFolder

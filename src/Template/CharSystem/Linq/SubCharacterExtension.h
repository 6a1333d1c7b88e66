#pragma once

#include "Engine/DI/Binding.h"
#include "Template/CharSystem/ISubCharacter.h"

namespace Template::CharSystem::Linq {

class SubCharacterExtension {
public:
    // A missing follower, or an engine object that has been destroyed.
    static bool IsNull(const Engine::DI::Binding<ISubCharacter>& subCharacter) { return subCharacter == nullptr; }
};

}  // namespace Template::CharSystem::Linq

#pragma once

#include "Codebase/CharacterFolder/CharacterStateSystemFolder/FinderFolder/ITriggerObserver.h"

namespace Codebase::CharacterFolder::CharacterStateSystemFolder::FinderFolder {

class IFinder : public virtual ITriggerObserver {
public:
    // The enemy now at hand, if any.
    virtual bool CheckEnemiesAround(platform::SceneObject*& target) = 0;
};

}  // namespace Codebase::CharacterFolder::CharacterStateSystemFolder::FinderFolder

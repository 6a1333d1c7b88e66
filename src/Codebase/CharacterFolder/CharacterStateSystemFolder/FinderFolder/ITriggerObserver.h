#pragma once

#include "platform/core/Callback.h"

namespace platform {
class SceneObject;
}

namespace Codebase::CharacterFolder::CharacterStateSystemFolder::FinderFolder {

class ITriggerObserver {
public:
    virtual ~ITriggerObserver() = default;
    // Raised with the node of a ready character that entered or left.
    virtual platform::Callback<platform::SceneObject*>& Finde() = 0;
    virtual void StartCheck() = 0;
    virtual void StopCheck() = 0;
};

}  // namespace Codebase::CharacterFolder::CharacterStateSystemFolder::FinderFolder

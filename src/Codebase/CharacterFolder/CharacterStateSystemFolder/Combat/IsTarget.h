#pragma once
// A character's claim token: at most one living enemy holds it at a time.

#include "platform/core/Callback.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace Codebase::CharacterFolder::CharacterStateSystemFolder::Combat {

class IsTarget {
public:
    // False for a missing occupier, or while a holder that still exists has it.
    bool CheckTryBorrow(platform::SceneObject* occupied) const;
    // Takes the claim without checking and raises Targeted with the holder.
    void Borrow(platform::SceneObject* occupied);
    void Release();

    bool IsHeld() const { return _isTarget; }
    const platform::Ref<platform::SceneObject>& Occupied() const { return _occupied; }
    platform::Callback<platform::SceneObject*>& Targeted() { return _targeted; }

private:
    bool _isTarget = false;
    platform::Ref<platform::SceneObject> _occupied;
    platform::Callback<platform::SceneObject*> _targeted;
};

}  // namespace Codebase::CharacterFolder::CharacterStateSystemFolder::Combat

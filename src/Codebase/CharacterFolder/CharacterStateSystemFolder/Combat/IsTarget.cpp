/*
 * Keeps a single claim on a character: CheckTryBorrow answers whether it is free, Borrow records
 * the holder, and Release frees it.
 */
#include "Codebase/CharacterFolder/CharacterStateSystemFolder/Combat/IsTarget.h"

namespace Codebase::CharacterFolder::CharacterStateSystemFolder::Combat {

bool IsTarget::CheckTryBorrow(platform::SceneObject* occupied) const {
    if (!occupied || !occupied->IsAlive()) return false;
    // A holder that has been destroyed no longer blocks the claim.
    if (_isTarget && _occupied) return false;
    return true;
}

void IsTarget::Borrow(platform::SceneObject* occupied) {
    _occupied = platform::Ref<platform::SceneObject>(occupied);
    _isTarget = true;
    // Raised last, so that listeners already see the claim as held.
    _targeted.Invoke(occupied);
}

void IsTarget::Release() {
    _occupied = nullptr;
    _isTarget = false;
}

}  // namespace Codebase::CharacterFolder::CharacterStateSystemFolder::Combat

/*
 * Takes one claim through its life: borrowed by a first scene object, refused to a second while
 * the first lives, then taken over once the first is destroyed. CheckTryBorrow asks, Borrow takes
 * the claim and raises Targeted, and Release empties it.
 */
#include "Codebase/CharacterFolder/CharacterStateSystemFolder/Combat/IsTarget.h"

#include "Engine/RuntimeFixture.h"

namespace {

using Codebase::CharacterFolder::CharacterStateSystemFolder::Combat::IsTarget;

class IsTargetTest : public gametest::RuntimeTest {};

TEST_F(IsTargetTest, AClaimHeldByALivingHolderIsRefusedAndOneByADestroyedHolderIsFree) {
    IsTarget claim;
    platform::SceneObject& first = runtime->CreateObject("First");
    platform::SceneObject& second = runtime->CreateObject("Second");
    std::vector<platform::SceneObject*> targeted;
    claim.Targeted().Subscribe([&](platform::SceneObject* o) { targeted.push_back(o); });

    EXPECT_FALSE(claim.CheckTryBorrow(nullptr)) << "no occupier";
    EXPECT_TRUE(claim.CheckTryBorrow(&first));
    claim.Borrow(&first);
    EXPECT_EQ(targeted, std::vector<platform::SceneObject*>{&first});
    EXPECT_FALSE(claim.CheckTryBorrow(&second)) << "held by a living holder";

    DestroyNow(first);  // never released
    // IsHeld stays true although the holder is gone, so it cannot tell whether the claim may be
    // taken; CheckTryBorrow can.
    EXPECT_TRUE(claim.IsHeld());
    EXPECT_TRUE(claim.CheckTryBorrow(&second)) << "a destroyed holder no longer blocks";

    claim.Borrow(&second);
    claim.Release();
    EXPECT_FALSE(claim.IsHeld());
    EXPECT_TRUE(claim.CheckTryBorrow(&second));
}

}  // namespace

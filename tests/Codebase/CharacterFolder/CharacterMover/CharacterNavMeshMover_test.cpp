// Placement of a waiting character while it is dragged: only onto points
// the mesh can reach, with the first placement falling back to the x of
// the closest mesh edge.

#include "Codebase/CharacterFolder/CharacterMover/CharacterNavMeshMover.h"

#include "Codebase/CharacterFolder/CharacterFixture.h"

namespace {

using Codebase::CharacterFolder::CharacterMover::CharacterNavMeshMover;

class MoverTest : public chartest::ArenaTest {
protected:
    CharacterNavMeshMover& Waiting() {
        Character& c = Spawn(true, {0, 0, -8}, {0, 0, 10}, 1);
        return *c.Root()->Mover();
    }
    static glm::vec3 At(CharacterNavMeshMover& m) { return m.Node().Position(); }
};

TEST_F(MoverTest, DraggingMovesOnlyToReachablePointsAndLeavesTheAgentOff) {
    CharacterNavMeshMover& mover = Waiting();
    mover.SetSpawnPositionDrug(glm::vec3(3, 0, -8));
    EXPECT_NEAR(At(mover).x, 3.0f, 0.01f);
    EXPECT_FALSE(mover.Agent()->Enabled());
    mover.SetSpawnPositionDrug(glm::vec3(30, 0, -8));  // off the arena
    EXPECT_NEAR(At(mover).x, 3.0f, 0.01f) << "an incomplete path moves nothing";
}

TEST_F(MoverTest, TheFirstPlacementTakesTheClosestEdgesXAtTheSpawnHeightAndDepth) {
    CharacterNavMeshMover& mover = Waiting();
    mover.SetSpawnPositionDrug(glm::vec3(-2, 0, -8), glm::vec3(0, 0, -8));
    EXPECT_NEAR(At(mover).x, -2.0f, 0.01f) << "reachable: placed there";
    mover.SetSpawnPositionDrug(glm::vec3(30, 0.5f, -8), glm::vec3(0, 0.25f, -8));
    const glm::vec3 p = At(mover);
    // The arena is 12 wide; its mesh edge lies inside by the agent radius.
    EXPECT_GT(p.x, 4.5f);
    EXPECT_LT(p.x, 6.0f);
    EXPECT_FLOAT_EQ(p.y, 0.25f);
    EXPECT_FLOAT_EQ(p.z, -8.0f);
    EXPECT_FALSE(mover.Agent()->Enabled());
}

TEST_F(MoverTest, StoppingHoldsTheAgentWhereItsNodeIsAndStopsTheRun) {
    Character& c = Release(true, {0, 0, -8}, {0, 0, 10}, 1);
    Run(0.5f);
    CharacterNavMeshMover& mover = *c.Root()->Mover();
    mover.Stop();
    const glm::vec3 stopped = At(mover);
    Run(0.5f);
    EXPECT_LT(glm::distance(At(mover), stopped), 0.05f);
    EXPECT_FALSE(mover.Agent()->HasPath());
}

}  // namespace

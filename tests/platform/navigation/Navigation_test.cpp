/*
 * These tests load small JSON scenes into a runtime, let navigation bake a mesh from the walkable
 * and obstacle components, and compare paths, agent positions and log messages with values worked
 * out from the geometry. Agents join the crowd when they are loaded or added on the mesh, and they
 * move only while frames are stepped, so a test gives its orders first, steps, and then reads the
 * nodes. Settings and crowd capacity are put in place before the load where a test depends on
 * them. The parameterized part runs on a temporary asset folder of its own and covers bakes that
 * must fail with one error or none.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <recastnavigation/DetourCrowd.h>

#include "platform/core/Runtime.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/navigation/NavWalkable.h"
#include "support/TestRuntime.h"

using namespace platform;

namespace {

// A 20 x 20 floor (top at y = 0) split by a wall along z = 0 that leaves a
// gap for x in [6, 10]; agents of radius 0.5 keep 0.5 from every edge.
const char* kArena = R"(
    {"name": "Floor", "position": [0, -0.5, 0], "scale": [20, 1, 20], "components": [{"type": "Platform.NavWalkable"}]},
    {"name": "Wall", "position": [-2, 1, 0], "components": [{"type": "Platform.NavObstacle", "size": [16, 2, 1]}]})";

// Tests name objects by the names in their JSON, so a name must be unique within a scene for these
// helpers to find the intended one.
class NavigationTest : public testsupport::RuntimeTest {
protected:
    NavigationWorld& Nav() { return rt->GetSubsystem<NavigationWorld>(); }
    // The component is dereferenced unchecked, so the named object must carry a NavAgent.
    NavAgent& Agent(const std::string& name) { return *Obj(name).FindComponent<NavAgent>(); }
    // Every step is 1/30 s, so Frames(30) is one simulated second, however long it takes to run.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt->Step(1.0f / 30.0f);
    }
    // The text starts with a comma because it is appended to a scene that already holds an object.
    // extra goes inside the NavAgent component after its type, so it must bring its own leading
    // comma.
    std::string AgentAt(const std::string& name, glm::vec3 p, const std::string& extra = "") {
        return R"(, {"name": ")" + name + R"(", "position": [)" + std::to_string(p.x) + "," + std::to_string(p.y) + "," +
               std::to_string(p.z) + R"(], "components": [{"type": "Platform.NavAgent")" + extra + "}]}";
    }
};

// True when the segment keeps out of the wall (widened by margin).
bool AvoidsWall(glm::vec3 a, glm::vec3 b, float margin) {
    // The segment is tested at 101 points, both ends included; a segment of 10 units is sampled
    // every 0.1.
    for (int i = 0; i <= 100; ++i) {
        const glm::vec3 p = a + (b - a) * (i / 100.0f);
        // The wall covers x from -10 to 6 and z from -0.5 to 0.5. Only its end at x = 6 needs a
        // check in x, since the other end reaches the floor's edge.
        if (p.x < 6.0f + margin && std::abs(p.z) < 0.5f + margin) return false;
    }
    return true;
}

}  // namespace

TEST_F(NavigationTest, APathAroundAWallIsCompleteAndItsCornersGoThroughTheGap) {
    Load(kArena);
    NavPath path;
    ASSERT_TRUE(Nav().CalculatePath({0, 0, -5}, {0, 0, 5}, path));
    EXPECT_EQ(path.status, NavPathStatus::Complete);
    // The straight line at x = 0 is blocked, so there must be at least one bend between the two
    // ends.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(path.corners.front().z, -5.0f, 0.2f);
    EXPECT_NEAR(path.corners.back().z, 5.0f, 0.2f);
    // The margin of 0.4 is a little under the 0.5 that the mesh keeps from edges, which leaves 0.1
    // for the coarseness of the cells.
    for (size_t i = 1; i < path.corners.size(); ++i)
        EXPECT_TRUE(AvoidsWall(path.corners[i - 1], path.corners[i], 0.4f)) << "segment " << i;
}

TEST_F(NavigationTest, ATargetOnAnUnreachableIslandGivesAPartialPath) {
    Load(std::string(kArena) + R"(, {"name": "Island", "position": [30, -0.5, 0], "scale": [5, 1, 5],
        "components": [{"type": "Platform.NavWalkable"}]})");
    NavPath path;
    // The island starts at x = 27.5 and the floor ends at 10. An unreachable target still returns
    // true, so callers must read the status to learn that the path stops short.
    ASSERT_TRUE(Nav().CalculatePath({0, 0, -5}, {30, 0, 0}, path));
    EXPECT_EQ(path.status, NavPathStatus::Partial);
    EXPECT_LT(path.corners.back().x, 10.0f);  // ends on the main floor
    glm::vec3 onIsland;
    // The island is in the mesh even though no path leads there: a sample from 1 above it finds
    // its surface at y = 0.
    EXPECT_TRUE(Nav().SamplePosition({30, 1, 0}, 2.0f, onIsland));
    EXPECT_NEAR(onIsland.y, 0.0f, 0.2f);
    // Unlike the island, this point has no mesh near it, so the call fails and the status of the
    // reused path must be overwritten with Invalid.
    EXPECT_FALSE(Nav().CalculatePath({0, 0, -5}, {100, 0, 0}, path));
    EXPECT_EQ(path.status, NavPathStatus::Invalid);
    // Just past the floor's edge: the path ends on the edge, short of the point.
    ASSERT_TRUE(Nav().CalculatePath({0, 0, -5}, {10.5f, 0, -5}, path));
    EXPECT_EQ(path.status, NavPathStatus::Partial);
    // The floor ends at x = 10 and the mesh about a radius before that, so the last corner lies
    // between 9 and 10 rather than at 10.5.
    EXPECT_GT(path.corners.back().x, 9.0f);
    EXPECT_LT(path.corners.back().x, 10.0f);
}

TEST_F(NavigationTest, TheClosestEdgeOfARectangleIsItsNearestSideInsetByTheAgentRadiusAndACell) {
    Load(R"({"name": "Floor", "position": [0, -0.5, 0], "scale": [20, 1, 10], "components": [{"type": "Platform.NavWalkable"}]})");
    // The floor reaches 10 in x and 5 in z, and the mesh 9.25 and 4.25 after the inset. From (7,
    // 0, 0) the side in x is 2.25 away and those in z 4.25, so x wins; from (0, 0, -3) the side at
    // z = -4.25 is only 1.25 away.
    struct Case {
        glm::vec3 point;
        glm::vec3 edgePoint;
        float distance;
    };
    // Radius 0.5 plus one cell of 0.25.
    for (const Case& c : {Case{{7, 0, 0}, {9.25f, 0, 0}, 2.25f}, Case{{0, 0, -3}, {0, 0, -4.25f}, 1.25f},
                          Case{{-9, 0, 1}, {-9.25f, 0, 1}, 0.25f}}) {
        NavEdgeHit hit;
        ASSERT_TRUE(Nav().FindClosestEdge(c.point, hit));
        EXPECT_NEAR(hit.distance, c.distance, 0.1f);
        EXPECT_NEAR(hit.point.x, c.edgePoint.x, 0.1f);
        EXPECT_NEAR(hit.point.z, c.edgePoint.z, 0.1f);
    }
}

TEST_F(NavigationTest, AnAgentReachesItsDestinationWithinItsStoppingDistanceAndStops) {
    Load(std::string(kArena) + AgentAt("Walker", {0, 0, -5}, R"(, "stoppingDistance": 1, "speed": 4)"));
    NavAgent& a = Agent("Walker");
    ASSERT_TRUE(a.IsOnNavMesh());
    ASSERT_TRUE(a.SetDestination({0, 0, 5}));
    EXPECT_TRUE(a.HasPath());
    // Ten seconds. The way through the gap is about 17 units, which takes under five seconds at
    // speed 4.
    Frames(300);
    const glm::vec3 p = Obj("Walker").Node().Position();
    // The stopping distance of 1 plus a small tolerance; the agent is not expected to reach the
    // point itself.
    EXPECT_LE(glm::length(p - glm::vec3(0, 0, 5)), 1.05f);
    EXPECT_FALSE(a.HasPath());
    EXPECT_FLOAT_EQ(glm::length(a.Velocity()), 0.0f);
    Frames(30);
    // Exact equality: after arrival the node must not drift even slightly during another second.
    EXPECT_EQ(Obj("Walker").Node().Position(), p);
    // It turned toward its last movement (toward +z).
    EXPECT_GT(Obj("Walker").Node().Forward().z, 0.0f);
}

TEST_F(NavigationTest, ADisabledAgentDoesNotMoveAndRefusesDestinations) {
    Load(std::string(kArena) + AgentAt("Idle", {0, 0, -5}));
    NavAgent& a = Agent("Idle");
    const glm::vec3 start = Obj("Idle").Node().Position();  // on the mesh surface
    // The destination is set while the agent is still enabled, so it has a reason to move. Without
    // it, standing still afterwards would prove nothing.
    ASSERT_TRUE(a.SetDestination({0, 0, -8}));
    a.SetEnabled(false);
    EXPECT_FALSE(a.IsOnNavMesh());
    EXPECT_FALSE(a.SetDestination({0, 0, -8}));
    Frames(60);
    EXPECT_EQ(Obj("Idle").Node().Position(), start);
    // Still answers path questions from where its node stands.
    NavPath path;
    // A path query needs only a start on the mesh, not membership in the crowd, so it works while
    // the agent is disabled.
    EXPECT_TRUE(a.CalculatePath({0, 0, 5}, path));
    EXPECT_EQ(path.status, NavPathStatus::Complete);
}

TEST_F(NavigationTest, WarpPlacesTheAgentExactlyAndDropsItsPath) {
    Load(std::string(kArena) + AgentAt("Jumper", {0, 0, -5}));
    NavAgent& a = Agent("Jumper");
    // The agent is given a path first, so that the warp has something to drop.
    a.SetDestination({0, 0, 5});
    ASSERT_TRUE(a.Warp({3, 0, -7}));
    EXPECT_FALSE(a.HasPath());
    const glm::vec3 p = Obj("Jumper").Node().Position();
    EXPECT_NEAR(p.x, 3.0f, 1e-3f);
    EXPECT_NEAR(p.z, -7.0f, 1e-3f);
    // Ten more frames would show the agent being pulled back to its old place or walking on to its
    // old destination.
    Frames(10);
    EXPECT_NEAR(Obj("Jumper").Node().Position().x, 3.0f, 1e-3f);
    // There is no mesh near x = 100, so the warp is refused.
    EXPECT_FALSE(a.Warp({100, 0, 0}));
}

TEST_F(NavigationTest, AHundredAgentsThroughAGapArriveWithoutOverlapping) {
    std::string scene = kArena;
    constexpr int kCount = 100;
    // This must match the radius in the JSON below, since the overlap is computed from it.
    const float radius = 0.3f;
    for (int i = 0; i < kCount; ++i) {
        // Ten columns 1.6 apart and ten rows 0.75 apart, from z = -2 back to -8.75. Both gaps
        // exceed the diameter of 0.6, so nobody overlaps at the start.
        const glm::vec3 start(-8.0f + (i % 10) * 1.6f, 0, -2.0f - (i / 10) * 0.75f);
        scene += AgentAt("A" + std::to_string(i), start, R"(, "radius": 0.3, "speed": 3, "stoppingDistance": 0.1)");
    }
    Load(scene);
    EXPECT_EQ(Nav().AgentCount(), static_cast<size_t>(kCount));
    std::vector<glm::vec3> goals;
    for (int i = 0; i < kCount; ++i) {
        // Those nearest the gap go farthest, so early arrivals do not block the way.
        goals.emplace_back(-8.0f + (i % 10) * 1.6f, 0, 8.9f - (i / 10) * 0.7f);
        ASSERT_TRUE(Agent("A" + std::to_string(i)).SetDestination(goals.back()));
    }
    // One simulated minute for the whole crowd to get through the gap.
    Frames(60 * 30);
    int arrived = 0;
    float worstOverlap = 0.0f;
    for (int i = 0; i < kCount; ++i) {
        const glm::vec3 p = Obj("A" + std::to_string(i)).Node().Position();
        arrived += glm::length(p - goals[static_cast<size_t>(i)]) < 0.5f ? 1 : 0;
        // The wall's far face is at z = 0.5, so even an agent that misses its goal must be beyond
        // it.
        EXPECT_GT(p.z, 0.5f) << "agent " << i << " did not pass the gap";
        for (int j = i + 1; j < kCount; ++j) {
            const glm::vec3 q = Obj("A" + std::to_string(j)).Node().Position();
            // Two discs overlap by their diameter minus the distance of their centres: 0.55 apart
            // gives 0.6 - 0.55 = 0.05. Separate pairs give a negative value, which the start at 0
            // discards. Height is left out.
            worstOverlap = std::max(worstOverlap, 2 * radius - glm::length(glm::vec2(p.x - q.x, p.z - q.z)));
        }
    }
    // Five of the hundred may end away from their goals, but the overlap limit below holds for
    // every pair.
    EXPECT_GE(arrived, kCount * 95 / 100);
    EXPECT_LT(worstOverlap, 0.1f);
}

TEST_F(NavigationTest, LoadingTheSameLevelAgainReusesItsBakedMesh) {
    Load(kArena);
    ASSERT_TRUE(Nav().HasMesh());
    EXPECT_EQ(Nav().BakeCount(), 1);
    // The geometry is the same, so the count must stay at 1. The different floor below raises it
    // to 2, which shows that reuse depends on what is loaded.
    Load(kArena);
    ASSERT_TRUE(Nav().HasMesh());
    EXPECT_EQ(Nav().BakeCount(), 1);
    Load(R"({"name": "Other", "position": [0, -0.5, 0], "scale": [8, 1, 8], "components": [{"type": "Platform.NavWalkable"}]})");
    ASSERT_TRUE(Nav().HasMesh());
    EXPECT_EQ(Nav().BakeCount(), 2);
}

TEST_F(NavigationTest, AFullCrowdGrowsInsteadOfDroppingAgents) {
    // Set before the load, so the first two agents fill the crowd and the third has to make it
    // grow.
    Nav().SetCrowdCapacity(2);
    Load(std::string(kArena) + AgentAt("A", {0, 0, -5}) + AgentAt("B", {2, 0, -5}) + AgentAt("C", {4, 0, -5}));
    EXPECT_TRUE(Agent("A").IsOnNavMesh());
    EXPECT_TRUE(Agent("B").IsOnNavMesh());
    EXPECT_TRUE(Agent("C").IsOnNavMesh());
    EXPECT_GE(Nav().CrowdCapacity(), 3);
    // C is the agent beyond the first capacity; being on the mesh is not enough, it must also be
    // moved by the crowd.
    ASSERT_TRUE(Agent("C").SetDestination({4, 0, -8}));
    Frames(120);
    EXPECT_NEAR(Obj("C").Node().Position().z, -8.0f, 0.1f);
}

TEST_F(NavigationTest, BadBakeSettingsNameTheFieldAtFault) {
    NavSettings s;
    try {
        // The load must throw, with the JSON path of the bad field in the exception. Falling
        // through to the next line fails the test.
        s.LoadFile(std::string(HUBRUSH_TEST_ASSETS) + "/navigation/BadSettings.json");
        FAIL() << "no error";
    } catch (const DataFileError& e) {
        EXPECT_EQ(e.JsonPath(), "/cellSize");
    }
    // A failed load leaves the settings object as it was, so it still holds the default.
    EXPECT_FLOAT_EQ(s.cellSize, NavSettings{}.cellSize);  // unchanged
}

TEST_F(NavigationTest, AnAgentOffTheMeshWaitsWithOneWarningAndJoinsWhenMovedOnIt) {
    std::vector<std::string> warnings;
    // Subscribed before the load, so a warning given while the scene loads is counted too.
    rt->GetLog().Subscribe([&](const LogMessage& m) {
        if (m.level == LogLevel::Warning) warnings.push_back(m.text);
    });
    Load(std::string(kArena) + AgentAt("Lost", {50, 0, 50}));
    Frames(10);
    EXPECT_FALSE(Agent("Lost").IsOnNavMesh());
    // One warning in ten frames: the waiting agent does not repeat it every frame.
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_EQ(Obj("Lost").Node().Position(), glm::vec3(50, 0, 50));
    // Only the node is moved, with no call to the agent. The next step has to notice the new
    // position and add the agent to the crowd.
    Obj("Lost").Node().SetPosition({0, 0, -5});
    Frames(1);
    EXPECT_TRUE(Agent("Lost").IsOnNavMesh());
}

// ---- agents moved by something else ----------------------------------------

TEST_F(NavigationTest, AnAgentNudgedEveryFrameKeepsItsPathAndPace) {
    // Two lanes far enough apart that the agents never meet.
    Load(std::string(kArena) + AgentAt("Steady", {-6, 0, -8}) + AgentAt("Nudged", {2, 0, -8}));
    // Both agents have 6 units to walk in the same direction, so Steady serves as the measure for
    // Nudged.
    ASSERT_TRUE(Agent("Steady").SetDestination({-6, 0, -2}));
    ASSERT_TRUE(Agent("Nudged").SetDestination({2, 0, -2}));
    Frames(15);  // up to speed
    const glm::vec3 velocity = Agent("Nudged").Velocity();
    ASSERT_GT(glm::length(velocity), 1.0f);
    Obj("Nudged").Node().Translate({0.002f, 0, 0});
    Frames(1);
    EXPECT_TRUE(Agent("Nudged").HasPath());
    // The nudge must not restart the acceleration: after one frame the velocity may differ by at
    // most 0.05.
    EXPECT_NEAR(glm::length(Agent("Nudged").Velocity() - velocity), 0.0f, 0.05f);  // at full speed already
    for (int i = 0; i < 30; ++i) {
        // The nudges alternate between -0.002 and 0.002 and cancel in pairs, so what is tested is
        // the repeated interference and not a growing offset.
        Obj("Nudged").Node().Translate({i % 2 ? 0.002f : -0.002f, 0, 0});
        Frames(1);
    }
    // Both started at z = -8, so adding 8 gives the distance walked. Nudged may differ from Steady
    // by 5 percent.
    const float steady = Obj("Steady").Node().Position().z + 8.0f;
    const float nudged = Obj("Nudged").Node().Position().z + 8.0f;
    EXPECT_GT(steady, 3.0f);
    EXPECT_NEAR(nudged, steady, 0.05f * steady);
    // The destination is compared exactly: following the moved node must not shift it.
    EXPECT_EQ(Agent("Nudged").Destination(), glm::vec3(2, 0, -2));
}

TEST_F(NavigationTest, AnAgentCarriedPastTheWallWalksOnToTheSameDestination) {
    Load(std::string(kArena) + AgentAt("Carried", {0, 0, -5}));
    NavAgent& a = Agent("Carried");
    ASSERT_TRUE(a.SetDestination({-4, 0, 8}));
    Frames(10);
    Obj("Carried").Node().SetPosition({-4, 0, 3});  // through the wall, far from its corridor
    Frames(1);
    EXPECT_TRUE(a.HasPath());
    // From (-4, 0, 3) the goal is 5 units straight ahead. A distance still measured along the old
    // corridor through the gap would be well above 6.
    EXPECT_LT(a.RemainingDistance(), 6.0f);  // from the new spot, not round the wall
    Frames(120);
    const glm::vec3 p = Obj("Carried").Node().Position();
    EXPECT_LE(glm::length(glm::vec2(p.x + 4, p.z - 8)), 0.02f);
}

TEST_F(NavigationTest, AStoppedAgentPlacedElsewhereStaysWhereItWasPut) {
    Load(std::string(kArena) + AgentAt("Arrived", {0, 0, -5}) + AgentAt("Reset", {4, 0, -5}));
    ASSERT_TRUE(Agent("Arrived").SetDestination({0, 0, -7}));
    ASSERT_TRUE(Agent("Reset").SetDestination({4, 0, -9}));
    Frames(60);
    ASSERT_FALSE(Agent("Arrived").HasPath());  // holds its spot
    // The two agents lose their paths in different ways, one by arriving and one by this call, and
    // both must then accept a new place.
    Agent("Reset").ResetPath();
    for (const char* name : {"Arrived", "Reset"}) {
        const glm::vec3 put = Obj(name).Node().Position() + glm::vec3(1, 0, 0);
        Obj(name).Node().SetPosition(put);
        // Two seconds are ample to walk back 1 unit, so an agent still holding on to its old spot
        // would be caught.
        Frames(60);
        EXPECT_LE(glm::length(Obj(name).Node().Position() - put), 0.02f) << name;
    }
}

TEST_F(NavigationTest, AGrowingCrowdKeepsTheWalkersPathsAndVelocities) {
    Nav().SetCrowdCapacity(2);
    Load(std::string(kArena) + AgentAt("A", {-6, 0, -8}) + AgentAt("B", {-2, 0, -8}));
    ASSERT_TRUE(Agent("A").SetDestination({-6, 0, -3}));
    ASSERT_TRUE(Agent("B").SetDestination({-2, 0, -3}));
    Frames(15);
    const glm::vec3 velocity = Agent("A").Velocity();
    ASSERT_GT(glm::length(velocity), 1.0f);
    SceneObject& c = rt->CreateObject("C");
    // The node is placed before the component is added, so the agent is on the mesh when it tries
    // to join.
    c.Node().SetPosition({4, 0, -8});
    c.AddComponent<NavAgent>();
    // The third agent doubles the capacity from 2 to 4 as it is added, with no step in between.
    EXPECT_EQ(Nav().CrowdCapacity(), 4);
    EXPECT_EQ(Nav().CrowdAgentCount(), 3);
    EXPECT_TRUE(Agent("A").HasPath());
    // No path request may be pending: the walkers keep the paths they had rather than wait for new
    // ones.
    EXPECT_FALSE(Agent("A").PathPending());
    // No frame has run since the velocity was read, so growing alone must leave it practically
    // unchanged.
    EXPECT_NEAR(glm::length(Agent("A").Velocity() - velocity), 0.0f, 1e-5f);
    Frames(90);
    EXPECT_NEAR(Obj("A").Node().Position().z, -3.0f, 0.02f);
    EXPECT_NEAR(Obj("B").Node().Position().z, -3.0f, 0.02f);
}

// Opponents on one lane: without avoidance they walk into each other and
// touch head-on; with it (the default) they step round each other.
TEST_F(NavigationTest, ACrowdPastItsMarkAvoidsCoarserUntilItThinsToThreeQuarters) {
    NavSettings settings;
    // Above four agents the crowd counts as crowded, and qualities above 1 are then lowered to 1.
    settings.crowdedAgents = 4;
    settings.crowdedAvoidanceQuality = 1;
    Nav().SetSettings(settings);
    std::string scene = kArena;
    for (int i = 0; i < 5; ++i) scene += AgentAt("A" + std::to_string(i), {-8.0f + 2.0f * i, 0, -5});
    // Low asks for quality 0, below the crowded quality, which tells lowering apart from setting
    // every agent to 1.
    scene += AgentAt("Low", {4, 0, -8}, R"(, "avoidanceQuality": 0)");
    Load(scene);
    Frames(1);
    // Puts the qualities in use into one string, A0 to A4 before the slash and Low after it, so a
    // failure shows all six at once.
    auto qualities = [&] {
        std::string q;
        for (int i = 0; i < 5; ++i) q += std::to_string(Nav().CrowdAvoidanceQuality(Agent("A" + std::to_string(i))));
        return q + "/" + std::to_string(Nav().CrowdAvoidanceQuality(Agent("Low")));
    };
    // Six agents, past four: lowered, never raised.
    EXPECT_TRUE(Nav().Crowded());
    EXPECT_EQ(qualities(), "11111/0");
    dtCrowdAgentParams p{};
    Nav().FillCrowdParams(Agent("A0"), p);
    EXPECT_EQ(p.obstacleAvoidanceType, 1);
    // An agent joining a crowded crowd is lowered as it joins.
    Agent("A0").SetAvoidanceQuality(2);
    // The agent's own quality is now 2, but the crowd uses the lower of 2 and 1. The 2 is kept and
    // returns once the crowd thins.
    EXPECT_EQ(Nav().CrowdAvoidanceQuality(Agent("A0")), 1);
    // Four is more than three quarters of the mark: still crowded.
    rt->Destroy(&Obj("A3"));
    rt->Destroy(&Obj("A4"));
    Frames(2);  // gone at the end of the first
    // Six less two is four. That would not have made the crowd crowded, but it leaves that state
    // only at 4 * 3/4 = 3, so a count hovering around the mark does not switch the quality back
    // and forth.
    EXPECT_TRUE(Nav().Crowded());
    // Three is down to three quarters: every agent back to its own quality.
    rt->Destroy(&Obj("A2"));
    Frames(2);
    EXPECT_FALSE(Nav().Crowded());
    // Each agent returns to its own value: A0 to the 2 set above, A1 to the default, which is the
    // highest, and Low to its 0.
    EXPECT_EQ(Nav().CrowdAvoidanceQuality(Agent("A0")), 2);
    EXPECT_EQ(Nav().CrowdAvoidanceQuality(Agent("A1")), NavAgent::kMaxAvoidanceQuality);
    EXPECT_EQ(Nav().CrowdAvoidanceQuality(Agent("Low")), 0);
}

TEST_F(NavigationTest, AvoidanceDecidesWhetherAgentsOnOneLaneMeetHeadOnOrPass) {
    for (const bool avoidance : {false, true}) {
        SCOPED_TRACE(avoidance ? "avoidance" : "no avoidance");
        const std::string extra = std::string(R"(, "speed": 3, "avoidance": )") + (avoidance ? "true" : "false");
        Load(R"({"name": "Lane", "position": [0, -0.5, 0], "scale": [8, 1, 30], "components": [{"type": "Platform.NavWalkable"}]})" +
             AgentAt("Red", {0, 0, -10}, extra) + AgentAt("Blue", {0, 0, 10}, extra));
        // Each destination lies beyond the other's start on the same line, so the agents must
        // meet. They start 20 apart and close at 6 units a second, which brings them together
        // after a little over three seconds.
        ASSERT_TRUE(Agent("Red").SetDestination({0, 0, 12}));
        ASSERT_TRUE(Agent("Blue").SetDestination({0, 0, -12}));
        Frames(150);  // 5 s: they have met
        const glm::vec3 red = Obj("Red").Node().Position(), blue = Obj("Blue").Node().Position();
        if (!avoidance) {
            // Red came from the lower z and is still on that side, so the two have blocked each
            // other.
            EXPECT_LT(red.z, blue.z);
            EXPECT_LE(glm::distance(red, blue), 1.0f + 0.05f);  // radii 0.5 each: touching
            EXPECT_NEAR(red.x, blue.x, 0.01f);
        } else {
            EXPECT_GT(red.z, blue.z);  // past each other
        }
    }
}

TEST_F(NavigationTest, AgentFieldsOutOfRangeAreClampedWithAWarningNamingTheField) {
    std::vector<std::string> warnings;
    rt->GetLog().Subscribe([&](const LogMessage& m) {
        if (m.level == LogLevel::Warning) warnings.push_back(m.text);
    });
    struct Case {
        const char* field;
        const char* value;
        // A pointer to the getter lets one loop check a different field in each row.
        float (NavAgent::*get)() const;
        float clamped;
    };
    const Case cases[] = {{"radius", "-1", &NavAgent::Radius, 0.0f},
                          {"radius", "1e30", &NavAgent::Radius, 50.0f},
                          {"speed", "1e9", &NavAgent::Speed, 1000.0f},
                          {"height", "0", &NavAgent::Height, 0.01f},
                          {"separationWeight", "-3", &NavAgent::SeparationWeight, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.value);
        // Cleared before each load, because the clamping happens while the JSON is read and only
        // this row's warning may count.
        warnings.clear();
        Load(std::string(kArena) + AgentAt("Odd", {0, 0, -5}, std::string(", \"") + c.field + "\": " + c.value));
        EXPECT_FLOAT_EQ((Agent("Odd").*c.get)(), c.clamped);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(std::string("'Odd': ") + c.field), std::string::npos) << warnings[0];
        // Stepping with the clamped values checks that the crowd can run on them, such as a radius
        // of 0.
        Frames(2);
    }
    Load(std::string(kArena) + AgentAt("Odd", {0, 0, -5}, R"(, "avoidanceQuality": 9)"));
    EXPECT_EQ(Agent("Odd").AvoidanceQuality(), NavAgent::kMaxAvoidanceQuality);
    // In code the same limits throw instead of clamping: 51 is above the largest radius of 50.
    EXPECT_THROW(Agent("Odd").SetRadius(51.0f), ArgumentOutOfRangeException);
    EXPECT_THROW(Agent("Odd").SetAvoidanceQuality(-1), ArgumentOutOfRangeException);
}

// ---- bakes that cannot be made ----------------------------------------------

namespace {

// One row for each test. Its name becomes part of the test's name and of the temporary folder, so
// it must be unique and made of letters, digits or underscores.
struct BadBake {
    const char* name;
    const char* settings;  // settings/Navigation.json, or null for none
    // Null uses kSmallLevel, whose geometry is sound, so that only the settings can be at fault.
    const char* scene;     // a whole scene file
    // A part of the message is enough. For the fine cells, 20 / 0.01 = 2000 cells a side make 4
    // million, above the limit of about 1.05 million.
    const char* said;      // in the one error logged; null: nothing to say
};

// Fuzzed files: each must end in one clear error (or none, when there is
// nothing walkable), no mesh, and a scene that keeps running.
const BadBake kBadBakes[] = {
    {"ZeroExtentObstacleOnly", R"({"cellSize":28})",
     R"({"objects":[{"components":[{"type":"Platform.NavObstacle"}],"scale":[0,1,1]},{"components":[{"type":"Platform.NavAgent"}]}]})",
     nullptr},
    {"ZeroExtentFloor", nullptr,
     R"({"objects":[{"components":[{"type":"Platform.NavWalkable"}],"scale":[0,1,1]},{"components":[{"type":"Platform.NavAgent"}]}]})",
     "scene 'Fuzzed' was not built: the geometry is 0 x 1 world units across, less than one cell"},
    {"CellLargerThanTheFloor", R"({"cellSize":28})",
     R"({"objects":[{"components":[{"type":"Platform.NavWalkable"}],"scale":[10,1,10]},{"components":[{"type":"Platform.NavAgent"}]}]})",
     "less than one cell (cellSize 28)"},
    {"HugeRotatedObstacle", nullptr,
     R"({"objects":[{"components":[{"type":"Platform.NavWalkable"}],"scale":[10,1,10]},
        {"components":[{"type":"Platform.NavObstacle"}],"rotation":[0,45,0],"scale":[4294967296,1,4294967296]},
        {"components":[{"type":"Platform.NavAgent"}]}]})",
     "cells of cellSize 0.25, more than the 1.04858e+06 a bake may use"},
    {"HugeTallObstacle", nullptr,
     R"({"objects":[{"components":[{"type":"Platform.NavWalkable"}],"scale":[10,1,10]},
        {"components":[{"type":"Platform.NavObstacle"}],"scale":[1,4294967296,1]}]})",
     "world units tall, more than 8191 cells of cellHeight 0.1"},
    {"TinyCellHeight", R"({"cellHeight":1e-30})", nullptr, "Navigation.json: /cellHeight: must be between 0.01 and 100"},
    {"TinyAgentHeight", R"({"agentHeight":1e-30})", nullptr, "Navigation.json: /agentHeight: must be between"},
    {"HugeEdgeLength", R"({"maxEdgeLength":1e30})", nullptr, "Navigation.json: /maxEdgeLength: must be between"},
    {"HugeClimb", R"({"maxClimb":1e300})", nullptr, "Navigation.json: /maxClimb: must be between"},
    {"TinyCellSize", R"({"cellSize":1e-07})", nullptr, "Navigation.json: /cellSize: must be between 0.01 and 100"},
    {"CrowdedQualityPastTheHighest", R"({"crowdedAvoidanceQuality":4})", nullptr,
     "Navigation.json: /crowdedAvoidanceQuality: must be between 0 and 3"},
    {"CrowdedAgentsInPart", R"({"crowdedAgents":2.5})", nullptr, "Navigation.json: /crowdedAgents: must be a whole number"},
    {"CrowdedAgentsBeyondAnyCrowd", R"({"crowdedAgents":1e300})", nullptr,
     "Navigation.json: /crowdedAgents: must be between 0 and 4096"},
    {"RadiusOfTooManyCells", R"({"cellSize":0.01,"agentRadius":5})", nullptr,
     "Navigation.json: /agentRadius: must be at most 127 cells of cellSize"},
    {"FineCellsOverABigFloor", R"({"cellSize":0.01})",
     R"({"objects":[{"components":[{"type":"Platform.NavWalkable"}],"scale":[20,1,20]},{"components":[{"type":"Platform.NavAgent"}]}]})",
     "scene 'Fuzzed' was not built: the geometry spans 2000 x 2000 cells"},
};

const char* kSmallLevel =
    R"({"objects":[{"components":[{"type":"Platform.NavWalkable"}],"position":[0,-0.5,0],"scale":[10,1,10]},
        {"name":"Walker","components":[{"type":"Platform.NavAgent"}]}]})";

class BadBakeTest : public ::testing::TestWithParam<BadBake> {};

}  // namespace

TEST_P(BadBakeTest, EndsInOneClearErrorAndTheSceneRunsWithoutAMesh) {
    const BadBake& c = GetParam();
    // The process id and the row's name keep tests that run at the same time out of each other's
    // folders.
    const auto root = std::filesystem::temp_directory_path() /
                      ("hubrush-navbake-" + std::to_string(::getpid()) + "-" + c.name);
    std::filesystem::create_directories(root / "settings");
    if (c.settings) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the runtime below starts on this folder.
        std::ofstream(root / "settings" / "Navigation.json") << c.settings;
    }
    {
        // The runtime lives in an inner block, so it is gone before its folder is removed.
        testsupport::TestRuntime env(root.string());
        Runtime& rt = env.Get();
        std::vector<std::string> errors;
        rt.GetLog().Subscribe([&](const LogMessage& m) {
            if (m.level >= LogLevel::Error) errors.push_back(m.text);
        });
        rt.LoadSceneFromJson("Fuzzed", c.scene ? c.scene : kSmallLevel);
        // The error count is checked after these steps, so a failed bake that was tried and
        // reported again every frame would show up.
        for (int i = 0; i < 5; ++i) rt.Step(1.0f / 30.0f);
        NavigationWorld& nav = rt.GetSubsystem<NavigationWorld>();
        EXPECT_FALSE(nav.HasMesh());
        EXPECT_EQ(nav.CrowdAgentCount(), 0);
        if (c.said) {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find(c.said), std::string::npos) << errors[0];
        } else {
            // The message is evaluated only when the check fails, so front() is not called on an
            // empty list.
            EXPECT_TRUE(errors.empty()) << errors.front();
        }
        // A good mesh later (the level fixed in code) works as usual.
        if (!c.scene) {
            // Valid settings bake the loaded level at once, without a new load or a step, and the
            // waiting Walker joins the crowd in the same call. Rows with a scene of their own are
            // left out, as their geometry may be the trouble.
            nav.SetSettings(NavSettings{});
            EXPECT_TRUE(nav.HasMesh());
            EXPECT_EQ(nav.CrowdAgentCount(), 1);
        }
    }
    std::filesystem::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(FuzzedFiles, BadBakeTest, ::testing::ValuesIn(kBadBakes),
                         [](const ::testing::TestParamInfo<BadBake>& info) { return std::string(info.param.name); });

TEST_F(NavigationTest, ABakeWithoutAgentMarginStillMovesAgents) {
    NavSettings s;
    // Both radii are 0, the one the mesh is inset by and the agent's own, so nothing may rely on a
    // positive radius.
    s.agentRadius = 0.0f;
    Nav().SetSettings(s);
    Load(std::string(kArena) + AgentAt("Thin", {0, 0, -5}, R"(, "radius": 0)"));
    ASSERT_TRUE(Agent("Thin").IsOnNavMesh());
    ASSERT_TRUE(Agent("Thin").SetDestination({0, 0, -8}));
    Frames(120);  // a thin agent brakes late and overshoots before it settles
    EXPECT_NEAR(Obj("Thin").Node().Position().z, -8.0f, 0.05f);
    s.cellHeight = 1e-30f;
    // The tiny cell height that is a logged error when read from a file is an exception when set
    // from code.
    EXPECT_THROW(Nav().SetSettings(s), ArgumentOutOfRangeException);
}

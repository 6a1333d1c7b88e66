#pragma once
// Navigation of a runtime on Recast/Detour:
//   auto& nav = GetRuntime().GetSubsystem<NavigationWorld>();
//
// The mesh is baked from the NavWalkable and NavObstacle boxes of the loaded
// scenes the first time it is needed after they changed (a level copy
// created, a walkable object enabled or removed). Baked meshes are kept by a
// key of their input geometry and settings, so loading the same level again
// reuses its mesh without baking. A bake that cannot be made (bad
// settings, geometry without extent or too large for kMaxBakeCells) leaves
// the scene without a mesh and says why once, at error level.
//
// All agents move together in one crowd, every frame after the routines.
// The crowd doubles when full, carrying every agent over with its path,
// target and velocity. A crowd grown past the settings' crowdedAgents
// avoids with coarser sampling until it thins out again (NavSettings).

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Subsystem.h"
#include "platform/navigation/NavPath.h"
#include "platform/navigation/NavSettings.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
struct dtCrowdAgentParams;

namespace platform {

class Runtime;
class NavAgent;

// A box of bake input: the unit cube [-0.5, 0.5]^3 mapped to the world.
struct NavBox {
    glm::mat4 boxToWorld{1.0f};
    bool walkable = true;
};

class NavigationWorld : public Subsystem {
public:
    // The crowd never holds more (an add beyond it throws).
    static constexpr int kMaxCrowdCapacity = 4096;
    // Horizontal cells a bake may use (1024 x 1024; 256 x 256 world units at
    // the default cell size, a 20 x 60 arena takes about 19,000). Bounds the
    // bake's memory (tens of MB) and time.
    static constexpr double kMaxBakeCells = 1048576.0;

    explicit NavigationWorld(Runtime& runtime);
    ~NavigationWorld() override;
    NavigationWorld(const NavigationWorld&) = delete;
    NavigationWorld& operator=(const NavigationWorld&) = delete;

    int Order() const override { return 10; }
    void OnLateFrame(float deltaTime) override;

    const NavSettings& Settings() const { return settings_; }
    // Throws ArgumentOutOfRangeException naming the field out of range.
    void SetSettings(const NavSettings& settings);

    // Bakes (or takes from the cache) the mesh of the scenes' geometry now.
    // False when there is no walkable geometry or the bake failed.
    bool Bake();
    // Bakes from explicit boxes (tools, benchmarks); true on success.
    // source names the geometry in the message of a failed bake.
    bool Bake(std::span<const NavBox> boxes, const std::string& source = "the given geometry");
    bool HasMesh();
    // Geometry changed: the next use bakes again (or hits the cache).
    void MarkGeometryChanged() { dirty_ = true; }
    // Meshes actually built (cache hits do not count).
    int BakeCount() const { return bakeCount_; }
    size_t CachedMeshCount() const { return cache_.size(); }

    // ---- queries ---------------------------------------------------------
    bool CalculatePath(const glm::vec3& from, const glm::vec3& to, NavPath& path);
    // Nearest mesh point within maxDistance (world units) of point.
    bool SamplePosition(const glm::vec3& point, float maxDistance, glm::vec3& result);
    // Nearest boundary edge to a point on (or near) the mesh.
    bool FindClosestEdge(const glm::vec3& point, NavEdgeHit& hit);

    // The current mesh (null before the first bake), for drawing and tools.
    const dtNavMesh* Mesh();

    size_t AgentCount() const { return agents_.size(); }
    // Agents in the crowd (on the mesh).
    int CrowdAgentCount() const { return activeCount_; }
    int CrowdCapacity() const { return capacity_; }
    // Starting capacity; a full crowd doubles, up to kMaxCrowdCapacity.
    void SetCrowdCapacity(int capacity);
    // Largest agent radius the crowd's neighbour grid is sized for (world units).
    float CrowdRadius() const { return crowdRadius_; }

    // The Detour settings an agent runs with in the crowd as it is now (a
    // crowded crowd lowers its avoidance quality), and the avoidance sampling
    // levels every crowd is set up with; for comparisons with raw Detour and
    // for tools (userData is left null).
    void FillCrowdParams(const NavAgent& agent, dtCrowdAgentParams& out) const;
    static void ApplyAvoidanceLevels(dtCrowd& crowd);
    // The crowd holds more agents than crowdedAgents (and has not thinned to
    // three quarters of it since); decided each frame before the crowd moves.
    bool Crowded() const { return crowded_; }
    // The avoidance quality the agent's crowd entry runs with; -1 when it is
    // not in the crowd.
    int CrowdAvoidanceQuality(const NavAgent& agent) const;

    // Engine internals (agents).
    void AddAgent(NavAgent& agent);
    void RemoveAgent(NavAgent& agent);
    void UpdateAgentParameters(NavAgent& agent);
    bool RequestDestination(NavAgent& agent, const glm::vec3& target);
    void ResetAgentPath(NavAgent& agent);
    bool WarpAgent(NavAgent& agent, const glm::vec3& point);
    glm::vec3 AgentPosition(const NavAgent& agent) const;
    glm::vec3 AgentVelocity(const NavAgent& agent) const;
    float AgentRemainingDistance(const NavAgent& agent) const;
    bool AgentPathPending(const NavAgent& agent) const;
    // Agent moved by a script since the crowd last wrote its node: follow it.
    void SyncAgentFromNode(NavAgent& agent);

private:
    struct CachedMesh;
    bool EnsureMesh();
    std::vector<NavBox> CollectBoxes() const;
    bool UseMesh(const std::shared_ptr<CachedMesh>& mesh);
    void CreateCrowd(int capacity, float radius);
    void RebuildCrowd(int capacity);
    int CapacityFor(size_t agents) const;
    void PlaceInCrowd(NavAgent& agent, const glm::vec3& position);
    void MoveInCrowd(NavAgent& agent, const glm::vec3& feet);
    void WriteNode(NavAgent& agent, float dt);
    void PrefetchAgent(size_t i) const;
    int AvoidanceQualityFor(const NavAgent& agent) const;
    void UpdateCrowded();
    unsigned NearestPoly(const glm::vec3& p, const float* halfExtents, glm::vec3& nearest) const;

    Runtime& runtime_;
    NavSettings settings_;
    bool settingsFailed_ = false;  // the settings file was refused: no mesh
    bool dirty_ = true;
    int bakeCount_ = 0;
    std::vector<std::pair<uint64_t, std::shared_ptr<CachedMesh>>> cache_;  // most recent last
    std::shared_ptr<CachedMesh> mesh_;
    std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> query_;
    std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> crowd_;
    int capacity_ = 128;
    bool crowded_ = false;
    float crowdRadius_ = 0.0f;
    int activeCount_ = 0;
    std::vector<NavAgent*> agents_;
    std::vector<float> scratch_;
};

}  // namespace platform

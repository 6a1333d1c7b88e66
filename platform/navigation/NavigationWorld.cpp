/*
 * Bakes marked boxes into a Detour navigation mesh with Recast, walks a crowd of agents over it
 * and answers path, nearest-point and edge queries. Baking is lazy: dirty_ marks the mesh as out
 * of date, and EnsureMesh bakes before a query or a frame goes on. UseMesh swaps mesh, query and
 * crowd together, since the last two point into the first. An agent's crowdIndex_ is its slot in
 * the present crowd, or -1, so each swap or rebuild of the crowd hands out new ones. A frame takes
 * node moves into the crowd, steps it, then writes positions and headings back.
 */
#include "platform/navigation/NavigationWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <sstream>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Exceptions.h"
#include "platform/core/Prefetch.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavWalkable.h"

namespace platform {

namespace {

// Bake drops the least recently used mesh once the cache holds more than this.
constexpr int kMaxCachedMeshes = 8;
// Sizes the stack buffers of CalculatePath for both polygons and corners. A path that needs more
// polygons is cut off there and reported as Partial.
constexpr int kMaxPathPolys = 512;
// Search nodes a path query may open. A search that runs out of them ends at the best node it
// found, which CalculatePath reports as Partial.
constexpr int kMaxQueryNodes = 4096;
// Set on each walkable polygon. Detour's default filter passes only polygons with some flag set,
// so a polygon left at 0 is invisible to every query here.
constexpr unsigned short kWalkFlag = 1;
// Search box half size (world units) for putting points on the mesh.
const float kPlaceExtents[3] = {2.0f, 4.0f, 2.0f};
// Horizontal distance (world units) within which a point counts as on the mesh.
constexpr float kOnMeshTolerance = 0.01f;

// Makes a deleter type out of a C free function. It holds no state, and it lets each early return
// in BuildMesh release the Recast objects built so far.
template <class T, void (*F)(T*)>
struct Deleter {
    void operator()(T* p) const { F(p); }
};

// Plain functions, because the constructor gives query_ and crowd_ their deleters as function
// pointers.
void FreeQuery(dtNavMeshQuery* q) { dtFreeNavMeshQuery(q); }
void FreeCrowd(dtCrowd* c) { dtFreeCrowd(c); }

// FNV-1a step over n bytes: xor the byte in, then multiply. It continues from h, so several calls
// chain into one key, and the order of the calls matters.
uint64_t Fnv(uint64_t h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

// Cache key of a bake: the settings BuildMesh reads, then each box in order. The crowded fields
// stay out because they do not shape the mesh, so changing them can reuse a cached one. The same
// boxes in another order get another key, which costs only an extra bake.
uint64_t GeometryKey(std::span<const NavBox> boxes, const NavSettings& s) {
    uint64_t h = 1469598103934665603ull;
    // A setting that BuildMesh starts to use must be added here too, or Bake would return a cached
    // mesh made with its old value.
    const float fields[] = {s.agentRadius, s.agentHeight, s.maxClimb, s.maxSlope, s.cellSize,
                            s.cellHeight, s.minRegionSize, s.maxEdgeLength, s.detailSampleDistance};
    h = Fnv(h, fields, sizeof(fields));
    for (const NavBox& b : boxes) {
        h = Fnv(h, &b.boxToWorld, sizeof(b.boxToWorld));
        // Matrix and flag are hashed one by one: hashing the whole struct would take in padding
        // bytes, whose contents are unspecified, and equal boxes could miss the cache.
        const unsigned char w = b.walkable ? 1 : 0;
        h = Fnv(h, &w, 1);
    }
    return h;
}

}  // namespace

// Held through a shared_ptr by both the cache and mesh_, so dropping a cache entry frees the mesh
// only when the world no longer uses it.
struct NavigationWorld::CachedMesh {
    std::unique_ptr<dtNavMesh, Deleter<dtNavMesh, dtFreeNavMesh>> mesh;
};

namespace {
using MeshPtr = std::unique_ptr<dtNavMesh, Deleter<dtNavMesh, dtFreeNavMesh>>;
}

namespace {

// Has three outcomes: a mesh; no mesh and no problem, which Bake passes over silently; or no mesh
// with a problem, which Bake logs.
struct BuildResult {
    MeshPtr mesh;
    std::string problem;  // why there is no mesh; empty when nothing was walkable
};

BuildResult Failed(std::string problem) { return {nullptr, std::move(problem)}; }

// Stream formatting keeps messages short: 0.25 prints as 0.25, where std::to_string would give
// 0.250000. It shows six significant digits.
std::string Number(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// Recast's solo-mesh pipeline over the boxes' triangles.
BuildResult BuildMesh(std::span<const NavBox> boxes, const NavSettings& s) {
    // Also covers an empty span. The empty problem text keeps a scene without walkable geometry
    // from being logged as an error.
    if (std::none_of(boxes.begin(), boxes.end(), [](const NavBox& b) { return b.walkable; })) return {};
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    // Upper bounds per box: 8 corners of 3 floats, 12 triangles of 3 indices, 12 areas. Skipped
    // undersides leave some of the room unused.
    verts.reserve(boxes.size() * 24);
    tris.reserve(boxes.size() * 36);
    areas.reserve(boxes.size() * 12);
    // Corner numbers are bit patterns: 4 is +x, 2 is +y, 1 is +z, so {2, 3, 7, 6} is the top. Each
    // face runs around its rim, so that corners 0, 1, 2 and 0, 2, 3 of a row make its two
    // triangles.
    static const int kFaces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    // The slope limit as the least upward part of a unit normal: with maxSlope 45 a face needs n.y
    // of at least about 0.707.
    const float minUp = std::cos(glm::radians(s.maxSlope));
    for (const NavBox& b : boxes) {
        // Taken before this box's corners are appended, so it is the index of its corner 0 in the
        // shared vertex list.
        const int base = static_cast<int>(verts.size() / 3);
        glm::vec3 corners[8];
        for (int i = 0; i < 8; ++i) {
            // Reads the bits of the corner number; corner 6 is (0.5, 0.5, -0.5). kFaces depends on
            // this numbering.
            const glm::vec4 local((i & 4) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 1) ? 0.5f : -0.5f, 1.0f);
            corners[i] = glm::vec3(b.boxToWorld * local);
            if (!std::isfinite(corners[i].x) || !std::isfinite(corners[i].y) || !std::isfinite(corners[i].z))
                return Failed("a box corner lies beyond the range of numbers (a scale or position too large)");
            verts.insert(verts.end(), {corners[i].x, corners[i].y, corners[i].z});
        }
        // A point inside the solid to tell outward from inward. The table's winding alone cannot,
        // because a box with a negative scale is mirrored and its winding reversed.
        const glm::vec3 centre = glm::vec3(b.boxToWorld * glm::vec4(0, 0, 0, 1));
        for (const auto& f : kFaces) {
            for (int t = 0; t < 2; ++t) {
                int i0 = f[0], i1 = f[1 + t], i2 = f[2 + t];
                glm::vec3 n = glm::cross(corners[i1] - corners[i0], corners[i2] - corners[i0]);
                const glm::vec3 faceCentre = (corners[f[0]] + corners[f[2]]) * 0.5f;
                // Recast wants the normal pointing out of the solid.
                if (glm::dot(n, faceCentre - centre) < 0.0f) {
                    // Swapping two corners reverses the winding; the normal is negated with it
                    // because the tests below read its y.
                    std::swap(i1, i2);
                    n = -n;
                }
                // Zero for a box flattened to nothing along an edge of this face. The len checks
                // below avoid dividing by it, and such a triangle ends up not walkable.
                const float len = glm::length(n);
                // The underside of a floor only costs rasterising time (it
                // would matter just under a walkable box floating above another).
                if (b.walkable && len > 0.0f && n.y / len < -0.99f) continue;
                tris.insert(tris.end(), {base + i0, base + i1, base + i2});
                // Only faces of walkable boxes that are level enough get the walkable area. Their
                // sides and all obstacle faces still go in as solid, so that they block the space
                // they fill.
                const bool up = len > 0.0f && n.y / len >= minUp;
                areas.push_back(b.walkable && up ? RC_WALKABLE_AREA : RC_NULL_AREA);
            }
        }
    }
    const int nverts = static_cast<int>(verts.size() / 3);
    const int ntris = static_cast<int>(tris.size() / 3);

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    // Clearance rounds up and climb rounds down, so rounding errs toward the stricter mesh. With
    // the defaults, 2 / 0.1 gives 20 cells of height and 0.4 / 0.1 gives 4 cells of climb.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / cfg.ch));
    // Erosion also drops the boundary cell, so mesh edges sit about one cell
    // more than the radius from walls; that margin absorbs the corners that
    // contour simplification cuts.
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    // From world units to cells: 12 / 0.25 gives 48. Zero tells Recast not to split edges.
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // The setting is a width in cells and Recast wants an area: 4 across becomes 16 cells.
    cfg.minRegionArea = static_cast<int>(s.minRegionSize * s.minRegionSize);
    // Regions below this many cells are merged into a neighbour where possible, which leaves fewer
    // small polygons.
    cfg.mergeRegionArea = 400;
    // Six is the most vertices per polygon that Detour takes; dtCreateNavMeshData refuses a larger
    // value.
    cfg.maxVertsPerPoly = 6;
    // Recast also allows 0 (no height samples), but it can loop forever
    // triangulating our boxes' polygons that way.
    cfg.detailSampleDist = cfg.cs * std::max(1.0f, s.detailSampleDistance);
    cfg.detailSampleMaxError = cfg.ch;
    // The bounds include obstacles, so one obstacle far from the floor enlarges the grid and
    // counts toward the cell limit below.
    rcCalcBounds(verts.data(), nverts, cfg.bmin, cfg.bmax);
    // The grid's size in double first: Recast's own int conversion
    // overflows on huge geometry, and a grid without cells crashes it.
    const double sizeX = double(cfg.bmax[0]) - cfg.bmin[0], sizeZ = double(cfg.bmax[2]) - cfg.bmin[2];
    // Rounds to the nearest cell count: 10 units at cellSize 0.25 give 40 cells, while a strip 0.1
    // wide gives floor(0.9) = 0 and is refused below.
    const double cellsX = std::floor(sizeX / cfg.cs + 0.5), cellsZ = std::floor(sizeZ / cfg.cs + 0.5);
    const double tall = (double(cfg.bmax[1]) - cfg.bmin[1]) / cfg.ch;
    if (cellsX < 1.0 || cellsZ < 1.0)
        return Failed("the geometry is " + Number(sizeX) + " x " + Number(sizeZ) +
                      " world units across, less than one cell (cellSize " + Number(cfg.cs) + ")");
    // Multiplied as doubles, so that a huge extent is caught here instead of overflowing an int.
    if (cellsX * cellsZ > NavigationWorld::kMaxBakeCells)
        return Failed("the geometry spans " + Number(cellsX) + " x " + Number(cellsZ) + " cells of cellSize " +
                      Number(cfg.cs) + ", more than the " + Number(NavigationWorld::kMaxBakeCells) +
                      " a bake may use");
    // A heightfield span cannot store a height above RC_SPAN_MAX_HEIGHT; Recast would clamp it and
    // flatten the top of the geometry.
    if (tall > RC_SPAN_MAX_HEIGHT)
        return Failed("the geometry is " + Number(tall * cfg.ch) + " world units tall, more than " +
                      std::to_string(RC_SPAN_MAX_HEIGHT) + " cells of cellHeight " + Number(cfg.ch));
    // Narrowed to int only now, after the range checks above.
    cfg.width = static_cast<int>(cellsX);
    cfg.height = static_cast<int>(cellsZ);

    // False turns off Recast's own logging and timers; failures are reported through BuildResult
    // instead.
    rcContext ctx(false);
    const std::string outOfMemory = "a step of the voxel bake failed (out of memory, or a mesh too large)";
    std::unique_ptr<rcHeightfield, Deleter<rcHeightfield, rcFreeHeightField>> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return Failed(outOfMemory);
    // The climb is passed as the merge threshold: where surfaces in one column end within that
    // many cells of each other, the merged span keeps the walkable area.
    if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris, *hf, cfg.walkableClimb))
        return Failed(outOfMemory);
    // The order matters: this filter makes low steps walkable again and would undo the work of the
    // ledge filter, so it has to run before it.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    std::unique_ptr<rcCompactHeightfield, Deleter<rcCompactHeightfield, rcFreeCompactHeightfield>> chf(
        rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) return Failed(outOfMemory);
    // The compact field replaces the solid one, so its memory is given back before the next steps
    // allocate theirs.
    hf.reset();
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return Failed(outOfMemory);
    // Monotone regions never hold holes, so obstacles do not make one huge
    // contour to triangulate: several times faster than watershed on an
    // arena, at the price of longer, thinner polygons (paths are unaffected).
    if (!rcBuildRegionsMonotone(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return Failed(outOfMemory);

    std::unique_ptr<rcContourSet, Deleter<rcContourSet, rcFreeContourSet>> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) return Failed(outOfMemory);
    std::unique_ptr<rcPolyMesh, Deleter<rcPolyMesh, rcFreePolyMesh>> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return Failed(outOfMemory);
    // Happens when floors are too narrow: a platform 1 unit wide is 4 cells of 0.25, and a radius
    // of 0.5 takes 2 from each side.
    if (pmesh->npolys == 0)
        return Failed("no walkable surface is left once obstacles and the agent radius are cut out");
    std::unique_ptr<rcPolyMeshDetail, Deleter<rcPolyMeshDetail, rcFreePolyMeshDetail>> dmesh(rcAllocPolyMeshDetail());
    // Samples surface heights from chf, which therefore has to live on past the contour step.
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return Failed(outOfMemory);
    // Recast leaves the flags at 0, which the query filter would reject, so polygons must be
    // flagged before the Detour data is made.
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // These three are in world units, unlike the cell counts of the same names in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.maxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // The bounding volume tree speeds up finding the polygons near a point, which NearestPoly does
    // for each placement and query.
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    // On success data is a buffer this function owns until the mesh takes it over.
    if (!dtCreateNavMeshData(&params, &data, &size))
        return Failed("the mesh has more vertices or polygons than one tile holds");
    MeshPtr nav(dtAllocNavMesh());
    // With DT_TILE_FREE_DATA the mesh frees the buffer itself, but only once init has succeeded.
    // On failure it is still ours, hence the dtFree below.
    if (!nav || dtStatusFailed(nav->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return Failed(outOfMemory);
    }
    return {std::move(nav), {}};
}

}  // namespace

// ---- world --------------------------------------------------------------

namespace {

// Crowd radius floor (world units): the crowd's neighbour grid is sized by
// it and cannot have cells of size 0, and avoidance divides by an agent's
// radius (a radius of 0 leaves the agent standing).
constexpr float kMinCrowdRadius = 0.05f;
// Horizontal distance (world units) a surface slide may fall short of a
// node's new spot and still count as reaching it.
constexpr float kSlideTolerance = 0.01f;

// Velocity samples per avoidance quality; the highest is the crowd's
// default set.
void SetAvoidanceLevels(dtCrowd& crowd) {
    // One row per quality: directions, rings, refinement passes. Quality 0 tries at most 5 * 1 + 1
    // = 6 velocities, quality 3 at most (7 * 2 + 1) * 5 = 75.
    const unsigned char levels[NavAgent::kMaxAvoidanceQuality + 1][3] = {{5, 1, 1}, {5, 2, 2}, {7, 2, 3}, {7, 2, 5}};
    for (int q = 0; q <= NavAgent::kMaxAvoidanceQuality; ++q) {
        // Starts from the crowd's own parameters and replaces only the sampling counts, so its
        // weights stay as they are.
        dtObstacleAvoidanceParams p = *crowd.getObstacleAvoidanceParams(q);
        p.adaptiveDivs = levels[q][0];
        p.adaptiveRings = levels[q][1];
        p.adaptiveDepth = levels[q][2];
        crowd.setObstacleAvoidanceParams(q, &p);
    }
}

// Translates an agent's fields into crowd parameters. The crowd keeps a copy, so a changed field
// takes effect only after updateAgentParameters or when the agent is added again.
dtCrowdAgentParams AgentParams(const NavAgent& agent, NavAgent* userData, int avoidanceQuality) {
    dtCrowdAgentParams p{};
    p.radius = std::max(agent.Radius(), kMinCrowdRadius);
    p.height = agent.Height();
    p.maxAcceleration = agent.Acceleration();
    p.maxSpeed = agent.Speed();
    // Both ranges grow with the body: a radius of 0.5 looks 6 units around for neighbours and 15
    // units ahead for shortcuts.
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = agent.SeparationWeight();
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (agent.Avoidance()) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    if (agent.SeparationWeight() > 0.0f) p.updateFlags |= DT_CROWD_SEPARATION;
    // An index into the levels stored by SetAvoidanceLevels, so it has to stay within 0 and
    // kMaxAvoidanceQuality.
    p.obstacleAvoidanceType = static_cast<unsigned char>(avoidanceQuality);
    p.queryFilterType = 0;
    p.userData = userData;
    return p;
}

// True while the crowd has a target point for the agent, whether its path is found or still being
// searched.
bool Steering(unsigned char targetState) {
    return targetState != DT_CROWDAGENT_TARGET_NONE && targetState != DT_CROWDAGENT_TARGET_FAILED &&
           targetState != DT_CROWDAGENT_TARGET_VELOCITY;
}

}  // namespace

// The parameters the agent would have now, thinning included. There is no userData, as they are
// not tied to a crowd slot.
void NavigationWorld::FillCrowdParams(const NavAgent& agent, dtCrowdAgentParams& out) const {
    out = AgentParams(agent, nullptr, AvoidanceQualityFor(agent));
}

// Thinning only lowers: with a crowded limit of 2, an agent set to 3 gets 2 and one set to 1 keeps
// 1.
int NavigationWorld::AvoidanceQualityFor(const NavAgent& agent) const {
    const int own = agent.AvoidanceQuality();
    return crowded_ ? std::min(own, settings_.crowdedAvoidanceQuality) : own;
}

// Reads back what the crowd is using, which may be below the agent's own setting; -1 when the
// agent is not in this world's crowd.
int NavigationWorld::CrowdAvoidanceQuality(const NavAgent& agent) const {
    if (!crowd_ || agent.world_ != this || agent.crowdIndex_ < 0) return -1;
    return crowd_->getAgent(agent.crowdIndex_)->params.obstacleAvoidanceType;
}

void NavigationWorld::UpdateCrowded() {
    // Thinned at a quarter below the mark, so a crowd that hovers around it
    // does not switch back and forth.
    const int mark = settings_.crowdedAgents;
    // With a mark of 200, thinning starts at 201 agents and ends at 150, since 150 * 4 is no
    // longer above 200 * 3. Multiplying avoids the rounding of an integer division. A mark of 0
    // turns it off.
    const bool crowded = mark > 0 && (crowded_ ? activeCount_ * 4 > mark * 3 : activeCount_ > mark);
    // Agents are updated only at a switch; one that joins later gets the right quality from
    // PlaceInCrowd.
    if (crowded == crowded_) return;
    crowded_ = crowded;
    for (NavAgent* a : agents_) {
        if (a->crowdIndex_ < 0) continue;
        const dtCrowdAgentParams p = AgentParams(*a, a, AvoidanceQualityFor(*a));
        crowd_->updateAgentParameters(a->crowdIndex_, &p);
    }
}

void NavigationWorld::ApplyAvoidanceLevels(dtCrowd& crowd) { SetAvoidanceLevels(crowd); }

// With no asset root or no settings file the defaults of NavSettings stay. A file that fails to
// load turns navigation off until SetSettings supplies valid values.
NavigationWorld::NavigationWorld(Runtime& runtime)
    : runtime_(runtime), query_(nullptr, FreeQuery), crowd_(nullptr, FreeCrowd) {
    const std::string& root = runtime.Options().assetRoot;
    if (root.empty()) return;
    const std::filesystem::path file = std::filesystem::path(root) / "settings" / "Navigation.json";
    // The error_code form treats a path that cannot be examined as a missing file instead of
    // throwing.
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    try {
        settings_.LoadFile(file.string());
    } catch (const DataFileError& e) {
        // Said once; the scenes run without a mesh rather than on settings
        // nobody wrote.
        settingsFailed_ = true;
        runtime_.GetLog().Error(std::string("Navigation is off: ") + e.what());
    }
}

// Cuts the links from the agents, so that one outliving the world does not keep a pointer to it.
NavigationWorld::~NavigationWorld() {
    for (NavAgent* a : agents_) {
        a->world_ = nullptr;
        a->crowdIndex_ = -1;
        a->listIndex_ = -1;
    }
}

// Checks before it stores anything, so refused settings change nothing. The bake waits for the
// next EnsureMesh; if only crowd fields differ, the key is the same and a cached mesh is reused.
void NavigationWorld::SetSettings(const NavSettings& settings) {
    // substr(1) drops the leading slash of the JSON path: "/cellSize" becomes "cellSize".
    if (auto problem = settings.Check())
        throw ArgumentOutOfRangeException("Navigation setting " + problem->field.substr(1) + " " + problem->text + ".");
    settings_ = settings;
    settingsFailed_ = false;
    dirty_ = true;
}

void NavigationWorld::SetCrowdCapacity(int capacity) {
    if (capacity < 1 || capacity > kMaxCrowdCapacity)
        throw ArgumentOutOfRangeException("Crowd capacity must be between 1 and " + std::to_string(kMaxCrowdCapacity) +
                                          ".");
    // Never below the agents already in the crowd, since the rebuild has to fit them all: asking
    // for 10 with 40 active gives 40. Without a crowd the value waits for the next one.
    capacity_ = std::max(capacity, activeCount_);
    if (crowd_) RebuildCrowd(capacity_);
}

// Gathers enabled boxes from the active scene, then the persistent one. Their order feeds the
// cache key, so it should stay stable between calls.
std::vector<NavBox> NavigationWorld::CollectBoxes() const {
    std::vector<NavBox> boxes;
    auto visit = [&](Scene* scene) {
        if (!scene) return;
        for (SceneObject* root : scene->Roots())
            for (NavGeometry* g : root->FindComponentsInSubtree<NavGeometry>())
                if (g->IsActiveAndEnabled()) boxes.push_back({g->BoxToWorld(), g->IsWalkable()});
    };
    visit(runtime_.ActiveScene());
    visit(&runtime_.PersistentScene());
    return boxes;
}

// The source text only names the scene in the log should the bake fail.
bool NavigationWorld::Bake() {
    const std::vector<NavBox> boxes = CollectBoxes();
    const Scene* scene = runtime_.ActiveScene();
    return Bake(boxes, scene ? "scene '" + scene->Name() + "'" : std::string("the persistent scene"));
}

// Returns whether there is a mesh afterwards. A hit in the cache skips the build, so returning to
// earlier geometry or settings is cheap.
bool NavigationWorld::Bake(std::span<const NavBox> boxes, const std::string& source) {
    dirty_ = false;  // this mesh holds until the scenes' geometry changes
    if (settingsFailed_) return UseMesh(nullptr);
    const uint64_t key = GeometryKey(boxes, settings_);
    for (size_t i = 0; i < cache_.size(); ++i) {
        if (cache_[i].first == key) {
            // Copied out before the erase, which shifts the entries. Appending it again keeps the
            // cache ordered from least to most recently used.
            auto hit = cache_[i];
            cache_.erase(cache_.begin() + static_cast<long>(i));
            cache_.push_back(hit);
            return UseMesh(hit.second);
        }
    }
    BuildResult built = BuildMesh(boxes, settings_);
    // Counts real builds, failed ones included, but not cache hits.
    ++bakeCount_;
    if (!built.mesh) {
        if (!built.problem.empty())
            runtime_.GetLog().Error("The navigation mesh of " + source + " was not built: " + built.problem + ".");
        // The previous mesh goes too, so agents do not walk on geometry that has changed.
        return UseMesh(nullptr);
    }
    auto mesh = std::make_shared<CachedMesh>();
    mesh->mesh = std::move(built.mesh);
    cache_.emplace_back(key, mesh);
    // The front is the entry unused for longest, since a hit moves its entry to the back.
    if (static_cast<int>(cache_.size()) > kMaxCachedMeshes) cache_.erase(cache_.begin());
    return UseMesh(mesh);
}

// With a null mesh this takes every agent out of the crowd and returns false. Their destinations
// stay recorded in the agents, so a later mesh can send them on again.
bool NavigationWorld::UseMesh(const std::shared_ptr<CachedMesh>& mesh) {
    // Agents keep where they are and where they go across a new mesh; their
    // corridors belong to the old one.
    struct Saved {
        glm::vec3 position;
        bool hasTarget;
        glm::vec3 target;
    };
    // Filled before the crowd is released, because AgentPosition reads from it. Positions are at
    // foot level, without baseOffset, as PlaceInCrowd expects.
    std::vector<Saved> saved;
    saved.reserve(agents_.size());
    for (NavAgent* a : agents_)
        saved.push_back({a->crowdIndex_ >= 0 ? AgentPosition(*a) : a->Node().Position() - glm::vec3(0, a->baseOffset_, 0),
                         a->hasDestination_, a->destination_});
    // The crowd and the query point into the old mesh, so they go before the assignment to mesh_
    // that may free it.
    crowd_.reset();
    query_.reset();
    activeCount_ = 0;
    for (NavAgent* a : agents_) a->crowdIndex_ = -1;
    mesh_ = mesh;
    if (!mesh_) return false;
    query_.reset(dtAllocNavMeshQuery());
    if (!query_ || dtStatusFailed(query_->init(mesh_->mesh.get(), kMaxQueryNodes)))
        throw InvalidOperationException("The navigation query could not be created.");
    // The crowd is built for a largest radius. Taking in all registered agents here, and room for
    // them all below, avoids a rebuild while they are being placed.
    float radius = std::max(settings_.agentRadius, kMinCrowdRadius);
    for (NavAgent* a : agents_) radius = std::max(radius, a->radius_);
    CreateCrowd(CapacityFor(agents_.size()), radius);
    for (size_t i = 0; i < agents_.size(); ++i) {
        PlaceInCrowd(*agents_[i], saved[i].position);
        if (saved[i].hasTarget) RequestDestination(*agents_[i], saved[i].target);
    }
    return true;
}

// Bake clears dirty_ even when it fails, so a bad scene is not baked again on each call, only
// after the next change.
bool NavigationWorld::EnsureMesh() {
    if (dirty_) Bake();
    return mesh_ != nullptr;
}

bool NavigationWorld::HasMesh() { return EnsureMesh(); }

// May bake. A later bake can replace the mesh, so callers should not keep the pointer.
const dtNavMesh* NavigationWorld::Mesh() { return EnsureMesh() ? mesh_->mesh.get() : nullptr; }

// Doubles until the agents fit: from 128, a count of 300 gives 256 and then 512. It stops at
// kMaxCrowdCapacity even if that is too few.
int NavigationWorld::CapacityFor(size_t agents) const {
    int capacity = capacity_;
    while (static_cast<size_t>(capacity) < agents && capacity < kMaxCrowdCapacity)
        capacity = std::min(capacity * 2, kMaxCrowdCapacity);
    return capacity;
}

// Needs mesh_ to be set. Avoidance levels are set again each time, because a new crowd starts with
// Detour's own. Capacity and radius are recorded only once the crowd exists.
void NavigationWorld::CreateCrowd(int capacity, float radius) {
    crowd_.reset(dtAllocCrowd());
    if (!crowd_ || !crowd_->init(capacity, radius, mesh_->mesh.get()))
        throw InvalidOperationException("The navigation crowd could not be created for " + std::to_string(capacity) +
                                        " agents.");
    SetAvoidanceLevels(*crowd_);
    capacity_ = capacity;
    crowdRadius_ = radius;
}

// Needs an existing crowd. Agents can get other slots, so a crowd index or dtCrowdAgent pointer
// read before this call must not be used after it.
void NavigationWorld::RebuildCrowd(int capacity) {
    // Same mesh, new size or radius: every agent carries over as it is,
    // mid-path and at speed. Only a path search still queued is asked again.
    struct Carried {
        NavAgent* agent;
        glm::vec3 pos, vel, dvel, nvel;
        float desiredSpeed, topologyOptTime, targetReplanTime;
        bool partial;
        unsigned char targetState;
        dtPolyRef targetRef;
        glm::vec3 targetPos, corridorTarget;
        std::vector<dtPolyRef> path;
    };
    auto vec = [](const float* v) { return glm::vec3(v[0], v[1], v[2]); };
    std::vector<Carried> carried;
    carried.reserve(static_cast<size_t>(activeCount_));
    for (NavAgent* a : agents_) {
        if (a->crowdIndex_ < 0) continue;
        // Points into the crowd that CreateCrowd is about to free, so everything needed, the
        // corridor's polygons included, is copied out by value.
        const dtCrowdAgent* ca = crowd_->getAgent(a->crowdIndex_);
        carried.push_back({a, vec(ca->npos), vec(ca->vel), vec(ca->dvel), vec(ca->nvel), ca->desiredSpeed,
                           ca->topologyOptTime, ca->targetReplanTime, ca->partial, ca->targetState, ca->targetRef,
                           vec(ca->targetPos), vec(ca->corridor.getTarget()),
                           std::vector<dtPolyRef>(ca->corridor.getPath(),
                                                  ca->corridor.getPath() + ca->corridor.getPathCount())});
    }
    float radius = std::max(settings_.agentRadius, kMinCrowdRadius);
    for (NavAgent* a : agents_) radius = std::max(radius, a->radius_);
    CreateCrowd(capacity, radius);
    activeCount_ = 0;
    for (NavAgent* a : agents_) a->crowdIndex_ = -1;
    for (Carried& c : carried) {
        NavAgent& agent = *c.agent;
        const dtCrowdAgentParams p = AgentParams(agent, &agent, AvoidanceQualityFor(agent));
        // addAgent starts the agent at rest with a one-polygon corridor; the lines below put the
        // saved state over it.
        const int idx = crowd_->addAgent(&c.pos.x, &p);
        if (idx < 0) continue;  // placed again next frame
        agent.crowdIndex_ = idx;
        ++activeCount_;
        dtCrowdAgent* ca = crowd_->getEditableAgent(idx);
        if (!c.path.empty()) ca->corridor.setCorridor(&c.corridorTarget.x, c.path.data(), static_cast<int>(c.path.size()));
        // Written after addAgent, which does its own nearest-point search and could shift the
        // agent slightly.
        dtVcopy(ca->npos, &c.pos.x);
        dtVcopy(ca->vel, &c.vel.x);
        dtVcopy(ca->dvel, &c.dvel.x);
        dtVcopy(ca->nvel, &c.nvel.x);
        ca->desiredSpeed = c.desiredSpeed;
        ca->partial = c.partial;
        ca->topologyOptTime = c.topologyOptTime;
        ca->targetReplanTime = c.targetReplanTime;
        // Found paths and idle states can be copied. A search in progress belonged to the old
        // crowd's path queue, so the new crowd has to be asked for it.
        if (c.targetState == DT_CROWDAGENT_TARGET_VALID || !Steering(c.targetState)) {
            ca->targetState = c.targetState;
            ca->targetRef = c.targetRef;
            dtVcopy(ca->targetPos, &c.targetPos.x);
        } else {
            crowd_->requestMoveTarget(idx, c.targetRef, &c.targetPos.x);
        }
    }
}

// Returns 0, and leaves nearest untouched, when there is no query, the search fails or no polygon
// touches the box. Callers test the result before they use nearest.
unsigned NavigationWorld::NearestPoly(const glm::vec3& p, const float* halfExtents, glm::vec3& nearest) const {
    if (!query_) return 0;
    dtQueryFilter filter;
    dtPolyRef ref = 0;
    float out[3];
    if (dtStatusFailed(query_->findNearestPoly(&p.x, halfExtents, &filter, &ref, out)) || !ref) return 0;
    nearest = {out[0], out[1], out[2]};
    return ref;
}

// ---- agents -------------------------------------------------------------

void NavigationWorld::AddAgent(NavAgent& agent) {
    // An agent already registered is left as it is.
    if (agent.world_) return;
    agent.world_ = this;
    // Remembers its place in agents_, which lets RemoveAgent work without a search.
    agent.listIndex_ = static_cast<int>(agents_.size());
    agents_.push_back(&agent);
    if (dirty_ || !crowd_) {
        // Placed when the mesh is (re)built, at the latest on the next frame
        // or the next query of this agent.
        EnsureMesh();
        // The agent is already in agents_, so a bake just now may have placed it through UseMesh.
        // Without a mesh it waits for a later frame.
        if (agent.crowdIndex_ >= 0 || !crowd_) return;
    }
    PlaceInCrowd(agent, agent.Node().Position() - glm::vec3(0, agent.baseOffset_, 0));
}

// Takes a position at foot level and moves the node to the mesh point found, so that crowd and
// node agree from the start. Does nothing for an agent already in the crowd.
void NavigationWorld::PlaceInCrowd(NavAgent& agent, const glm::vec3& position) {
    if (!crowd_ || agent.crowdIndex_ >= 0) return;
    glm::vec3 onMesh = position;
    if (!NearestPoly(position, kPlaceExtents, onMesh)) {
        // Retried every frame; said once until it gets onto the mesh.
        if (!agent.reportedOffMesh_)
            runtime_.GetLog().Warning("Agent '" + agent.Owner().Name() + "' is not near the navigation mesh.");
        agent.reportedOffMesh_ = true;
        return;
    }
    agent.reportedOffMesh_ = false;
    // The rebuild takes its radius from agents_, which already includes this agent, so the new
    // crowd is wide enough for it.
    if (agent.radius_ > crowdRadius_) RebuildCrowd(capacity_);
    if (activeCount_ >= capacity_) {
        if (capacity_ >= kMaxCrowdCapacity)
            throw InvalidOperationException("The navigation crowd is full (" + std::to_string(capacity_) +
                                            " agents); agent '" + agent.Owner().Name() + "' cannot join it.");
        // Doubling keeps rebuilds rare as agents join one after another.
        RebuildCrowd(std::min(capacity_ * 2, kMaxCrowdCapacity));
    }
    const dtCrowdAgentParams p = AgentParams(agent, &agent, AvoidanceQualityFor(agent));
    const int idx = crowd_->addAgent(&onMesh.x, &p);
    if (idx < 0)
        throw InvalidOperationException("The navigation crowd refused agent '" + agent.Owner().Name() + "'.");
    agent.crowdIndex_ = idx;
    ++activeCount_;
    agent.Node().SetPosition(onMesh + glm::vec3(0, agent.baseOffset_, 0));
}

void NavigationWorld::RemoveAgent(NavAgent& agent) {
    if (agent.world_ != this) return;
    if (crowd_ && agent.crowdIndex_ >= 0) {
        crowd_->removeAgent(agent.crowdIndex_);
        --activeCount_;
    }
    agent.crowdIndex_ = -1;
    // Fills the gap with the last agent, so removal costs the same at any size but changes the
    // order of the list. When the agent is itself the last, these writes change nothing.
    NavAgent* last = agents_.back();
    agents_[static_cast<size_t>(agent.listIndex_)] = last;
    last->listIndex_ = agent.listIndex_;
    agents_.pop_back();
    // Has to follow the swap, which writes this same field when the agent is the last in the list.
    agent.listIndex_ = -1;
    agent.world_ = nullptr;
}

void NavigationWorld::UpdateAgentParameters(NavAgent& agent) {
    if (!crowd_ || agent.crowdIndex_ < 0) return;
    if (agent.radius_ > crowdRadius_) RebuildCrowd(capacity_);  // takes the new parameters
    const dtCrowdAgentParams p = AgentParams(agent, &agent, AvoidanceQualityFor(agent));
    crowd_->updateAgentParameters(agent.crowdIndex_, &p);
}

// Changes the agent only when the crowd accepts the target, so a refused request leaves an earlier
// walk going. destination_ keeps the point as asked for, not the mesh point walked to.
bool NavigationWorld::RequestDestination(NavAgent& agent, const glm::vec3& target) {
    if (!crowd_ || agent.crowdIndex_ < 0) return false;
    glm::vec3 onMesh;
    const dtPolyRef ref = NearestPoly(target, kPlaceExtents, onMesh);
    if (!ref) return false;
    if (!crowd_->requestMoveTarget(agent.crowdIndex_, ref, &onMesh.x)) return false;
    agent.hasDestination_ = true;
    agent.destination_ = target;
    return true;
}

void NavigationWorld::ResetAgentPath(NavAgent& agent) {
    // Cleared even outside the crowd, so that UseMesh does not bring the destination back with the
    // next mesh.
    agent.hasDestination_ = false;
    if (!crowd_ || agent.crowdIndex_ < 0) return;
    crowd_->resetMoveTarget(agent.crowdIndex_);
}

bool NavigationWorld::WarpAgent(NavAgent& agent, const glm::vec3& point) {
    // Comes first because a bake here may rebuild the crowd and change the agent's index.
    if (!EnsureMesh()) return false;
    glm::vec3 onMesh;
    const dtPolyRef ref = NearestPoly(point, kPlaceExtents, onMesh);
    if (!ref) return false;
    agent.hasDestination_ = false;
    agent.Node().SetPosition(onMesh + glm::vec3(0, agent.baseOffset_, 0));
    // Outside the crowd, moving the node is enough: the next frame places the agent from there.
    if (agent.crowdIndex_ < 0) return true;
    dtCrowdAgent* ca = crowd_->getEditableAgent(agent.crowdIndex_);
    ca->corridor.reset(ref, &onMesh.x);
    // Drops the walls remembered around the old spot, which would otherwise still steer the agent.
    ca->boundary.reset();
    ca->partial = false;
    dtVcopy(ca->npos, &onMesh.x);
    dtVset(ca->vel, 0, 0, 0);
    dtVset(ca->dvel, 0, 0, 0);
    dtVset(ca->nvel, 0, 0, 0);
    crowd_->resetMoveTarget(agent.crowdIndex_);
    return true;
}

void NavigationWorld::SyncAgentFromNode(NavAgent& agent) {
    if (!crowd_ || agent.crowdIndex_ < 0) return;
    const glm::vec3 feet = agent.Node().Position() - glm::vec3(0, agent.baseOffset_, 0);
    const float* at = crowd_->getAgent(agent.crowdIndex_)->npos;
    // WriteNode adds baseOffset and this subtracts it, which can round. The small tolerance keeps
    // that from passing for an outside move.
    if (glm::length(feet - glm::vec3(at[0], at[1], at[2])) < 1e-4f) return;
    MoveInCrowd(agent, feet);
}

void NavigationWorld::MoveInCrowd(NavAgent& agent, const glm::vec3& feet) {
    dtCrowdAgent* ca = crowd_->getEditableAgent(agent.crowdIndex_);
    const dtQueryFilter* filter = crowd_->getFilter(ca->params.queryFilterType);
    // Ignores height, since a moved node need not lie exactly on the surface.
    auto flatDistance = [](const float* p, const glm::vec3& q) { return glm::length(glm::vec2(p[0] - q.x, p[2] - q.z)); };
    // A short move slides along the surface and keeps the corridor, so the
    // path, target and velocity carry on untouched.
    bool slid = ca->corridor.movePosition(&feet.x, query_.get(), filter);
    if (!slid || flatDistance(ca->corridor.getPos(), feet) > kSlideTolerance) {
        // Stopped short: fine when the spot is past the mesh's edge and the
        // slide got as near as the mesh allows.
        glm::vec3 onMesh;
        const dtPolyRef ref = NearestPoly(feet, kPlaceExtents, onMesh);
        if (!ref) {
            // Off the mesh: the agent stays at the edge it slid to.
            dtVcopy(ca->npos, ca->corridor.getPos());
            return;
        }
        // Dragged past an edge, the slide ends at the nearest mesh point and the path is kept.
        // Dragged across a wall, it ends on the near side, away from onMesh, and the corridor has
        // to start afresh.
        slid = slid && flatDistance(ca->corridor.getPos(), onMesh) <= kSlideTolerance;
        if (!slid) {
            // A jump, or a wall in between: start the corridor at the new
            // spot and search the path to the same target again.
            ca->corridor.reset(ref, &onMesh.x);
            ca->boundary.reset();
            ca->partial = false;
            if (Steering(ca->targetState)) {
                // Copied out first, because the request writes to the target fields of the same
                // agent.
                const dtPolyRef targetRef = ca->targetRef;
                const glm::vec3 targetPos(ca->targetPos[0], ca->targetPos[1], ca->targetPos[2]);
                crowd_->requestMoveTarget(agent.crowdIndex_, targetRef, &targetPos.x);
            }
        }
    }
    dtVcopy(ca->npos, ca->corridor.getPos());
    // An agent holding the spot it arrived at holds the new one instead of
    // walking back.
    if (!agent.hasDestination_ && Steering(ca->targetState))
        crowd_->requestMoveTarget(agent.crowdIndex_, ca->corridor.getFirstPoly(), ca->npos);
}

// The agent's feet on the mesh; its node sits baseOffset higher.
glm::vec3 NavigationWorld::AgentPosition(const NavAgent& agent) const {
    if (!crowd_ || agent.crowdIndex_ < 0) return agent.Node().Position() - glm::vec3(0, agent.baseOffset_, 0);
    const float* p = crowd_->getAgent(agent.crowdIndex_)->npos;
    return {p[0], p[1], p[2]};
}

glm::vec3 NavigationWorld::AgentVelocity(const NavAgent& agent) const {
    if (!crowd_ || agent.crowdIndex_ < 0) return glm::vec3(0.0f);
    const float* v = crowd_->getAgent(agent.crowdIndex_)->vel;
    return {v[0], v[1], v[2]};
}

float NavigationWorld::AgentRemainingDistance(const NavAgent& agent) const {
    if (!crowd_ || agent.crowdIndex_ < 0 || !agent.hasDestination_) return 0.0f;
    const dtCrowdAgent* a = crowd_->getAgent(agent.crowdIndex_);
    // Infinity rather than 0 while the path is not known, so a caller comparing it with a stopping
    // distance does not take the agent for arrived.
    if (a->targetState != DT_CROWDAGENT_TARGET_VALID) return std::numeric_limits<float>::infinity();
    // Exact while the end is among the corridor's next corners, otherwise a
    // lower bound through the known corners.
    glm::vec3 at(a->npos[0], a->npos[1], a->npos[2]);
    float total = 0.0f;
    // Adds up the legs: from (0, 0, 0) by way of (3, 0, 0) to an end at (3, 0, 4) gives 3 + 4 = 7.
    // If the end is not among the corners, a straight line to the target closes the sum.
    for (int i = 0; i < a->ncorners; ++i) {
        const glm::vec3 c(a->cornerVerts[i * 3], a->cornerVerts[i * 3 + 1], a->cornerVerts[i * 3 + 2]);
        total += glm::length(c - at);
        at = c;
        if (a->cornerFlags[i] & DT_STRAIGHTPATH_END) return total;
    }
    const glm::vec3 target(a->targetPos[0], a->targetPos[1], a->targetPos[2]);
    return total + glm::length(target - at);
}

bool NavigationWorld::AgentPathPending(const NavAgent& agent) const {
    // An agent holding its spot also makes requests to the crowd; without a destination these are
    // not reported as pending.
    if (!crowd_ || agent.crowdIndex_ < 0 || !agent.hasDestination_) return false;
    const unsigned char s = crowd_->getAgent(agent.crowdIndex_)->targetState;
    return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

void NavigationWorld::OnLateFrame(float dt) {
    if (agents_.empty()) return;
    if (!EnsureMesh() || !crowd_) return;
    // Node moves have to reach the crowd before the step below, or WriteNode would overwrite them
    // with the crowd's old positions. Agents still off the mesh get another try here.
    for (size_t i = 0; i < agents_.size(); ++i) {
        PrefetchAgent(i);
        NavAgent& a = *agents_[i];
        if (a.crowdIndex_ < 0) PlaceInCrowd(a, a.Node().Position() - glm::vec3(0, a.baseOffset_, 0));
        else SyncAgentFromNode(a);
    }
    // Runs after the placing, when activeCount_ is up to date, and before the step that uses the
    // quality.
    UpdateCrowded();
    // With no time passed, moved nodes are still taken over, but nobody walks.
    if (dt <= 0.0f) return;
    crowd_->update(dt, nullptr);
    for (size_t i = 0; i < agents_.size(); ++i) {
        PrefetchAgent(i);
        WriteNode(*agents_[i], dt);
    }
}

// Agents and their objects lie across the heap: the walks over them ask for
// an agent a few places on, for the object and node of a nearer one (its
// owner pointer asked for earlier), then for its first few children's
// places, and then for those children, which a move of the node looks at
// for colliders to tell.
void NavigationWorld::PrefetchAgent(size_t i) const {
    // At i = 0 this asks for agent 8, the owner of agent 4, the child list of agent 2 and the
    // children of agent 1. Agent 8's owner is read only at i = 4, when the agent itself should
    // have arrived.
    constexpr size_t kAhead = 8, kOwnerAhead = 4, kChildListAhead = 2, kChildrenAhead = 1, kChildren = 8;
    const size_t n = agents_.size();
    if (i + kAhead < n) PrefetchObject(agents_[i + kAhead]);
    if (i + kOwnerAhead < n) PrefetchObject(&agents_[i + kOwnerAhead]->Owner());
    if (i + kChildListAhead < n) {
        const auto& children = agents_[i + kChildListAhead]->Node().Children();
        PrefetchBytes(children.data(), std::min(children.size(), kChildren) * sizeof(SceneNode*));
    }
    if (i + kChildrenAhead < n) {
        const auto& children = agents_[i + kChildrenAhead]->Node().Children();
        for (size_t c = 0; c < children.size() && c < kChildren; ++c) PrefetchObject(children[c]);
    }
}

void NavigationWorld::WriteNode(NavAgent& agent, float dt) {
    if (agent.crowdIndex_ < 0) return;
    dtCrowdAgent* ca = crowd_->getEditableAgent(agent.crowdIndex_);
    // A partial path ends short of the destination, so reaching its end does not count as
    // arriving.
    if (agent.hasDestination_ && ca->targetState == DT_CROWDAGENT_TARGET_VALID && !ca->partial) {
        const float remaining = AgentRemainingDistance(agent);
        // With a stopping distance of 0 the agent would hardly ever hit the point exactly, so 0.01
        // is the least that counts.
        if (remaining <= std::max(agent.stoppingDistance_, 0.01f)) {
            // Arrived: stop here rather than glide on, and hold the spot so
            // an agent pushed by others walks back to it.
            const float hold[3] = {ca->npos[0], ca->npos[1], ca->npos[2]};
            crowd_->requestMoveTarget(agent.crowdIndex_, ca->corridor.getFirstPoly(), hold);
            dtVset(ca->vel, 0, 0, 0);
            dtVset(ca->dvel, 0, 0, 0);
            dtVset(ca->nvel, 0, 0, 0);
            // Cleared while the crowd still has a target: that pairing is how MoveInCrowd
            // recognises an agent holding its spot.
            agent.hasDestination_ = false;
        }
    }
    SceneNode& node = agent.Node();
    const glm::vec3 p(ca->npos[0], ca->npos[1], ca->npos[2]);
    node.SetPosition(p + glm::vec3(0, agent.baseOffset_, 0));
    // The ground velocity: v.y holds world z. The angles below count from +Z toward +X.
    const glm::vec2 v(ca->vel[0], ca->vel[2]);
    const float speed = glm::length(v);
    // At a crawl the direction is mostly jitter, so the node keeps its heading.
    if (speed > 0.05f && agent.angularSpeed_ > 0.0f) {
        // Turn about the vertical toward the movement, limited by angular speed.
        const float want = std::atan2(v.x, v.y);
        const glm::vec3 f = node.Forward();
        const float have = std::atan2(f.x, f.z);
        // Wrapped to the shorter way round: wanting 170 degrees while facing -170 gives 340, which
        // becomes -20.
        float diff = want - have;
        while (diff > glm::pi<float>()) diff -= glm::two_pi<float>();
        while (diff < -glm::pi<float>()) diff += glm::two_pi<float>();
        // The most it may turn this frame: 120 degrees per second over 0.02 seconds is 2.4
        // degrees.
        const float step = glm::radians(agent.angularSpeed_) * dt;
        const float turn = std::clamp(diff, -step, step);
        // Sets a pure turn about the vertical, so pitch or roll given to the node is lost while it
        // walks.
        node.SetRotation(glm::angleAxis(have + turn, glm::vec3(0, 1, 0)));
    }
}

// ---- queries ------------------------------------------------------------

bool NavigationWorld::CalculatePath(const glm::vec3& from, const glm::vec3& to, NavPath& path) {
    // Cleared first, so that each false return leaves an Invalid path without corners.
    path.Clear();
    if (!EnsureMesh()) return false;
    dtQueryFilter filter;
    glm::vec3 start, end;
    const dtPolyRef startRef = NearestPoly(from, kPlaceExtents, start);
    const dtPolyRef endRef = NearestPoly(to, kPlaceExtents, end);
    if (!startRef || !endRef) return false;
    dtPolyRef polys[kMaxPathPolys];
    int npolys = 0;
    const dtStatus st = query_->findPath(startRef, endRef, &start.x, &end.x, &filter, polys, &npolys, kMaxPathPolys);
    if (dtStatusFailed(st) || npolys == 0) return false;
    // Complete only when it reaches the point asked for: a target beside the
    // mesh (in the margin along walls, or past an edge) gives a partial path.
    const float offMesh = glm::length(glm::vec2(end.x - to.x, end.z - to.z));
    // The polygons must also end in the target's own polygon: when it cannot be reached, Detour
    // still succeeds but stops at the closest one it found.
    const bool complete = polys[npolys - 1] == endRef && !dtStatusDetail(st, DT_PARTIAL_RESULT) &&
                          !dtStatusDetail(st, DT_BUFFER_TOO_SMALL) && offMesh <= kOnMeshTolerance;
    glm::vec3 goal = end;
    // Pulls the goal into the last polygon reached, so that the corners end where the path does
    // and not at a point it cannot get to.
    if (!complete) query_->closestPointOnPoly(polys[npolys - 1], &end.x, &goal.x, nullptr);
    float straight[kMaxPathPolys * 3];
    int ncorners = 0;
    // Pulls the polygon corridor tight into its turning points, start and goal included.
    query_->findStraightPath(&start.x, &goal.x, polys, npolys, straight, nullptr, nullptr, &ncorners, kMaxPathPolys);
    path.corners.reserve(static_cast<size_t>(ncorners));
    for (int i = 0; i < ncorners; ++i) path.corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    path.status = complete ? NavPathStatus::Complete : NavPathStatus::Partial;
    return true;
}

bool NavigationWorld::SamplePosition(const glm::vec3& point, float maxDistance, glm::vec3& result) {
    // Written as a negated comparison so that NaN is refused along with zero and negative
    // distances.
    if (!EnsureMesh() || !(maxDistance > 0.0f)) return false;
    const float ext[3] = {maxDistance, maxDistance, maxDistance};
    glm::vec3 nearest;
    if (!NearestPoly(point, ext, nearest)) return false;
    // The search box reaches further than the distance: with a maximum of 1 its corners lie about
    // 1.73 away. result is written only on success.
    if (glm::length(nearest - point) > maxDistance) return false;
    result = nearest;
    return true;
}

bool NavigationWorld::FindClosestEdge(const glm::vec3& point, NavEdgeHit& hit) {
    if (!EnsureMesh()) return false;
    glm::vec3 start;
    // The search starts from the nearest mesh point, so hit.distance counts from there and not
    // from a point beside the mesh.
    const dtPolyRef ref = NearestPoly(point, kPlaceExtents, start);
    if (!ref) return false;
    dtQueryFilter filter;
    float dist = 0.0f, pos[3], normal[3];
    // Search the whole mesh around the point: the radius bounds the search.
    if (dtStatusFailed(query_->findDistanceToWall(ref, &start.x, 1000.0f, &filter, &dist, pos, normal))) return false;
    hit.point = {pos[0], pos[1], pos[2]};
    hit.normal = {normal[0], normal[1], normal[2]};
    hit.distance = dist;
    return true;
}

}  // namespace platform

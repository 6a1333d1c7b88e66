#pragma once
// How walkable geometry is turned into a navigation mesh, and how the crowd
// thins its avoidance when it grows large. Read from settings/Navigation.json
// under the asset root when navigation starts; every field is optional:
//   { "agentRadius": 0.5, "agentHeight": 2, "maxClimb": 0.4, "maxSlope": 45,
//     "cellSize": 0.25, "cellHeight": 0.1,
//     "crowdedAgents": 200, "crowdedAvoidanceQuality": 2 }
// Every field has a range, checked when the file is read (or the settings
// are set in code): the voxel counts derived from them must stay within
// what the bake can represent.

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace platform {

struct NavSettings {
    // World units kept free around walls and obstacles [Limit: 0..50, and at
    // most 127 cells of cellSize]. 0 leaves no margin.
    float agentRadius = 0.5f;
    // World units of clearance needed above the floor [Limit: 0.01..100].
    float agentHeight = 2.0f;
    // World units of ledge an agent steps up [Limit: 0..100].
    float maxClimb = 0.4f;
    // Degrees [Limit: 0..90].
    float maxSlope = 45.0f;
    // World units, horizontal voxel size [Limit: 0.01..100]. With the
    // geometry's extent it gives the number of cells of a bake, which is
    // capped (NavigationWorld::kMaxBakeCells).
    float cellSize = 0.25f;
    // World units, vertical voxel size [Limit: 0.01..100].
    float cellHeight = 0.1f;
    // Cells across; smaller islands are dropped [Limit: 0..1000].
    float minRegionSize = 4.0f;
    // World units; 0 leaves edges unsplit [Limit: 0..1000].
    float maxEdgeLength = 12.0f;
    // Cells between height samples [Limit: 1..1000].
    float detailSampleDistance = 6.0f;

    // Not part of the bake. Once the crowd holds more than crowdedAgents
    // agents, each avoids with at most crowdedAvoidanceQuality, until the
    // crowd is down to three quarters of crowdedAgents: a thick crowd gets
    // coarser (cheaper) velocity sampling, which nobody can pick out among
    // hundreds [Limit: 0..4096, whole]. 0 never thins it.
    int crowdedAgents = 0;
    // [Limit: 0..3, whole], as NavAgent's avoidanceQuality.
    int crowdedAvoidanceQuality = 3;

    // The first field out of range, as its JSON path and the problem.
    struct Problem {
        std::string field;  // "/cellSize"
        std::string text;   // "must be between 0.01 and 100"
    };
    std::optional<Problem> Check() const;

    // Throws DataFileError naming the file and field; leaves *this unchanged
    // on error.
    void Load(const nlohmann::json& j, const std::string& fileName);
    void LoadFile(const std::string& path);
    bool operator==(const NavSettings&) const = default;
};

}  // namespace platform

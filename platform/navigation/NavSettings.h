#pragma once
// How walkable geometry is turned into a navigation mesh. Read from
// settings/Navigation.json under the asset root when navigation starts;
// every field is optional:
//   { "agentRadius": 0.5, "agentHeight": 2, "maxClimb": 0.4, "maxSlope": 45,
//     "cellSize": 0.25, "cellHeight": 0.1 }

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace platform {

struct NavSettings {
    float agentRadius = 0.5f;   // world units kept free around walls and obstacles
    float agentHeight = 2.0f;   // world units of clearance needed above the floor
    float maxClimb = 0.4f;      // world units of ledge an agent steps up
    float maxSlope = 45.0f;     // degrees
    float cellSize = 0.25f;     // world units, horizontal voxel size [Limit: > 0]
    float cellHeight = 0.1f;    // world units, vertical voxel size [Limit: > 0]
    float minRegionSize = 4.0f; // cells across; smaller islands are dropped
    float maxEdgeLength = 12.0f; // world units
    float detailSampleDistance = 6.0f; // cells between height samples [Limit: >= 1]

    // Throws DataFileError naming the file and field.
    void Load(const nlohmann::json& j, const std::string& fileName);
    void LoadFile(const std::string& path);
    bool operator==(const NavSettings&) const = default;
};

}  // namespace platform

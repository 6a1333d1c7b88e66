#pragma once
// Project-wide physics settings: 32 named layers, which layer pairs collide,
// which layers queries see by default, gravity. Read from
// settings/Physics.json under the asset root when the world starts:
//
//   { "gravity": [0, -9.81, 0],
//     "layers": { "0": "Default", "2": "NoQueries", "8": "Player" },
//     "blockedPairs": [["Player", "PlayerHub"]],
//     "queryExcludedLayers": ["NoQueries"],
//     "queriesHitTriggers": true }
//
// Every pair of layers collides unless blocked.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

namespace platform {

class PhysicsSettings {
public:
    static constexpr int kLayerCount = 32;

    PhysicsSettings();

    // Throws DataFileError naming the file and the JSON path.
    void LoadFile(const std::string& path);
    void Load(const nlohmann::json& j, const std::string& fileName);

    const std::string& LayerName(int layer) const;
    // -1 when no layer has that name.
    int LayerIndex(std::string_view name) const;
    // Bits of the named layers; throws ArgumentException for an unknown name.
    uint32_t MaskOf(std::initializer_list<std::string_view> names) const;

    bool LayersCollide(int a, int b) const { return (collides_[a & 31] >> (b & 31)) & 1u; }
    void SetLayersCollide(int a, int b, bool collide);
    // Layers that layer a collides with.
    uint32_t CollisionMask(int layer) const { return collides_[layer & 31]; }

    uint32_t DefaultQueryLayers() const { return defaultQueryLayers_; }
    void SetDefaultQueryLayers(uint32_t mask) { defaultQueryLayers_ = mask; }
    bool QueriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool v) { queriesHitTriggers_ = v; }
    glm::vec3 Gravity() const { return gravity_; }
    void SetGravity(const glm::vec3& g) { gravity_ = g; }

private:
    std::array<std::string, kLayerCount> names_;
    std::array<uint32_t, kLayerCount> collides_;
    uint32_t defaultQueryLayers_ = 0xFFFFFFFFu;
    bool queriesHitTriggers_ = true;
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
};

}  // namespace platform

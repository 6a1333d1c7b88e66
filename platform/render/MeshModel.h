#pragma once
// A model built from primitive meshes: each part is a primitive placed in the
// model's own space and painted with one material slot of the drawer that
// shows it, so slot 2 of an enemy base colours only the parts bound to slot 2.
// Models are data assets (assets/models/<Name>.json):
//
//   {"type": "Platform.MeshModel", "parts": [
//     {"mesh": "Cylinder", "scale": [2, 0.5, 2], "slot": 0},
//     {"mesh": "Cube", "position": [0, 1.5, 0], "rotation": [0, 45, 0], "slot": 2}]}
//
// Parts are drawn through the renderer's instanced batches like single
// meshes: a thousand bases cost one call per (part mesh, material).

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Asset.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderFields.h"

namespace platform {

struct MeshPart {
    static constexpr int kMaxSlot = 31;

    PrimitiveShape mesh = PrimitiveShape::Cube;
    glm::vec3 position{0.0f};          // model units
    glm::quat rotation{1, 0, 0, 0};    // file: Euler degrees [x, y, z] or a quaternion
    glm::vec3 scale{1.0f};
    int slot = 0;                      // material slot of the drawer [Limit: 0..kMaxSlot]

    static void Describe(TypeBuilder<MeshPart>& t) {
        t.Field("mesh", &MeshPart::mesh)
            .Field("position", &MeshPart::position)
            .Field("rotation", &MeshPart::rotation)
            .Field("scale", &MeshPart::scale)
            .Field("slot", &MeshPart::slot);
    }
    glm::mat4 LocalMatrix() const;
};

class MeshModel : public Asset {
public:
    static constexpr size_t kMaxParts = 64;

    MeshModel() = default;
    // Throws ArgumentOutOfRangeException when a part breaks a limit.
    explicit MeshModel(std::vector<MeshPart> parts) { SetParts(std::move(parts)); }

    static void Describe(TypeBuilder<MeshModel>& t) { t.Field("parts", &MeshModel::parts_); }

    const std::vector<MeshPart>& Parts() const { return parts_; }
    // Part-to-model matrices, in part order.
    const std::vector<glm::mat4>& LocalMatrices() const { return locals_; }
    // Throws ArgumentOutOfRangeException when a part breaks a limit; the
    // model is then unchanged.
    void SetParts(std::vector<MeshPart> parts);
    // Highest slot a part uses plus one (0 for an empty model).
    int SlotCount() const { return slotCount_; }
    // Goes up each time the parts change (drawers showing the model look again).
    uint64_t Revision() const { return revision_; }

    // Reads the fields, then checks every part (file and JSON path named).
    void ReadJson(const nlohmann::json& j, LoadContext& ctx) override;

private:
    // Empty when every part is within its limits, else what is wrong.
    static std::string Check(const std::vector<MeshPart>& parts, size_t& badPart);
    void Rebuild();

    std::vector<MeshPart> parts_;
    std::vector<glm::mat4> locals_;
    int slotCount_ = 0;
    uint64_t revision_ = 0;
};

}  // namespace platform

#pragma once
// Draws one mesh at its node's pose with an ordered list of materials. Slot
// 0 paints the mesh; every further slot paints it again on top (same depth),
// so the last filled slot is the colour seen. Replacing a slot repaints
// (levels paint their bases by replacing slot 2).
//
//   {"type": "Platform.MeshDrawer", "mesh": "Capsule",
//    "materials": [{"asset": "materials/Blue"}]}

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderFields.h"

namespace platform {

class MeshDrawer : public Behaviour {
public:
    static void Describe(TypeBuilder<MeshDrawer>& t) {
        t.Field("mesh", &MeshDrawer::shape_).Field("materials", &MeshDrawer::materials_);
    }

    const Mesh& GetMesh() const { return Mesh::Primitive(shape_); }
    PrimitiveShape Shape() const { return shape_; }
    void SetShape(PrimitiveShape shape) { shape_ = shape; }

    // First slot (empty list: none).
    Ref<Material> GetMaterial() const { return materials_.empty() ? Ref<Material>() : materials_[0]; }
    // Replaces slot 0 (adds it when the list is empty).
    void SetMaterial(Ref<Material> material);
    // A copy of the slots, in order.
    std::vector<Ref<Material>> Materials() const { return materials_; }
    void SetMaterials(std::vector<Ref<Material>> materials) { materials_ = std::move(materials); }
    size_t MaterialCount() const { return materials_.size(); }
    const std::vector<Ref<Material>>& MaterialSlots() const { return materials_; }

    void OnEnable() override;
    void OnDisable() override;

    // Renderer bookkeeping: index in its list, -1 when not listed.
    int rendererIndex = -1;

private:
    PrimitiveShape shape_ = PrimitiveShape::Cube;
    std::vector<Ref<Material>> materials_;
};

}  // namespace platform

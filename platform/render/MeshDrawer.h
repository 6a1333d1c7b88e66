#pragma once
// Draws a mesh at its node's pose with an ordered list of material slots.
//
// With a model (a MeshModel asset), each part is painted by the slot it is
// bound to, so replacing slot 2 recolours only the parts of slot 2. A part
// whose slot the drawer does not have falls back to slot 0 (and to the
// default grey when the drawer has no slots at all); an empty slot paints
// its parts nothing.
//
// Without a model the single mesh is painted by slot 0 and again by every
// further slot on top (same depth), so the last filled slot is the colour
// seen.
//
//   {"type": "Platform.MeshDrawer", "mesh": "Capsule",
//    "materials": [{"asset": "materials/Blue"}]}
//   {"type": "Platform.MeshDrawer", "model": {"asset": "models/EnemyBase"},
//    "materials": [{"asset": "materials/Stone"}, {"asset": "materials/Wood"},
//                  {"asset": "materials/Red"}]}

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/KeptAllocator.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshModel.h"
#include "platform/render/RenderFields.h"

namespace platform {

class MeshDrawer : public Behaviour {
public:
    static void Describe(TypeBuilder<MeshDrawer>& t) {
        t.Field("mesh", &MeshDrawer::shape_)
            .Field("model", &MeshDrawer::model_)
            .Field("materials", &MeshDrawer::materials_);
    }

    const Mesh& GetMesh() const { return Mesh::Primitive(shape_); }
    PrimitiveShape Shape() const { return shape_; }
    void SetShape(PrimitiveShape shape);
    // Parts drawn instead of the single mesh; empty: the mesh alone.
    const Ref<MeshModel>& Model() const { return model_; }
    void SetModel(Ref<MeshModel> model);

    // First slot (empty list: none).
    Ref<Material> GetMaterial() const { return materials_.empty() ? Ref<Material>() : materials_[0]; }
    // Replaces slot 0 (adds it when the list is empty).
    void SetMaterial(Ref<Material> material);
    // A copy of the slots, in order.
    std::vector<Ref<Material>> Materials() const { return {materials_.begin(), materials_.end()}; }
    void SetMaterials(std::vector<Ref<Material>> materials);
    size_t MaterialCount() const { return materials_.size(); }
    // Every copy of a model has a few drawers, each with its list of slots.
    using MaterialList = KeptVector<Ref<Material>>;
    const MaterialList& MaterialSlots() const { return materials_; }

    void OnEnable() override;
    void OnDisable() override;

    // Renderer bookkeeping: index in its list, -1 when not listed.
    int rendererIndex = -1;

private:
    // The renderer keeps what a listed drawer draws until a setter says otherwise.
    void Changed();

    PrimitiveShape shape_ = PrimitiveShape::Cube;
    Ref<MeshModel> model_;
    MaterialList materials_;
};

}  // namespace platform

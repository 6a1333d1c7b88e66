/*
 * Setters store the new shape, model or materials and then mark the drawer's renderer entry stale,
 * so the next draw list works out afresh what it draws; enabling and disabling add and remove that
 * entry.
 */
#include "platform/render/MeshDrawer.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Runtime.h"
#include "platform/render/Renderer.h"

namespace platform {

void MeshDrawer::SetShape(PrimitiveShape shape) {
    shape_ = shape;
    Changed();
}

void MeshDrawer::SetModel(Ref<MeshModel> model) {
    model_ = std::move(model);
    Changed();
}

void MeshDrawer::SetMaterial(Ref<Material> material) {
    if (materials_.empty())
        materials_.push_back(std::move(material));
    else
        materials_[0] = std::move(material);
    Changed();
}

void MeshDrawer::SetMaterials(std::vector<Ref<Material>> materials) {
    materials_.assign(materials.begin(), materials.end());
    Changed();
}

void MeshDrawer::Changed() {
    // Fields may be set before the drawer is enabled or has an owner; there is then no entry to
    // mark.
    if (rendererIndex < 0 || !HasOwner()) return;
    if (auto* r = GetRuntime().FindSubsystem<Renderer>()) r->Refresh(*this);
}

void MeshDrawer::OnEnable() { GetRuntime().GetSubsystem<Renderer>().Add(*this); }
void MeshDrawer::OnDisable() {
    if (auto* r = GetRuntime().FindSubsystem<Renderer>()) r->Remove(*this);
}

}  // namespace platform

PLATFORM_REGISTER_COMPONENT(platform::MeshDrawer, "Platform.MeshDrawer")

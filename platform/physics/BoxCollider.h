#pragma once
// An oriented box; size in node units (full edge lengths).

#include "platform/physics/Collider.h"

namespace platform {

class BoxCollider : public Collider {
public:
    static void Describe(TypeBuilder<BoxCollider>& t) {
        t.Base<Collider>();
        t.Field("size", &BoxCollider::size_);
    }
    ColliderShape Shape() const override { return ColliderShape::Box; }
    ColliderGeometry Geometry(const glm::vec3& worldScale) const override;

    const glm::vec3& Size() const { return size_; }
    void SetSize(const glm::vec3& size);

private:
    glm::vec3 size_{1.0f};
};

}  // namespace platform

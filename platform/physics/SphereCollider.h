#pragma once
// A sphere; the radius is scaled by the largest axis of the node's scale.

#include "platform/physics/Collider.h"

namespace platform {

class SphereCollider : public Collider {
public:
    static void Describe(TypeBuilder<SphereCollider>& t) {
        t.Base<Collider>();
        t.Field("radius", &SphereCollider::radius_);
    }
    ColliderShape Shape() const override { return ColliderShape::Sphere; }
    ColliderGeometry Geometry(const glm::vec3& worldScale) const override;

    float Radius() const { return radius_; }
    void SetRadius(float radius);

private:
    float radius_ = 0.5f;
};

}  // namespace platform

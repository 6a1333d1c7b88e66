#pragma once
// A capsule along one local axis. Height is the full length including both
// caps (node units); a height below twice the radius gives a sphere.

#include "platform/physics/Collider.h"

namespace platform {

class CapsuleCollider : public Collider {
public:
    static void Describe(TypeBuilder<CapsuleCollider>& t) {
        t.Base<Collider>();
        t.Field("radius", &CapsuleCollider::radius_)
            .Field("height", &CapsuleCollider::height_)
            .Field("axis", &CapsuleCollider::axis_);
    }
    ColliderShape Shape() const override { return ColliderShape::Capsule; }
    ColliderGeometry Geometry(const glm::vec3& worldScale) const override;

    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    // 0 = x, 1 = y, 2 = z.
    int Axis() const { return axis_; }
    void SetAxis(int axis);

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int axis_ = 1;
};

}  // namespace platform

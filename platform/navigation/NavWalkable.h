#pragma once
// Marks geometry for the navigation mesh. A walkable box lets agents walk
// on its top (and any slope within the bake's limit); an obstacle box is
// cut out of the mesh, widened by the agent radius. Objects without one of
// these are not seen by the bake. The box is the object's box collider when
// it has one (and useCollider is set), otherwise size/center in node units.

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/TypeBuilder.h"

namespace platform {

class NavGeometry : public Component {
public:
    static void Describe(TypeBuilder<NavGeometry>& t) {
        t.Field("size", &NavGeometry::size_).Field("center", &NavGeometry::center_).Field("useCollider", &NavGeometry::useCollider_);
    }
    virtual bool IsWalkable() const = 0;
    // Unit cube [-0.5, 0.5]^3 to world.
    glm::mat4 BoxToWorld() const;

    const glm::vec3& Size() const { return size_; }
    void SetSize(const glm::vec3& s) { size_ = s; MarkChanged(); }
    const glm::vec3& Center() const { return center_; }
    void SetCenter(const glm::vec3& c) { center_ = c; MarkChanged(); }

    void OnEnable() override { MarkChanged(); }
    void OnDisable() override { MarkChanged(); }

private:
    void MarkChanged();
    glm::vec3 size_{1.0f};
    glm::vec3 center_{0.0f};
    bool useCollider_ = true;
};

class NavWalkable : public NavGeometry {
public:
    static void Describe(TypeBuilder<NavWalkable>& t) { t.Base<NavGeometry>(); }
    bool IsWalkable() const override { return true; }
};

class NavObstacle : public NavGeometry {
public:
    static void Describe(TypeBuilder<NavObstacle>& t) { t.Base<NavGeometry>(); }
    bool IsWalkable() const override { return false; }
};

}  // namespace platform

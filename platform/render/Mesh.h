#pragma once
// Triangle meshes the renderer draws. Primitives are built once per process
// in unit size (cube 1 wide, plane 10 x 10, sphere 1 across, capsule 2 tall and
// 1 across, cylinder 2 tall and 1 across, quad 1x1 facing -Z). Vertices carry
// positions only: the shader shades each face flat from screen derivatives.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace platform {

enum class PrimitiveShape { Cube = 0, Sphere = 1, Capsule = 2, Cylinder = 3, Plane = 4, Quad = 5 };

// "Cube", "Sphere", ... (case-sensitive); nullopt for any other text.
std::optional<PrimitiveShape> PrimitiveShapeFromName(const std::string& name);
const char* PrimitiveShapeName(PrimitiveShape shape);

class Mesh {
public:
    std::vector<glm::vec3> positions;
    std::vector<uint32_t> indices;
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};

    size_t TriangleCount() const { return indices.size() / 3; }
    // Process-wide shared primitive (never freed).
    static const Mesh& Primitive(PrimitiveShape shape);
    // Stable small id for batching (the shape's value for primitives).
    int id = -1;
    void ComputeBounds();
};

}  // namespace platform

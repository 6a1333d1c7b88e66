/*
 * Generates the six primitive meshes in code and converts shapes to and from their names. The
 * first call to Primitive builds them all: Build feeds corners or profile curves to MeshBuilder,
 * then sets the id and bounds. Shape values double as indices into the name table, the mesh array
 * and the GL backend's buffers, so their order must agree everywhere.
 */
#include "platform/render/Mesh.h"

#include <array>
#include <cmath>
#include <memory>

#include <glm/gtc/constants.hpp>

namespace platform {

namespace {
// Listed in PrimitiveShape order; the index is cast straight to the enum and back.
constexpr std::array<const char*, 6> kNames = {"Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"};
}

// The match is exact and case-sensitive; an unknown name gives nullopt.
std::optional<PrimitiveShape> PrimitiveShapeFromName(const std::string& name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i]) return static_cast<PrimitiveShape>(i);
    return std::nullopt;
}

const char* PrimitiveShapeName(PrimitiveShape shape) { return kNames[static_cast<size_t>(shape)]; }

// Collects positions and indices in m. Triangles are wound so that cross(b - a, c - a) points out
// of the solid.
struct MeshBuilder {
    Mesh m;
    uint32_t Vertex(const glm::vec3& p) {
        m.positions.push_back(p);
        return static_cast<uint32_t>(m.positions.size() - 1);
    }
    void Tri(uint32_t a, uint32_t b, uint32_t c) { m.indices.insert(m.indices.end(), {a, b, c}); }
    // Corners go around the edge, and the quad is split along a-c. Each face gets its own four
    // vertices, so a cube has 24.
    void QuadFace(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d) {
        const uint32_t i = Vertex(a), j = Vertex(b), k = Vertex(c), l = Vertex(d);
        Tri(i, j, k);
        Tri(i, k, l);
    }

    // Latitude/longitude surface of revolution around Y: ring r(t), y(t).
    template <class Profile>
    void Revolve(int segments, int rings, Profile profile) {
        // Indices start after the vertices already present, so several parts can go into one mesh.
        const uint32_t base = static_cast<uint32_t>(m.positions.size());
        for (int r = 0; r <= rings; ++r) {
            const float t = static_cast<float>(r) / rings;
            const glm::vec2 ry = profile(t);
            // The inclusive bound repeats the first column at the full turn, so the last segment
            // needs no wrap-around. The sphere has 13 rows of 21 vertices.
            for (int s = 0; s <= segments; ++s) {
                const float a = glm::two_pi<float>() * s / segments;
                m.positions.emplace_back(ry.x * std::cos(a), ry.y, ry.x * std::sin(a));
            }
        }
        const uint32_t row = static_cast<uint32_t>(segments + 1);
        for (int r = 0; r < rings; ++r)
            for (int s = 0; s < segments; ++s) {
                // a and b lie on this ring, c and d on the next. With 20 segments the first cell
                // is 0, 1, 21, 22. Profiles must run from bottom to top to keep the faces outward.
                const uint32_t a = base + r * row + s, b = a + 1, c = a + row, d = c + 1;
                Tri(a, c, b);
                Tri(b, c, d);
            }
    }
    void Disc(float y, float radius, int segments, bool up) {
        const uint32_t centre = Vertex({0, y, 0});
        const uint32_t first = static_cast<uint32_t>(m.positions.size());
        for (int s = 0; s <= segments; ++s) {
            const float a = glm::two_pi<float>() * s / segments;
            Vertex({radius * std::cos(a), y, radius * std::sin(a)});
        }
        for (int s = 0; s < segments; ++s) {
            // Swapping the rim vertices turns the face toward +Y or -Y.
            if (up)
                Tri(centre, first + s + 1, first + s);
            else
                Tri(centre, first + s, first + s + 1);
        }
    }
};

void Mesh::ComputeBounds() {
    // A mesh without vertices keeps the bounds it had.
    if (positions.empty()) return;
    boundsMin = boundsMax = positions[0];
    for (const auto& p : positions) {
        boundsMin = glm::min(boundsMin, p);
        boundsMax = glm::max(boundsMax, p);
    }
}

namespace {
Mesh Build(PrimitiveShape shape) {
    MeshBuilder b;
    const float h = 0.5f;
    switch (shape) {
        case PrimitiveShape::Cube: {
            const glm::vec3 p[8] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                                    {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
            b.QuadFace(p[0], p[3], p[2], p[1]);  // -Z
            b.QuadFace(p[5], p[6], p[7], p[4]);  // +Z
            b.QuadFace(p[4], p[7], p[3], p[0]);  // -X
            b.QuadFace(p[1], p[2], p[6], p[5]);  // +X
            b.QuadFace(p[3], p[7], p[6], p[2]);  // +Y
            b.QuadFace(p[4], p[0], p[1], p[5]);  // -Y
            break;
        }
        case PrimitiveShape::Sphere:
            // t = 0 is the bottom pole (radius 0, y -0.5) and t = 0.5 the equator (radius 0.5, y
            // 0).
            b.Revolve(20, 12, [h](float t) {
                const float a = glm::pi<float>() * t;
                return glm::vec2(h * std::sin(a), -h * std::cos(a));
            });
            break;
        case PrimitiveShape::Capsule:
            // Hemisphere, straight part, hemisphere: 2 tall, radius 0.5.
            b.Revolve(16, 14, [h](float t) {
                // The first 40% of t is the lower cap, from y -1 to -0.5; the middle 20% is the
                // straight side up to 0.5, and the rest is the upper cap up to 1.
                if (t < 0.4f) {
                    const float a = glm::half_pi<float>() * (t / 0.4f);
                    return glm::vec2(h * std::sin(a), -0.5f - h * std::cos(a));
                }
                if (t > 0.6f) {
                    const float a = glm::half_pi<float>() * ((t - 0.6f) / 0.4f);
                    return glm::vec2(h * std::cos(a), 0.5f + h * std::sin(a));
                }
                return glm::vec2(h, -0.5f + (t - 0.4f) / 0.2f);
            });
            break;
        case PrimitiveShape::Cylinder:
            // A straight side needs only one ring. The tube is open, so two discs close it at y =
            // 1 and -1.
            b.Revolve(20, 1, [h](float t) { return glm::vec2(h, -1.0f + 2.0f * t); });
            b.Disc(1.0f, h, 20, true);
            b.Disc(-1.0f, h, 20, false);
            break;
        case PrimitiveShape::Plane:
            // 10 x 10 units, like a ground tile, facing +Y.
            b.QuadFace({-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5});
            break;
        case PrimitiveShape::Quad:
            // The front faces -Z, toward a camera looking along +Z.
            b.QuadFace({-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0});
            break;
    }
    b.m.id = static_cast<int>(shape);
    b.m.ComputeBounds();
    // A member isn't moved automatically on return, so without std::move both vectors would be
    // copied.
    return std::move(b.m);
}
}  // namespace

const Mesh& Mesh::Primitive(PrimitiveShape shape) {
    // Built once and kept until exit, so callers may hold on to the returned reference.
    static const std::array<std::unique_ptr<Mesh>, 6> meshes = [] {
        std::array<std::unique_ptr<Mesh>, 6> a;
        for (size_t i = 0; i < a.size(); ++i) a[i] = std::make_unique<Mesh>(Build(static_cast<PrimitiveShape>(i)));
        return a;
    }();
    return *meshes[static_cast<size_t>(shape)];
}

}  // namespace platform

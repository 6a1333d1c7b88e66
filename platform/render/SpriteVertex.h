#pragma once
// Vertex of text and flat 2D shapes (UI, labels, particles): position, atlas
// uv and colour. Triangles, three vertices each.

#include <vector>

#include <glm/glm.hpp>

namespace platform {

struct SpriteVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
};

// Writes a quad (two triangles, six vertices from out) with corners a (min)
// and b (max) in the plane spanned by right and up from origin; returns the
// end of what it wrote.
inline SpriteVertex* WriteQuad(SpriteVertex* out, const glm::vec3& origin, const glm::vec3& right,
                               const glm::vec3& up, glm::vec2 a, glm::vec2 b, glm::vec2 uvA, glm::vec2 uvB,
                               const glm::vec4& color) {
    const glm::vec3 p00 = origin + right * a.x + up * a.y, p10 = origin + right * b.x + up * a.y;
    const glm::vec3 p11 = origin + right * b.x + up * b.y, p01 = origin + right * a.x + up * b.y;
    out[0] = {p00, {uvA.x, uvA.y}, color};
    out[1] = {p10, {uvB.x, uvA.y}, color};
    out[2] = {p11, {uvB.x, uvB.y}, color};
    out[3] = {p00, {uvA.x, uvA.y}, color};
    out[4] = {p11, {uvB.x, uvB.y}, color};
    out[5] = {p01, {uvA.x, uvB.y}, color};
    return out + 6;
}

// Appends a quad as WriteQuad lays it out.
inline void AppendQuad(std::vector<SpriteVertex>& out, const glm::vec3& origin, const glm::vec3& right,
                       const glm::vec3& up, glm::vec2 a, glm::vec2 b, glm::vec2 uvA, glm::vec2 uvB,
                       const glm::vec4& color) {
    out.resize(out.size() + 6);
    WriteQuad(out.data() + out.size() - 6, origin, right, up, a, b, uvA, uvB, color);
}

}  // namespace platform

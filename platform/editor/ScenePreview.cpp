/*
 * Builds a document's objects, registers their visible mesh drawers with the renderer and answers
 * ray and box queries over those drawers. Rebuild fills drawers_ from active objects and enabled
 * drawers, and Pick and Bounds read that same list, so a drawer left out is neither picked nor
 * measured. The list holds plain pointers to components of build_, so both are replaced together.
 * Before the first successful Rebuild the queries find nothing.
 */
#include "platform/editor/ScenePreview.h"

#include <cmath>
#include <limits>

#include "platform/core/Exceptions.h"
#include "platform/core/LoadContext.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/Renderer.h"

namespace platform::editor {

namespace {

// One inactive ancestor is enough to hide an object, whatever its own flag says.
bool ActiveInTree(const SceneObject& o) {
    for (const SceneNode* n = &o.Node(); n; n = n->Parent())
        if (!n->Owner().IsActiveSelf()) return false;
    return true;
}

// Nearest hit of a ray with a mesh in the mesh's own space; t along dir.
bool RayMesh(const Mesh& mesh, const glm::vec3& o, const glm::vec3& d, float& best) {
    // Box first: most meshes are missed entirely.
    float t0 = 0.0f, t1 = std::numeric_limits<float>::max();
    for (int a = 0; a < 3; ++a) {
        // A ray parallel to this pair of box faces would divide by almost zero. It either starts
        // outside them and misses, or puts no limit on t.
        if (std::fabs(d[a]) < 1e-12f) {
            if (o[a] < mesh.boundsMin[a] - 1e-4f || o[a] > mesh.boundsMax[a] + 1e-4f) return false;
            continue;
        }
        // Where the ray crosses the two faces: from -3 with step 2, a box from -1 to 1 is entered
        // at t = 1 and left at t = 2. A negative step gives them in reverse, hence the swap.
        float ta = (mesh.boundsMin[a] - o[a]) / d[a], tb = (mesh.boundsMax[a] - o[a]) / d[a];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        // The ray hits the box only if it enters all axes before leaving one. The slack keeps flat
        // meshes, whose entry and exit coincide.
        if (t0 > t1 + 1e-6f) return false;
    }
    bool hit = false;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const glm::vec3& a = mesh.positions[mesh.indices[i]];
        const glm::vec3 e1 = mesh.positions[mesh.indices[i + 1]] - a;
        const glm::vec3 e2 = mesh.positions[mesh.indices[i + 2]] - a;
        // Slivers (a revolved mesh's poles) have no plane to hit.
        const float area = glm::length(glm::cross(e1, e2));
        // The cross product's length is both edge lengths times the sine of their angle, so this
        // limit depends on shape and not on size. Zero-length edges are skipped too.
        if (area <= 1e-4f * glm::length(e1) * glm::length(e2)) continue;
        const glm::vec3 p = glm::cross(d, e2);
        const float det = glm::dot(e1, p);
        // Edge-on triangles are missed; both faces count (planes are seen from below too).
        if (std::fabs(det) < 1e-7f * area * glm::length(d)) continue;
        const float inv = 1.0f / det;
        const glm::vec3 s = o - a;
        const float u = glm::dot(s, p) * inv;
        // A hair of slack: a ray down a shared edge hits one of its triangles.
        constexpr float kEdge = 1e-5f;
        // u and v are the hit's weights towards the second and third corner. Inside, neither is
        // negative and their sum is at most 1: 0.25 and 0.5 hit, 0.7 and 0.6 miss.
        if (u < -kEdge || u > 1.0f + kEdge) continue;
        const glm::vec3 q = glm::cross(s, e1);
        const float v = glm::dot(d, q) * inv;
        if (v < -kEdge || u + v > 1.0f + kEdge) continue;
        const float t = glm::dot(e2, q) * inv;
        // Hits behind the origin are dropped. The incoming best acts as a limit, so only a
        // strictly nearer hit replaces it.
        if (t >= 0.0f && t < best) {
            best = t;
            hit = true;
        }
    }
    return hit;
}

template <class F>
void ForEachDrawnMesh(const MeshDrawer& d, F&& fn) {
    const glm::mat4& world = d.Owner().Node().WorldMatrix();
    if (const MeshModel* m = d.Model().Get()) {
        const auto& parts = m->Parts();
        const auto& locals = m->LocalMatrices();
        // The part's own matrix applies first, then the object's world matrix.
        for (size_t p = 0; p < parts.size(); ++p) fn(Mesh::Primitive(parts[p].mesh), world * locals[p]);
        return;
    }
    fn(d.GetMesh(), world);
}

}  // namespace

ScenePreview::~ScenePreview() { Free(); }

void ScenePreview::Free() {
    // The drawers must leave the renderer before the build that holds them is destroyed. The
    // renderer itself may already be gone, so its absence is accepted.
    if (Renderer* r = runtime_.FindSubsystem<Renderer>())
        for (MeshDrawer* d : drawers_) r->Remove(*d);
    drawers_.clear();
    build_.reset();
}

bool ScenePreview::Rebuild(const SceneDocument& doc) {
    std::unique_ptr<DocumentBuild> built;
    try {
        // The new build is completed before Free drops the old one, so a failure returns with the
        // old objects still registered.
        built = std::make_unique<DocumentBuild>(runtime_, doc);
    } catch (const DataFileError& e) {
        error_ = e.what();
        // A JSON path only fits the document it was reported for; an error in another file, such
        // as a used template, yields no entry.
        errorEntry_ = e.File() == doc.Name() ? doc.EntryOfJsonPath(e.JsonPath()) : std::nullopt;
        return false;
    } catch (const Exception& e) {
        error_ = e.what();
        errorEntry_.reset();
        return false;
    }
    Free();
    error_.clear();
    errorEntry_.reset();
    build_ = std::move(built);
    Renderer& renderer = runtime_.GetSubsystem<Renderer>();
    for (auto& o : build_->Tree().objects) {
        if (!ActiveInTree(*o)) continue;
        for (auto& c : o->Components()) {
            if (auto* d = dynamic_cast<MeshDrawer*>(c.get()); d && d->Enabled()) {
                renderer.Add(*d);
                drawers_.push_back(d);
            }
        }
    }
    return true;
}

SceneObject* ScenePreview::ObjectAt(const EntryPath& path) const { return build_ ? build_->ObjectAt(path) : nullptr; }

std::optional<EntryPath> ScenePreview::EntryOf(const SceneObject& o) const {
    return build_ ? build_->EntryOf(o) : std::nullopt;
}

std::optional<PreviewHit> ScenePreview::Pick(const glm::vec3& origin, const glm::vec3& direction,
                                            size_t minDepth) const {
    std::optional<PreviewHit> best;
    float bestT = std::numeric_limits<float>::max();
    for (const MeshDrawer* d : drawers_) {
        const auto entry = EntryOf(d->Owner());
        if (!entry || entry->size() < minDepth) continue;
        ForEachDrawnMesh(*d, [&](const Mesh& mesh, const glm::mat4& toWorld) {
            const glm::mat4 toLocal = glm::inverse(toWorld);
            const glm::vec3 o = glm::vec3(toLocal * glm::vec4(origin, 1.0f));
            // With w = 0 the direction ignores translation, and it is not normalised, so t means
            // the same in each mesh's space and in the world. At scale 2, a world step of 1
            // becomes 0.5 and a surface 4 away lies 2 away: t is 4 in both.
            const glm::vec3 dir = glm::vec3(toLocal * glm::vec4(direction, 0.0f));
            float t = bestT;
            if (RayMesh(mesh, o, dir, t) && t < bestT) {
                bestT = t;
                best = PreviewHit{*entry, t * glm::length(direction), origin + direction * t};
            }
        });
    }
    return best;
}

bool ScenePreview::Bounds(const EntryPath& path, glm::vec3& min, glm::vec3& max) const {
    const SceneObject* root = ObjectAt(path);
    if (!root) return false;
    bool any = false;
    // Starts as an inside-out box, so the first corner sets both ends. When nothing is drawn it
    // stays that way; use the box only if the result is true.
    min = glm::vec3(std::numeric_limits<float>::max());
    max = -min;
    for (const MeshDrawer* d : drawers_) {
        bool inside = false;
        for (const SceneNode* n = &d->Owner().Node(); n && !inside; n = n->Parent()) inside = &n->Owner() == root;
        if (!inside) continue;
        ForEachDrawnMesh(*d, [&](const Mesh& mesh, const glm::mat4& toWorld) {
            // The bits of c choose min or max per axis: 5 is max x, min y, max z. All eight
            // corners are needed because rotation can make any of them the outermost.
            for (int c = 0; c < 8; ++c) {
                const glm::vec3 local((c & 1) ? mesh.boundsMax.x : mesh.boundsMin.x,
                                      (c & 2) ? mesh.boundsMax.y : mesh.boundsMin.y,
                                      (c & 4) ? mesh.boundsMax.z : mesh.boundsMin.z);
                const glm::vec3 w = glm::vec3(toWorld * glm::vec4(local, 1.0f));
                min = glm::min(min, w);
                max = glm::max(max, w);
                any = true;
            }
        });
    }
    return any;
}

}  // namespace platform::editor

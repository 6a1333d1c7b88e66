#pragma once
// What the editor shows of a document: its objects built by the engine's own
// loader but kept inert (no engine moment runs, so no game code acts in the
// editor), their drawers handed to the renderer, and picking by a ray
// against the triangles that are drawn, so a click selects what is seen.

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/editor/DocumentBuild.h"
#include "platform/editor/SceneDocument.h"

namespace platform {
class Runtime;
class SceneObject;
class MeshDrawer;
}  // namespace platform

namespace platform::editor {

struct PreviewHit {
    EntryPath entry;
    float distance = 0.0f;  // world units along the ray
    glm::vec3 point{0.0f};
};

class ScenePreview {
public:
    explicit ScenePreview(Runtime& runtime) : runtime_(runtime) {}
    ~ScenePreview();
    ScenePreview(const ScenePreview&) = delete;
    ScenePreview& operator=(const ScenePreview&) = delete;

    // Builds the document's objects again. A document that does not load
    // keeps the last build shown; the error names file, path and problem.
    bool Rebuild(const SceneDocument& doc);
    const std::string& Error() const { return error_; }
    // The entry the last error is in, when the loader named one.
    const std::optional<EntryPath>& ErrorEntry() const { return errorEntry_; }

    SceneObject* ObjectAt(const EntryPath& path) const;
    // The deepest entry whose object is o or holds it.
    std::optional<EntryPath> EntryOf(const SceneObject& o) const;
    // Nearest drawn triangle along the ray (direction need not be unit);
    // entries of minDepth or deeper only (2 skips a level's own root).
    std::optional<PreviewHit> Pick(const glm::vec3& origin, const glm::vec3& direction, size_t minDepth = 1) const;
    // World-space box around everything drawn by the entry's object tree.
    bool Bounds(const EntryPath& path, glm::vec3& min, glm::vec3& max) const;

private:
    void Free();
    Runtime& runtime_;
    std::unique_ptr<DocumentBuild> build_;
    std::vector<MeshDrawer*> drawers_;
    std::string error_;
    std::optional<EntryPath> errorEntry_;
};

}  // namespace platform::editor

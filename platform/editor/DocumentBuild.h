#pragma once
// A document's objects built by the engine's own loader, inert (no engine
// moment runs on them), with each object mapped back to the entry it came
// from. Freed with the build.

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/core/ObjectBuilder.h"
#include "platform/editor/SceneDocument.h"

namespace platform {
class Runtime;
class SceneObject;
}  // namespace platform

namespace platform::editor {

class DocumentBuild {
public:
    // Throws what the loader throws (DataFileError naming file, path, problem).
    DocumentBuild(Runtime& runtime, const SceneDocument& doc);
    ~DocumentBuild();
    DocumentBuild(const DocumentBuild&) = delete;
    DocumentBuild& operator=(const DocumentBuild&) = delete;

    const BuiltTree& Tree() const { return tree_; }
    SceneObject* ObjectAt(const EntryPath& path) const;
    // The deepest entry whose object is o or holds it.
    std::optional<EntryPath> EntryOf(const SceneObject& o) const;

private:
    BuiltTree tree_;
    std::unordered_map<std::string, SceneObject*> byPath_;
    std::unordered_map<const SceneObject*, EntryPath> byObject_;
};

// "0/2/1": an entry path as text.
std::string PathText(const EntryPath& path);

}  // namespace platform::editor

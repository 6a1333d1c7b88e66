#pragma once
// The editor's command layer over one document: selection, and every edit a
// designer makes (move, rotate, scale, set a field, add from a template,
// duplicate, delete) as one undoable command. Edits keep the file minimal:
// a value set back to what the entry inherits (from its template, or the
// loader's default) is removed from the file rather than written.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/editor/CommandStack.h"
#include "platform/editor/SceneDocument.h"
#include "platform/editor/TemplateFiles.h"

namespace platform {
struct TypeInfo;
}

namespace platform::editor {

// One component of an entry as the inspector shows it.
struct ComponentView {
    std::string type;
    const TypeInfo* info = nullptr;  // nullptr: not a registered component type
    // Own components are in the entry's "components" (at ownIndex); the
    // others come from its template, and their edits go to its "set".
    bool own = false;
    int ownIndex = -1;
    std::string holder;  // name of the template node it is on ("" for the entry's own node)
    // Every registered field and "enabled", as the built object will have them
    // (references as written in the files, null when unset).
    Json values = Json::object();
    // Keys the entry itself sets for this component.
    Json overrides = Json::object();
};

class EditSession {
public:
    EditSession(SceneDocument document, std::string assetRoot);

    SceneDocument& Document() { return doc_; }
    const SceneDocument& Document() const { return doc_; }
    TemplateFiles& Templates() { return templates_; }
    const CommandStack& History() const { return history_; }
    // Changes with every edit, undo and redo (views rebuild on a change).
    uint64_t Revision() const { return revision_; }
    bool IsModified() const { return history_.IsModified(); }
    void MarkSaved() { history_.MarkSaved(); }

    // ---- selection (not an edit; undo and redo restore it) ----------
    const std::optional<EntryPath>& Selection() const { return selection_; }
    void Select(std::optional<EntryPath> path);

    // ---- edits ---------------------------------------------------------
    // An entry key: name, tag, layer, active, position, rotation, scale.
    void SetEntryKey(const EntryPath& path, const std::string& key, const Json& value);
    void Move(const EntryPath& path, const glm::vec3& localPosition);
    // Euler degrees (x, y, z), as files write rotations.
    void Rotate(const EntryPath& path, const glm::vec3& eulerDegrees);
    void Scale(const EntryPath& path, const glm::vec3& scale);
    // A field (or "enabled") of the component the view shows.
    void SetField(const EntryPath& path, const ComponentView& component, const std::string& field,
                  const Json& value);
    // Adds entry as the last child of parent ({}: a new root of a scene);
    // selects and returns it.
    EntryPath Add(const EntryPath& parent, Json entry, const std::string& label = "Add");
    EntryPath AddFromTemplate(const EntryPath& parent, const std::string& templatePath, const glm::vec3& position);
    // A copy right after the original, offset along x by offsetX world units.
    EntryPath Duplicate(const EntryPath& path, float offsetX);
    void Delete(const EntryPath& path);
    bool Undo();
    bool Redo();
    // Edits between Begin and End become one command (one undo step). An
    // exception inside should be followed by CancelCompound, which takes
    // back what the group changed.
    void BeginCompound(const std::string& label);
    void EndCompound();
    void CancelCompound();
    // A fresh id for an entry ("enemyHub" -> "enemyHub2" when taken).
    std::string UniqueId(const std::string& base) const;
    // Gives the entry an id when it has none; returns its id.
    std::string EnsureId(const EntryPath& path, const std::string& base);

    // ---- reading -------------------------------------------------------
    // The value of an entry key with the entry's own value left out.
    Json InheritedKey(const EntryPath& path, const std::string& key);
    Json EffectiveKey(const EntryPath& path, const std::string& key);
    // Name shown in the object tree.
    std::string DisplayName(const EntryPath& path);
    std::vector<ComponentView> Components(const EntryPath& path);
    // The registered fields of a type with a fresh object's values.
    static const Json& DefaultFields(const TypeInfo& info);

private:
    void Commit(EditCommand command);
    void ReplaceEntry(const EntryPath& path, Json after, const std::string& label);
    // One undoable insertion of entry at `at`, which it selects.
    EntryPath InsertEntry(const EntryPath& at, Json entry, std::string label);
    Json TemplateKey(const Json& entry, const std::string& key, int depth);

    SceneDocument doc_;
    TemplateFiles templates_;
    std::optional<EditCommand> compound_;
    CommandStack history_;
    std::optional<EntryPath> selection_;
    uint64_t revision_ = 0;
};

// Position of key among the keys of an object entry in the order the
// loader documents them (id, name, ..., children).
size_t EntryKeyIndex(const Json& entry, const std::string& key);

}  // namespace platform::editor

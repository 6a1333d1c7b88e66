#pragma once
// A scene file ({"objects": [...]}) or template file (one object entry) held
// as ordered JSON while it is edited, so saving writes back the keys in the
// file's own order and leaves every untouched entry exactly as it was.
//
// Entries are addressed by index paths: {i} is the i-th root entry (a
// scene's "objects", or {0} for a template's single root), {i, j} the j-th
// of its "children", and so on.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/editor/ReadableJson.h"

namespace platform::editor {

using Json = nlohmann::ordered_json;
using EntryPath = std::vector<size_t>;

enum class DocumentKind { Scene, Template };

class SceneDocument {
public:
    SceneDocument() = default;
    // displayName names the file in errors and in the editor ("levels/Level1.json").
    static SceneDocument FromText(const std::string& text, const std::string& displayName);
    static SceneDocument FromFile(const std::string& path, const std::string& displayName);

    DocumentKind Kind() const { return kind_; }
    const std::string& Name() const { return name_; }
    const Json& Root() const { return root_; }
    // The readable file text of the current state: the text it was read
    // from (or last saved as) with only the changed values rewritten.
    std::string Text() const;
    // The current state is what the file now holds (after a save).
    void Rebase();

    size_t RootCount() const;
    bool Has(const EntryPath& path) const;
    // Throws ArgumentOutOfRangeException for a path that names no entry.
    const Json& Entry(const EntryPath& path) const;
    Json& Entry(const EntryPath& path);
    // Number of entries under parent ({} for the roots).
    size_t ChildCount(const EntryPath& parent) const;

    // Adds entry so that it is found at path (parent + index, index at most
    // the parent's child count). Returns true when the parent's "children"
    // list was created for it.
    bool Insert(const EntryPath& path, Json entry);
    // Removes and returns the entry; an emptied "children" list goes too
    // (listKeyIndex tells where it was, for Insert to put it back).
    Json Remove(const EntryPath& path, bool* listRemoved = nullptr, size_t* listKeyIndex = nullptr);
    // Puts a removed "children" list back at its key position, empty.
    void RestoreEmptyList(const EntryPath& parent, size_t keyIndex);

    // The entry a loader error's JSON path ("/children/3/set/0/x") points
    // into: the deepest one on the path; nullopt for the file as a whole.
    std::optional<EntryPath> EntryOfJsonPath(const std::string& jsonPath) const;

    // Every entry, depth first in file order.
    void ForEachEntry(const std::function<void(const EntryPath&, const Json&)>& fn) const;

private:
    Json* ListOf(const EntryPath& parent, bool create, bool* created);
    const Json* ListOf(const EntryPath& parent) const;

    DocumentKind kind_ = DocumentKind::Scene;
    std::string name_;
    Json root_ = Json::object();
    std::shared_ptr<const JsonLayout> layout_;  // shared: documents are copied for playtests
};

// Sets key of obj at position index among its keys (appended when index is
// past the end); an existing key keeps its place.
void SetKeyAt(Json& obj, const std::string& key, Json value, size_t index);

}  // namespace platform::editor

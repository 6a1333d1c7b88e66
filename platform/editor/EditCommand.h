#pragma once
// One undoable edit of a SceneDocument: a list of entry changes, each kept
// with the state before and after, so undo and redo restore the file's
// exact bytes. The selection before and after travels with the edit.

#include <optional>
#include <string>
#include <vector>

#include "platform/editor/SceneDocument.h"

namespace platform::editor {

struct EntryChange {
    enum class Op { Replace, Insert, Remove };
    Op op = Op::Replace;
    EntryPath path;
    Json before;  // Replace, Remove
    Json after;   // Replace, Insert
    // Insert created / Remove dropped the parent's "children" key (at listKeyIndex).
    bool listChanged = false;
    size_t listKeyIndex = 0;

    void Apply(SceneDocument& doc);
    void Revert(SceneDocument& doc);
};

struct EditCommand {
    std::string label;  // "Move Hub", shown in the history
    std::vector<EntryChange> changes;
    std::optional<EntryPath> selectionBefore;
    std::optional<EntryPath> selectionAfter;
};

}  // namespace platform::editor

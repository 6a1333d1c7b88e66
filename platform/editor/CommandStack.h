#pragma once
// Undo and redo history of the edits of one document. Doing a new edit
// drops the redo side. The oldest edits are forgotten past kMaxUndo.

#include <deque>
#include <vector>

#include "platform/editor/EditCommand.h"

namespace platform::editor {

class CommandStack {
public:
    // [Limit: edits kept for undo; each holds the changed entries twice.]
    static constexpr size_t kMaxUndo = 500;

    // Applies the command's changes in order; on a failing change the ones
    // applied are reverted and the exception goes on.
    void Do(EditCommand command, SceneDocument& doc);
    // Records a command whose changes are already applied to the document.
    void Push(EditCommand applied);
    // The command undone / redone, nullptr when there is none.
    const EditCommand* Undo(SceneDocument& doc);
    const EditCommand* Redo(SceneDocument& doc);
    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    const std::deque<EditCommand>& History() const { return undo_; }
    void Clear();

    // Number of edits done since the last MarkSaved (undo counts back).
    bool IsModified() const { return savedDepth_ != static_cast<long>(undo_.size()); }
    void MarkSaved() { savedDepth_ = static_cast<long>(undo_.size()); }

private:
    static void ApplyAll(EditCommand& c, SceneDocument& doc);
    std::deque<EditCommand> undo_;
    std::vector<EditCommand> redo_;
    // Undo depth at the last save; -1 when that state is no longer reachable.
    long savedDepth_ = 0;
};

}  // namespace platform::editor

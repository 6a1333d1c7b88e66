/*
 * Applies edit commands to a document and moves them between an undo and a redo list, tracking
 * which depth matches the saved state.
 */
#include "platform/editor/CommandStack.h"

namespace platform::editor {

// If the third change throws, applied is 2, so changes 1 and 0 are reverted, last first, because a
// later path may count on earlier changes.
void CommandStack::ApplyAll(EditCommand& c, SceneDocument& doc) {
    size_t applied = 0;
    try {
        for (; applied < c.changes.size(); ++applied) c.changes[applied].Apply(doc);
    } catch (...) {
        while (applied > 0) c.changes[--applied].Revert(doc);
        throw;
    }
}

void CommandStack::Do(EditCommand command, SceneDocument& doc) {
    ApplyAll(command, doc);
    Push(std::move(command));
}

void CommandStack::Push(EditCommand command) {
    // Saved at depth 3, undone to 2, then edited: the size is 3 again but the content differs, so
    // the mark must go first.
    if (savedDepth_ > static_cast<long>(undo_.size())) savedDepth_ = -1;  // the saved state was undone
    undo_.push_back(std::move(command));
    redo_.clear();
    if (undo_.size() > kMaxUndo) {
        undo_.pop_front();
        if (savedDepth_ >= 0) --savedDepth_;
    }
}

const EditCommand* CommandStack::Undo(SceneDocument& doc) {
    if (undo_.empty()) return nullptr;
    EditCommand c = std::move(undo_.back());
    undo_.pop_back();
    for (size_t i = c.changes.size(); i > 0; --i) c.changes[i - 1].Revert(doc);
    redo_.push_back(std::move(c));
    return &redo_.back();
}

const EditCommand* CommandStack::Redo(SceneDocument& doc) {
    if (redo_.empty()) return nullptr;
    EditCommand c = std::move(redo_.back());
    redo_.pop_back();
    ApplyAll(c, doc);
    undo_.push_back(std::move(c));
    return &undo_.back();
}

void CommandStack::Clear() {
    undo_.clear();
    redo_.clear();
    savedDepth_ = 0;
}

}  // namespace platform::editor

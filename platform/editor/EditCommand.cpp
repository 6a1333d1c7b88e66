/*
 * Applies and reverts single changes to a document's entries, with Apply recording what Revert
 * needs.
 */
#include "platform/editor/EditCommand.h"

namespace platform::editor {

void EntryChange::Apply(SceneDocument& doc) {
    switch (op) {
        case Op::Replace: doc.Entry(path) = after; break;
        case Op::Insert: listChanged = doc.Insert(path, after); break;
        case Op::Remove: before = doc.Remove(path, &listChanged, &listKeyIndex); break;
    }
}

void EntryChange::Revert(SceneDocument& doc) {
    // Drops the last index, so path must not be empty.
    const EntryPath parent(path.begin(), path.end() - 1);
    switch (op) {
        case Op::Replace: doc.Entry(path) = before; break;
        case Op::Insert: {
            bool dropped = false;
            size_t keyIndex = 0;
            doc.Remove(path, &dropped, &keyIndex);
            break;
        }
        case Op::Remove:
            // The emptied list returns at its old key position first, so Insert finds it there
            // instead of creating one.
            if (listChanged) doc.RestoreEmptyList(parent, listKeyIndex);
            doc.Insert(path, before);
            break;
    }
}

}  // namespace platform::editor

#pragma once
// Copies kept for reuse, so that a tree copied again and again (a look that
// characters put on and take off) is built once and then handed out anew.
//
// Take(source, parent) gives a live copy of source under parent, as
// Runtime::Copy does. Destroying that copy later, on its own or with an
// ancestor, parks it here instead of freeing it: its components are disabled
// and its routines stopped, and it leaves the scene. The next Take of the
// same source hands it out again, first put back to the source: every node's
// name, tag, layer, active flag and local pose, every component's enabled
// flag and fields (references into the source point into the copy). Its
// components are enabled again but not created or started again: a pooled
// type keeps its per-use state in its enable and disable moments.
//
// Parking ends the copy's identity as destroying would: handles to it and
// to its components from before compare equal to nullptr, and the copy
// handed out again is a new object to everyone (new handles, new instance
// ids). Its fields are copied again from the source, so references into the
// copy are made anew; anything else a component keeps from its create or
// start moments it must find again when enabled.
//
// A parked copy whose shape no longer matches its source (a component or
// child added or removed since) is freed instead of reused. A copy whose
// source is gone is freed when destroyed, and every parked copy is freed
// when the scene is replaced.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/KeptAllocator.h"
#include "platform/core/LoadContext.h"
#include "platform/core/Ref.h"

namespace platform {

class Runtime;
class SceneObject;

class CopyPool {
public:
    explicit CopyPool(Runtime& runtime) : runtime_(runtime) {}
    CopyPool(const CopyPool&) = delete;
    CopyPool& operator=(const CopyPool&) = delete;

    // A copy of source under parent (at the root of the active scene when
    // null), keeping the source's local pose; parked when destroyed.
    SceneObject& Take(const SceneObject& source, SceneObject* parent = nullptr);
    // Copies of source waiting to be taken.
    size_t Parked(const SceneObject& source) const;
    size_t ParkedTotal() const;
    // Objects in all parked copies, their children included.
    size_t ParkedObjects() const;
    // Frees every parked copy.
    void Clear();

    // Engine only: parks a destroyed copy that came from Take. False when it
    // is not the pool's to keep (its source is gone); the caller frees it.
    bool Park(SceneObject& copy);

private:
    struct Group {
        Ref<SceneObject> source;
        KeptVector<SceneObject*> parked;
    };
    // Pairs source and copy node by node; false where their shapes differ.
    bool Pair(const SceneObject& source, SceneObject& copy);
    void Reset(const SceneObject& source, SceneObject& copy);
    void Renew(SceneObject& o);
    void Free(SceneObject& copy);
    void Attach(SceneObject& copy, SceneObject* parent);

    Runtime& runtime_;
    // By the source's instance id. Its nodes and the parked lists come from
    // kept blocks: parking more of a look than ever before, or a look not
    // seen before, takes memory the frame's dying have given back.
    std::unordered_map<uint64_t, Group, std::hash<uint64_t>, std::equal_to<uint64_t>,
                       KeptAllocator<std::pair<const uint64_t, Group>>>
        groups_;
    CopyContext map_;                             // reused for every reset
    std::vector<SceneObject*> freeing_;  // scratch of Clear, kept for its room
    bool clearing_ = false;
};

}  // namespace platform

/*
 * Keeps root objects in a slot list where removal leaves a null hole; reads go through
 * CompactRoots first, because a stored slot equals the scene position only when no holes are left.
 */
#include "platform/core/Scene.h"

#include "platform/core/SceneObject.h"

namespace platform {

const std::vector<SceneObject*>& Scene::Roots() const {
    CompactRoots();
    return roots_;
}

void Scene::AddRoot(SceneObject& o) {
    o.rootSlot_ = static_cast<long>(roots_.size());
    roots_.push_back(&o);
}

void Scene::RemoveRoot(SceneObject& o) {
    if (!HasRoot(o)) return;
    roots_[static_cast<size_t>(o.rootSlot_)] = nullptr;
    o.rootSlot_ = -1;
    ++holes_;
}

bool Scene::HasRoot(const SceneObject& o) const {
    return o.rootSlot_ >= 0 && static_cast<size_t>(o.rootSlot_) < roots_.size() &&
           roots_[static_cast<size_t>(o.rootSlot_)] == &o;
}

void Scene::CompactRoots() const {
    if (holes_ == 0) return;
    size_t w = 0;
    for (SceneObject* r : roots_) {
        if (!r) continue;
        // w never passes the read position, so this works in place: {a, null, c} becomes {a, c}
        // and c's slot goes from 2 to 1.
        r->rootSlot_ = static_cast<long>(w);
        roots_[w++] = r;
    }
    roots_.resize(w);
    holes_ = 0;
}

}  // namespace platform

#include "platform/core/CopyPool.h"

#include <typeinfo>

#include "platform/core/Exceptions.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

SceneObject& CopyPool::Take(const SceneObject& source, SceneObject* parent) {
    if (!source.IsAlive()) throw ArgumentNullException("The object you want to copy is null.");
    Group& group = groups_[source.InstanceId()];
    if (!group.source) group.source = Ref<SceneObject>(const_cast<SceneObject*>(&source));
    // The last copy parked is tried first, and one that fails Pair is freed. With three parked and
    // the last one altered, the second is handed out and one stays.
    while (!group.parked.empty()) {
        SceneObject& copy = *group.parked.back();
        group.parked.pop_back();
        map_.Clear();
        if (!Pair(source, copy)) {
            Free(copy);
            continue;
        }
        // Pair has mapped the whole tree by now, so a field that refers to a later sibling already
        // finds its counterpart in the copy.
        Reset(source, copy);
        Attach(copy, parent);
        return copy;
    }
    SceneObject& copy = runtime_.Copy(source, parent);
    copy.pooledFrom_ = source.InstanceId();
    return copy;
}

size_t CopyPool::Parked(const SceneObject& source) const {
    auto it = groups_.find(source.InstanceId());
    return it == groups_.end() ? 0 : it->second.parked.size();
}

size_t CopyPool::ParkedTotal() const {
    size_t n = 0;
    for (const auto& [id, group] : groups_) n += group.parked.size();
    return n;
}

bool CopyPool::Park(SceneObject& copy) {
    if (clearing_) return false;
    auto it = groups_.find(copy.pooledFrom_);
    if (it == groups_.end() || !it->second.source) return false;
    // Deactivation comes before Renew, so the components are disabled while the copy still has its
    // old identity.
    runtime_.UpdateActive(copy, false);
    if (copy.scene_) copy.scene_->RemoveRoot(copy);
    copy.node_.SetParentRaw(nullptr);
    Renew(copy);
    it->second.parked.push_back(&copy);
    return true;
}

// Every object and component of the copy ends its identity, so that what
// still holds one from before sees it destroyed.
void CopyPool::Renew(SceneObject& o) {
    o.Renew();
    for (auto& c : o.components_) {
        c->Renew();
        // Its queued start is dropped with the old identity: queued again
        // when it is next enabled.
        if (!c->started_) c->startQueued_ = false;
    }
    for (SceneNode* k : o.node_.Children()) Renew(k->Owner());
}

void CopyPool::Clear() {
    clearing_ = true;
    freeing_.clear();
    for (auto& [id, group] : groups_) {
        // All lists are emptied before the first Free, so no group is being walked while a
        // teardown runs; clearing_ makes Park turn down whatever that teardown destroys.
        freeing_.insert(freeing_.end(), group.parked.begin(), group.parked.end());
        group.parked.clear();
    }
    for (SceneObject* copy : freeing_) Free(*copy);
    freeing_.clear();
    clearing_ = false;
    // Groups whose source is gone can never be taken from again.
    std::erase_if(groups_, [](const auto& entry) { return !entry.second.source; });
}

size_t CopyPool::ParkedObjects() const {
    size_t n = 0;
    // A parked copy with two children, one of them with a child of its own, counts 4.
    auto count = [&n](auto& self, const SceneObject& o) -> void {
        ++n;
        for (const SceneNode* k : o.node_.Children()) self(self, k->Owner());
    };
    for (const auto& [id, group] : groups_)
        for (const SceneObject* copy : group.parked) count(count, *copy);
    return n;
}

// Torn down now; its memory goes with the runtime's next sweep of destroyed
// objects (Take may run while a sweep's objects are still being torn down).
void CopyPool::Free(SceneObject& copy) {
    // Park finds the group by this mark, so it is cleared before the copy is destroyed for good.
    copy.pooledFrom_ = 0;
    runtime_.DestroyObjectNow(copy, true);
}

bool CopyPool::Pair(const SceneObject& source, SceneObject& copy) {
    if (!copy.IsAlive() || source.components_.size() != copy.components_.size() ||
        source.node_.ChildCount() != copy.node_.ChildCount())
        return false;
    map_.Map(&source, &copy);
    // Components are matched by index and exact type, so a changed order of types counts as a
    // different shape.
    for (size_t i = 0; i < source.components_.size(); ++i) {
        const Component& s = *source.components_[i];
        Component& c = *copy.components_[i];
        if (!s.IsAlive() || !c.IsAlive() || c.IsDestroyRequested() || typeid(s) != typeid(c)) return false;
        map_.Map(&s, &c);
    }
    const auto& sourceKids = source.node_.Children();
    const auto& copyKids = copy.node_.Children();
    for (size_t i = 0; i < sourceKids.size(); ++i)
        if (!Pair(sourceKids[i]->Owner(), copyKids[i]->Owner())) return false;
    return true;
}

// The copy is parked (inactive, out of the scene): nothing here runs a moment.
void CopyPool::Reset(const SceneObject& source, SceneObject& copy) {
    if (copy.Name() != source.Name()) copy.SetName(source.Name());
    if (copy.Tag() != source.Tag()) copy.SetTag(source.Tag());
    if (copy.Layer() != source.Layer()) copy.SetLayer(source.Layer());
    copy.activeSelf_ = source.activeSelf_;
    copy.node_.SetLocalPose(source.node_.LocalPosition(), source.node_.LocalRotation());
    copy.node_.SetLocalScale(source.node_.LocalScale());
    const TypeRegistry& registry = TypeRegistry::Instance();
    for (size_t i = 0; i < source.components_.size(); ++i) {
        const Component& s = *source.components_[i];
        Component& c = *copy.components_[i];
        c.SetEnabled(s.Enabled());
        // Its idle moments too: it is not created again, where it would say them anew.
        c.SetIdleMoments(s.idleMoments_);
        if (const TypeInfo* info = registry.FindFor(s))
            for (const FieldInfo& f : info->fields) f.copy(f.Self(c), f.Self(s), map_);
    }
    const auto& sourceKids = source.node_.Children();
    const auto& copyKids = copy.node_.Children();
    for (size_t i = 0; i < sourceKids.size(); ++i) Reset(sourceKids[i]->Owner(), copyKids[i]->Owner());
}

void CopyPool::Attach(SceneObject& copy, SceneObject* parent) {
    Scene* scene = parent && parent->scene_ ? parent->scene_ : runtime_.ActiveScene();
    if (!scene) scene = &runtime_.PersistentScene();
    if (copy.scene_ != scene) copy.SetSceneOfSubtree(scene);
    if (parent)
        copy.node_.SetParentRaw(&parent->node_);
    else
        scene->AddRoot(copy);
    // Comes last, so that components are enabled with their fields reset and the copy in its
    // place.
    runtime_.UpdateActive(copy, !parent || parent->activeInHierarchy_);
}

}  // namespace platform

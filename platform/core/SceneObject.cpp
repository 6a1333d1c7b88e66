/*
 * Keeps a scene object's own state in step with the runtime, its scene and its node. Setters and
 * attachment change the object's fields first and notify afterwards, and the runtime hears of
 * activation, attachment and parent changes only once live_ is set. Before that, the calls just
 * record state.
 */
#include "platform/core/SceneObject.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Prefetch.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

// Rounds as operator delete does, so a block is returned under the size it was requested with.
void* SceneObject::operator new(std::size_t size) { return Object::operator new(WholeCacheLines(size)); }
void SceneObject::operator delete(void* p, std::size_t size) noexcept {
    Object::operator delete(p, WholeCacheLines(size));
}

SceneObject::SceneObject(Runtime& runtime, std::string name) : node_(*this), runtime_(&runtime) {
    SetName(std::move(name));
}

SceneObject::~SceneObject() {
    MarkDead();
    // Unlink from the hierarchy without touching objects already freed: the
    // owner frees children before parents.
    if (node_.Parent()) node_.SetParentRaw(nullptr);
    for (SceneNode* c : node_.Children()) c->ClearParentRaw();
    // Runs before components_ is destroyed, so each component is already marked dead when it is
    // freed.
    for (auto& c : components_) c->MarkDead();
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) throw ArgumentOutOfRangeException("A layer must be in 0..31.");
    if (layer_ == layer) return;
    layer_ = layer;
    node_.NotifyWatchers();
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (live_) runtime_->OnActiveChanged(*this);
}

Component& SceneObject::AttachComponent(std::unique_ptr<Component> component) {
    if (!component) throw ArgumentNullException("component");
    component->owner_ = this;
    // AddComponent fills this in from the static type. Otherwise the registry is asked, and an
    // unregistered type gets every moment, so MayTake cannot wrongly skip it.
    if (!component->frameMomentsKnown_) {
        const TypeInfo* info = TypeRegistry::Instance().FindFor(*component);
        component->frameMoments_ = info ? info->frameMoments : kAllFrameMoments;
        component->frameMomentsKnown_ = true;
    }
    Component& ref = *component;
    // Kept as an upper bound: a removed component leaves its moments here.
    componentMoments_ |= ref.frameMoments_;
    components_.push_back(std::move(component));
    ++componentsVersion_;
    if (live_) runtime_->OnComponentAttached(ref);
    return ref;
}

void SceneObject::OnParentChanged() {
    if (!live_) return;
    // A root that became a child leaves the scene's root list, and back.
    if (scene_) {
        if (node_.Parent())
            scene_->RemoveRoot(*this);
        else if (!scene_->HasRoot(*this))
            scene_->AddRoot(*this);
    }
    SceneObject* parent = node_.Parent() ? &node_.Parent()->Owner() : nullptr;
    // Comes after the root list update, which needs scene_ to still be the old scene.
    if (parent && parent->scene_ != scene_) {
        // Follow the parent's scene (for example into the persistent one).
        SetSceneOfSubtree(parent->scene_);
    }
    runtime_->OnActiveChanged(*this);
}

void SceneObject::SetSceneOfSubtree(Scene* scene) {
    scene_ = scene;
    for (SceneNode* c : node_.Children()) c->Owner().SetSceneOfSubtree(scene);
}

// Zero without a scene. An object that is not a root gets the list's size, one past the last
// index: 3 when the list holds 3.
int SceneObject::RootIndex() const {
    if (!scene_) return 0;
    scene_->CompactRoots();
    return scene_->HasRoot(*this) ? static_cast<int>(rootSlot_) : static_cast<int>(scene_->roots_.size());
}

}  // namespace platform

#pragma once
// An entity of a scene: a scene node, a name, a layer (0-31), a tag, an
// active flag and an ordered list of components.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentCast.h"
#include "platform/core/FrameMoments.h"
#include "platform/core/KeptAllocator.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneNode.h"

namespace platform {

class Component;
class Scene;
class Runtime;

class SceneObject : public Object {
public:
    explicit SceneObject(Runtime& runtime, std::string name = "Object");
    ~SceneObject() override;

    // Whole cache lines: the kept blocks of a scene object's size then start
    // on a line (BlockLists), and so do its node's lines.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    Runtime& GetRuntime() const { return *runtime_; }
    SceneNode& Node() { return node_; }
    const SceneNode& Node() const { return node_; }
    Scene* GetScene() const { return scene_; }

    int Layer() const { return layer_; }
    void SetLayer(int layer);
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool HasTag(const std::string& tag) const { return tag_ == tag; }

    bool IsActiveSelf() const { return activeSelf_; }
    bool IsActiveInTree() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // An inert copy source: never created, enabled or ticked.
    bool IsTemplate() const { return isTemplate_; }

    // Adds a component; on a live object its created/enabled moments run now.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        c->frameMoments_ = FrameMomentsOf<T>();
        c->frameMomentsKnown_ = true;
        AttachComponent(std::move(c));
        return ref;
    }
    Component& AttachComponent(std::unique_ptr<Component> component);
    // Room for n components in all, made ahead of attaching them.
    void ReserveComponents(size_t n) { components_.reserve(n); }

    // Its components, in the order they were attached.
    using ComponentList = KeptVector<std::unique_ptr<Component>>;
    const ComponentList& Components() const { return components_; }
    // Changes whenever a component is attached or removed, so that a cache of
    // this object's components can tell it is stale.
    uint64_t ComponentsVersion() const { return componentsVersion_; }
    // False only when no component attached so far overrides the moment
    // (FrameMoments.h): a caller may skip the object.
    bool MayTake(FrameMoment m) const { return HasFrameMoment(componentMoments_, m); }

    // First component (in order) that is a T; T may be an interface.
    template <class T>
    T* FindComponent() const {
        for (auto& c : components_) {
            if (!c->IsAlive()) continue;
            if (auto* p = ComponentCast<T>(c.get())) return p;
        }
        return nullptr;
    }
    template <class T>
    bool TryFindComponent(T*& out) const {
        out = FindComponent<T>();
        return out != nullptr;
    }
    template <class T>
    std::vector<T*> FindComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (c->IsAlive())
                if (auto* p = ComponentCast<T>(c.get())) out.push_back(p);
        return out;
    }
    // Self first, then children depth first.
    template <class T>
    T* FindComponentInSubtree(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindComponentsInSubtree(bool includeInactive = false) const;
    // The same into a list of the caller's, cleared first.
    template <class T, class A>
    void FindComponentsInSubtree(std::vector<T*, A>& out, bool includeInactive = false) const {
        out.clear();
        CollectInChildren(out, includeInactive);
    }
    // Self first, then each parent up to the root.
    template <class T>
    T* FindComponentInAncestors() const;

    // Engine only.
    void OnParentChanged();
    // The object and everything below it now belong to scene (no root list changes).
    void SetSceneOfSubtree(Scene* scene);
    void MarkAsTemplate(bool isTemplate) { isTemplate_ = isTemplate; }
    bool IsLive() const { return live_; }
    int RootIndex() const;

private:
    friend class Runtime;
    friend class Scene;
    friend class CopyPool;
    template <class T, class A>
    void CollectInChildren(std::vector<T*, A>& out, bool includeInactive) const;
    template <class T>
    T* FirstInChildren(bool includeInactive) const;

    // First, right after the object's own fields (a cache line of them):
    // kept blocks of a line's multiple start on a line, and so do the
    // node's lines then.
    SceneNode node_;
    Runtime* runtime_;
    Scene* scene_ = nullptr;
    ComponentList components_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool isTemplate_ = false;
    // Set once the object has joined the live world (components may be created).
    bool live_ = false;
    long registryIndex_ = -1;
    // Slot in the scene's root list; -1 when not a root.
    long rootSlot_ = -1;
    uint64_t componentsVersion_ = 0;
    uint8_t componentMoments_ = 0;  // moments of the components attached so far
    // A copy from the runtime's pool: its source's instance id (0: none).
    uint64_t pooledFrom_ = 0;
};

template <class T, class A>
void SceneObject::CollectInChildren(std::vector<T*, A>& out, bool includeInactive) const {
    if (!IsAlive()) return;
    if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return;
    for (auto& c : components_) {
        if (!c->IsAlive()) continue;
        if (auto* p = ComponentCast<T>(c.get())) out.push_back(p);
    }
    for (SceneNode* child : node_.Children()) child->Owner().CollectInChildren(out, includeInactive);
}

// The same walk as CollectInChildren, stopping at the first match (no list).
template <class T>
T* SceneObject::FirstInChildren(bool includeInactive) const {
    if (!IsAlive()) return nullptr;
    if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return nullptr;
    for (auto& c : components_) {
        if (!c->IsAlive()) continue;
        if (auto* p = ComponentCast<T>(c.get())) return p;
    }
    for (SceneNode* child : node_.Children())
        if (T* p = child->Owner().FirstInChildren<T>(includeInactive)) return p;
    return nullptr;
}

template <class T>
T* SceneObject::FindComponentInSubtree(bool includeInactive) const {
    return FirstInChildren<T>(includeInactive);
}

template <class T>
std::vector<T*> SceneObject::FindComponentsInSubtree(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
}

template <class T>
T* SceneObject::FindComponentInAncestors() const {
    for (const SceneNode* n = &node_; n; n = n->Parent()) {
        if (T* p = n->Owner().FindComponent<T>()) return p;
    }
    return nullptr;
}

}  // namespace platform

namespace platform {
template <class T>
T* Component::FindComponent() const {
    return owner_->FindComponent<T>();
}
template <class T>
Ref<T> Component::FindComponentRef() const {
    return Ref<T>::FromObject(dynamic_cast<Object*>(owner_->FindComponent<T>()));
}
}  // namespace platform

#pragma once
// Position, rotation and scale of a scene object, its parent and children,
// with a cached world matrix. Forward is +Z, up is +Y, right is +X.
//
// A change marks only the node itself. Reading a world matrix checks the
// chain up to the root and recomputes what an ancestor's change made stale,
// so moving a node with a deep subtree costs nothing until its parts are
// read. Only the branches that hold watchers are walked at once, to tell
// them.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/KeptAllocator.h"
#include "platform/core/Prefetch.h"

namespace platform {

class SceneObject;

class SceneNode {
public:
    // Hears that the node's world matrix went out of date (its own or a
    // parent's move, rotation, rescale or re-parenting) or that its object's
    // layer changed, so a subsystem can keep a list of what changed instead
    // of scanning everything. Told once per change from up to date to out of
    // date: reading WorldMatrix() re-arms it. Must not throw. A watcher is
    // linked to at most one node; it unlinks itself when destroyed, and a
    // node unlinks its watchers when it goes away.
    class Watcher {
    public:
        virtual void OnNodeChanged() = 0;
        SceneNode* WatchedNode() const { return node_; }

    protected:
        Watcher() = default;
        Watcher(const Watcher&) = delete;
        Watcher& operator=(const Watcher&) = delete;
        ~Watcher();

    private:
        friend class SceneNode;
        SceneNode* node_ = nullptr;
        Watcher* next_ = nullptr;
    };

    explicit SceneNode(SceneObject& owner) : owner_(&owner) {}
    ~SceneNode();
    SceneNode(const SceneNode&) = delete;
    SceneNode& operator=(const SceneNode&) = delete;

    SceneObject& Owner() const { return *owner_; }

    // Local pose, relative to the parent.
    const glm::vec3& LocalPosition() const { return localPosition_; }
    const glm::quat& LocalRotation() const { return localRotation_; }
    const glm::vec3& LocalScale() const { return localScale_; }
    // Setting the value a node already has marks nothing stale: an animator
    // writes every bound node each frame, most of them back to the pose they
    // hold, and their matrices (and their children's) need not be worked out
    // again for it. Inline, as the animators call them for every bone.
    void SetLocalPosition(const glm::vec3& p) {
        if (p == localPosition_) return;
        localPosition_ = p;
        MarkDirty();
    }
    void SetLocalRotation(const glm::quat& r) {
        const glm::quat n = glm::normalize(r);
        if (n == localRotation_) return;
        localRotation_ = n;
        MarkDirty();
    }
    void SetLocalScale(const glm::vec3& s) {
        if (s == localScale_) return;
        localScale_ = s;
        MarkDirty();
    }
    void SetLocalPose(const glm::vec3& p, const glm::quat& r);
    // Asks ahead for what setting the local position or rotation reads and
    // writes: the pose, and the watcher count and stale mark after it.
    // Addresses only: the node may be gone.
    void PrefetchLocalPose() const {
        const char* from = reinterpret_cast<const char*>(&localPosition_);
        PrefetchBytes(from, static_cast<size_t>(reinterpret_cast<const char*>(&dirty_) + 1 - from));
    }
    glm::vec3 LocalEulerAngles() const;  // degrees
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // World pose.
    glm::vec3 Position() const;
    // Inline: a quaternion returned from a call comes back in two halves,
    // and reading it whole stalls the caller.
    glm::quat Rotation() const {
        glm::quat r = localRotation_;
        for (const SceneNode* p = parent_; p; p = p->parent_) r = p->localRotation_ * r;
        return r;
    }
    glm::vec3 WorldScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& r);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& r);
    glm::vec3 EulerAngles() const;  // degrees
    void SetEulerAngles(const glm::vec3& degrees);

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    // Turns the node so its forward points at target, keeping up close to up.
    void LookAt(const glm::vec3& target, const glm::vec3& up = glm::vec3(0, 1, 0));
    void SetForward(const glm::vec3& direction, const glm::vec3& up = glm::vec3(0, 1, 0));
    // The world rotation SetForward gives; false (out untouched) for a
    // direction too short to point anywhere.
    static bool FacingRotation(const glm::vec3& direction, const glm::vec3& up, glm::quat& out);
    void Translate(const glm::vec3& worldOffset) { SetPosition(Position() + worldOffset); }
    void Rotate(const glm::vec3& localEulerDegrees);

    const glm::mat4& WorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const { return glm::inverse(WorldMatrix()); }
    glm::vec3 PointToWorld(const glm::vec3& local) const;
    glm::vec3 PointToLocal(const glm::vec3& world) const;
    glm::vec3 DirectionToWorld(const glm::vec3& local) const { return Rotation() * local; }
    glm::vec3 DirectionToLocal(const glm::vec3& world) const {
        return glm::inverse(Rotation()) * world;
    }
    glm::vec3 VectorToWorld(const glm::vec3& local) const;

    // Hierarchy. keepWorldPose keeps the world position/rotation/scale as far
    // as the new parent allows; otherwise the local pose is kept.
    SceneNode* Parent() const { return parent_; }
    void SetParent(SceneNode* parent, bool keepWorldPose = true);
    size_t ChildCount() const { return children_.size(); }
    SceneNode& Child(size_t index) const;
    using ChildList = KeptVector<SceneNode*>;
    const ChildList& Children() const { return children_; }
    // Room for n children in all, so that children added later (in the
    // middle of a frame) do not grow the list.
    void ReserveChildren(size_t n) { children_.reserve(n); }
    int ChildIndex() const;
    void SetChildIndex(int index);
    bool IsChildOf(const SceneNode& ancestor) const;
    SceneNode& Root();
    // Direct or indirect child by name path "a/b/c"; nullptr when none.
    SceneNode* Find(const std::string& path) const;

    // Links a watcher (moving it off any other node) and brings the world
    // matrix up to date, so the next change is heard. Cost: the watchers
    // already on this node.
    void AddWatcher(Watcher& w);
    void RemoveWatcher(Watcher& w);
    // Engine only: tells the watchers of this node (not its children) that
    // something besides the pose changed (the object's layer).
    void NotifyWatchers();

    // Engine only: unlink without the pose bookkeeping (object teardown).
    void SetParentRaw(SceneNode* parent);
    void ClearParentRaw() {
        parent_ = nullptr;
        dirty_ = true;
    }
    // Engine only, mass destruction: flagged children leave their parent in
    // one pass over its child list instead of one search each.
    void MarkForUnlink() { unlinkMarked_ = true; }
    void UnlinkMarkedChildren();
    // Engine only: forgets every child link (the subtree is freed as a whole).
    void ReleaseChildren();

private:
    // The local pose or the parent changed: stale from here down.
    void MarkDirty() {
        dirty_ = true;
        if (watchedBelow_ > 0) TellWatchersBelow();
    }
    // Tells the watchers at and below this node that have not heard since
    // their last read. Walks only branches that hold watchers.
    void TellWatchersBelow();
    void DetachFromParent();
    void AttachTo(SceneNode* parent);
    // Adds delta to the watcher counts of this node and its ancestors.
    void CountWatchers(int delta);

    // In three cache lines when the node starts on one (a scene object's
    // node does; see SceneObject): the world matrix; what setting and
    // reading the pose use every frame, the parent link and the stale marks
    // with it; and what is read more seldom.
    mutable glm::mat4 world_{1.0f};

    SceneNode* parent_ = nullptr;
    // Bumped each time world_ is recomputed; a child whose parentStamp_
    // differs from its parent's stamp_ is stale.
    mutable uint64_t stamp_ = 0;
    mutable uint64_t parentStamp_ = 0;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    // Watchers on this node and every node below it.
    int watchedBelow_ = 0;
    mutable bool dirty_ = true;  // the local pose or the parent changed
    // Watchers here and below heard of a change and the node was not read
    // since. While set, every watched node below is set too.
    mutable bool told_ = false;
    bool unlinkMarked_ = false;

    glm::vec3 localScale_{1.0f};
    SceneObject* owner_;
    Watcher* watchers_ = nullptr;
    ChildList children_;
};

}  // namespace platform

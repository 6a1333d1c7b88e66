/*
 * Keeps a tree of nodes whose local position, rotation and scale are the stored truth, and derives
 * world matrices from them on demand. Setters change local values and mark the node dirty;
 * WorldMatrix walks up the parents and recomputes what is stale, which it finds by comparing
 * stamps. Watchers form an intrusive list on the node and are told once per change, until a read
 * of the matrix re-arms them. Each node counts the watchers in its subtree, so code that changes
 * parent links must move those counts too.
 */
#include "platform/core/SceneNode.h"

#include <algorithm>
#include <string>
#include <string_view>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/core/Exceptions.h"
#include "platform/core/SceneObject.h"

namespace platform {

namespace {
glm::quat QuatFromEulerDegrees(const glm::vec3& d) {
    // Applied Z, then X, then Y (yaw last), the usual order for game cameras.
    const glm::vec3 r = glm::radians(d);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 EulerDegreesFromQuat(const glm::quat& q) {
    // Inverse of QuatFromEulerDegrees (Y-X-Z intrinsic).
    const glm::mat3 m = glm::mat3_cast(q);
    // With this order m[2][1] is minus the sine of the pitch. Rounding can push it just past 1,
    // where asin would return NaN.
    float x = std::asin(std::clamp(-m[2][1], -1.0f, 1.0f));
    float y, z;
    if (std::abs(m[2][1]) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near a pitch of ±90 degrees yaw and roll turn about the same axis, so roll is set to 0
        // and yaw takes both: (90, 30, 10) comes back as (90, 20, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        if (deg[i] < 0.0f) deg[i] += 360.0f;
        // Also catches a tiny negative angle that the line above rounded up to exactly 360, which
        // keeps results in [0, 360).
        if (deg[i] >= 360.0f) deg[i] -= 360.0f;
    }
    return deg;
}
}  // namespace

SceneNode::Watcher::~Watcher() {
    if (node_) node_->RemoveWatcher(*this);
}

SceneNode::~SceneNode() {
    // The node does not own its watchers. Clearing their links keeps a watcher that outlives the
    // node from reaching into it in its own destructor.
    for (Watcher* w = watchers_; w;) {
        Watcher* next = w->next_;
        w->node_ = nullptr;
        w->next_ = nullptr;
        w = next;
    }
}

void SceneNode::AddWatcher(Watcher& w) {
    if (w.node_ == this) return;
    // A watcher sits in one list at a time, because it has a single next_ link.
    if (w.node_) w.node_->RemoveWatcher(w);
    w.node_ = this;
    w.next_ = watchers_;
    watchers_ = &w;
    CountWatchers(1);
    // Read for its side effect: it clears told_ here and on every ancestor, so the next change
    // reaches the new watcher.
    WorldMatrix();
}

void SceneNode::RemoveWatcher(Watcher& w) {
    if (w.node_ != this) return;
    // Walking the links rather than the watchers lets the head be removed like any other entry.
    for (Watcher** link = &watchers_; *link; link = &(*link)->next_) {
        if (*link == &w) {
            *link = w.next_;
            CountWatchers(-1);
            break;
        }
    }
    w.node_ = nullptr;
    w.next_ = nullptr;
}

void SceneNode::NotifyWatchers() {
    // next_ is read after the callback returns, so OnNodeChanged must not unlink or destroy its
    // own watcher.
    for (Watcher* w = watchers_; w; w = w->next_) w->OnNodeChanged();
}

// Updates this node as well as its ancestors, so watchedBelow_ includes a node's own watchers.
void SceneNode::CountWatchers(int delta) {
    for (SceneNode* n = this; n; n = n->parent_) n->watchedBelow_ += delta;
}

void SceneNode::TellWatchersBelow() {
    // A told node's watched descendants have all been told too (reading a
    // node re-arms its ancestors as well), so the walk can stop here.
    if (told_) return;
    // Set before the callbacks, so one that reads the world matrix leaves the node re-armed.
    told_ = true;
    NotifyWatchers();
    for (SceneNode* c : children_)
        if (c->watchedBelow_ > 0) c->TellWatchersBelow();
}

void SceneNode::SetLocalPose(const glm::vec3& p, const glm::quat& r) {
    localPosition_ = p;
    // WorldMatrix turns this into a matrix as a unit quaternion; another length would distort the
    // axes.
    localRotation_ = glm::normalize(r);
    MarkDirty();
}
glm::vec3 SceneNode::LocalEulerAngles() const { return EulerDegreesFromQuat(localRotation_); }
void SceneNode::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(QuatFromEulerDegrees(degrees));
}

const glm::mat4& SceneNode::WorldMatrix() const {
    // Stale when the local pose or the parent changed, or when the parent's
    // matrix was recomputed since this one was.
    const glm::mat4* up = nullptr;
    if (parent_) {
        up = &parent_->WorldMatrix();
        // Moves spread downwards here: a recomputed grandparent makes the parent recompute and
        // raise its stamp, which no longer matches the one stored by this node.
        if (parentStamp_ != parent_->stamp_) dirty_ = true;
    }
    if (dirty_) {
        // Translation × rotation × scale, composed directly: the rotation's
        // columns scaled, the position beside them.
        const glm::mat3 r = glm::mat3_cast(localRotation_);
        const glm::mat4 local(glm::vec4(r[0] * localScale_.x, 0.0f), glm::vec4(r[1] * localScale_.y, 0.0f),
                              glm::vec4(r[2] * localScale_.z, 0.0f), glm::vec4(localPosition_, 1.0f));
        if (up) {
            world_ = *up * local;
            parentStamp_ = parent_->stamp_;
        } else {
            world_ = local;
        }
        ++stamp_;
        dirty_ = false;
    }
    // Done even when the matrix was current. The parent was read above, so all ancestors are
    // re-armed as well.
    if (told_) told_ = false;
    return world_;
}

glm::vec3 SceneNode::Position() const { return glm::vec3(WorldMatrix()[3]); }

// Multiplies the scales axis by axis and ignores rotations between the nodes: (3, 1, 1) under (2,
// 1, 1) gives (6, 1, 1).
glm::vec3 SceneNode::WorldScale() const {
    glm::vec3 s = localScale_;
    for (const SceneNode* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

void SceneNode::SetPosition(const glm::vec3& p) {
    if (parent_) {
        // The inverse exists only while the parent's world matrix has no axis scaled to zero.
        localPosition_ = glm::vec3(glm::inverse(parent_->WorldMatrix()) * glm::vec4(p, 1.0f));
    } else {
        localPosition_ = p;
    }
    MarkDirty();
}

void SceneNode::SetRotation(const glm::quat& r) {
    // The parent's world rotation is a product of unit ones: its conjugate
    // undoes it, and the normalising takes off what rounding leaves, without
    // the four divisions of a general inverse.
    localRotation_ = glm::normalize(parent_ ? glm::conjugate(parent_->Rotation()) * r : r);
    MarkDirty();
}

void SceneNode::SetPositionAndRotation(const glm::vec3& p, const glm::quat& r) {
    SetRotation(r);
    SetPosition(p);
}

glm::vec3 SceneNode::EulerAngles() const { return EulerDegreesFromQuat(Rotation()); }
void SceneNode::SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuatFromEulerDegrees(degrees)); }

void SceneNode::SetForward(const glm::vec3& direction, const glm::vec3& up) {
    glm::quat r;
    if (FacingRotation(direction, up, r)) SetRotation(r);
}

// Builds the rotation that turns +Z to direction, with +Y as near to up as possible; (0, 0, 5)
// with up (0, 1, 0) gives identity. Returns false and leaves out untouched when direction is
// shorter than 1e-6.
bool SceneNode::FacingRotation(const glm::vec3& direction, const glm::vec3& up, glm::quat& out) {
    const float len = glm::length(direction);
    if (len < 1e-6f) return false;
    glm::vec3 f = direction / len;
    glm::vec3 u = up;
    // An up parallel to the direction would make the cross product below vanish, so another axis
    // replaces it: Y, or Z when the direction itself is close to vertical.
    if (std::abs(glm::dot(f, glm::normalize(u))) > 0.9999f) {
        u = std::abs(f.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
    }
    glm::vec3 right = glm::normalize(glm::cross(u, f));
    glm::vec3 trueUp = glm::cross(f, right);
    glm::mat3 basis(right, trueUp, f);  // columns: +X, +Y, +Z
    out = glm::quat_cast(basis);
    return true;
}

void SceneNode::LookAt(const glm::vec3& target, const glm::vec3& up) { SetForward(target - Position(), up); }

void SceneNode::Rotate(const glm::vec3& localEulerDegrees) {
    // Multiplying on the right turns the node about its own axes, not its parent's.
    SetLocalRotation(localRotation_ * QuatFromEulerDegrees(localEulerDegrees));
}

glm::vec3 SceneNode::PointToWorld(const glm::vec3& local) const {
    return glm::vec3(WorldMatrix() * glm::vec4(local, 1.0f));
}
glm::vec3 SceneNode::PointToLocal(const glm::vec3& world) const {
    return glm::vec3(glm::inverse(WorldMatrix()) * glm::vec4(world, 1.0f));
}
// The 0 in w drops the translation; rotation and scale still apply, so the length can change.
glm::vec3 SceneNode::VectorToWorld(const glm::vec3& local) const {
    return glm::vec3(WorldMatrix() * glm::vec4(local, 0.0f));
}

void SceneNode::DetachFromParent() {
    if (!parent_) return;
    // Must run while parent_ is still set, since the count is taken off along the old ancestors.
    if (watchedBelow_ > 0) parent_->CountWatchers(-watchedBelow_);
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
}

void SceneNode::AttachTo(SceneNode* parent) {
    parent_ = parent;
    if (!parent_) return;
    parent_->children_.push_back(this);
    if (watchedBelow_ > 0) parent_->CountWatchers(watchedBelow_);
}

void SceneNode::SetParent(SceneNode* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    // A cycle would make the walks up parent_ endless.
    if (parent == this || (parent && parent->IsChildOf(*this))) {
        throw ArgumentException("A node cannot become a child of itself or of its own descendant.");
    }
    // The world pose depends on the old parent, so it is read before the links change.
    const glm::vec3 wp = Position();
    const glm::quat wr = Rotation();
    const glm::vec3 ws = WorldScale();
    DetachFromParent();
    AttachTo(parent);
    // Watchers hear of a new parent even if they heard of a move already.
    told_ = false;
    if (keepWorldPose) {
        glm::vec3 ps = parent_ ? parent_->WorldScale() : glm::vec3(1.0f);
        // A world scale of 6 under a parent of 2 becomes a local 3. Under a parent scale of nearly
        // zero the world value is kept, which avoids the division.
        for (int i = 0; i < 3; ++i) localScale_[i] = std::abs(ps[i]) > 1e-12f ? ws[i] / ps[i] : ws[i];
        localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * wr : wr);
        MarkDirty();
        SetPosition(wp);
    } else {
        MarkDirty();
    }
    // Called last, when links and pose are already final.
    owner_->OnParentChanged();
}

// Unlike SetParent, this keeps the local pose, does not check for cycles and does not notify the
// owner.
void SceneNode::SetParentRaw(SceneNode* parent) {
    DetachFromParent();
    AttachTo(parent);
    told_ = false;
    MarkDirty();
}

// Removes all marked children in one pass that keeps the order of the rest, so dropping many costs
// one walk instead of one erase each.
void SceneNode::UnlinkMarkedChildren() {
    size_t w = 0;
    int unwatched = 0;
    for (SceneNode* c : children_) {
        if (c->unlinkMarked_) {
            c->unlinkMarked_ = false;
            c->parent_ = nullptr;
            unwatched += c->watchedBelow_;
            c->told_ = false;
            c->MarkDirty();
            continue;
        }
        children_[w++] = c;
    }
    children_.resize(w);
    if (unwatched > 0) CountWatchers(-unwatched);
}

void SceneNode::ReleaseChildren() {
    int unwatched = 0;
    for (SceneNode* c : children_) {
        c->parent_ = nullptr;
        // Without a parent there is no stamp to compare, so the flag is what discards the matrix
        // built on the old parent.
        c->dirty_ = true;
        unwatched += c->watchedBelow_;
    }
    children_.clear();
    if (unwatched > 0) CountWatchers(-unwatched);
}

SceneNode& SceneNode::Child(size_t index) const {
    if (index >= children_.size()) throw IndexOutOfRangeException("Child index out of range.");
    return *children_[index];
}

int SceneNode::ChildIndex() const {
    if (!parent_) return owner_->RootIndex();
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void SceneNode::SetChildIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // Clamped after the node is taken out, so the index refers to the final order: moving A to 2
    // in A, B, C gives B, C, A, and larger values also mean last.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

// A node does not count as its own child, which is why SetParent tests for itself separately.
bool SceneNode::IsChildOf(const SceneNode& ancestor) const {
    for (const SceneNode* p = parent_; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

SceneNode& SceneNode::Root() {
    SceneNode* n = this;
    while (n->parent_) n = n->parent_;
    return *n;
}

// Follows one direct child per part, so "Arm/Hand" finds Hand under Arm under this node. Among
// siblings of equal name the first wins, and a part without a match gives null.
SceneNode* SceneNode::Find(const std::string& path) const {
    // Compared in place: binding a model's tracks to its bones looks up
    // every path, and a copy of each part would allocate for long names.
    const std::string_view whole(path);
    const SceneNode* cur = this;
    size_t start = 0;
    // The equality lets an empty path, or the empty part after a trailing slash, be looked up as
    // an empty name.
    while (start <= whole.size()) {
        size_t slash = whole.find('/', start);
        const std::string_view part = whole.substr(start, slash - start);  // to the end when no slash
        const SceneNode* next = nullptr;
        for (SceneNode* c : cur->children_) {
            if (c->Owner().Name() == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return const_cast<SceneNode*>(cur);
}

}  // namespace platform

#pragma once
// A loaded scene: its name and its root objects in file order.

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

class SceneObject;

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    // Live roots in scene order.
    const std::vector<SceneObject*>& Roots() const;

private:
    friend class Runtime;
    friend class SceneObject;
    friend class CopyPool;
    // Each root knows its slot, so leaving the list costs O(1): the slot is
    // cleared and the list is compacted once, on the next read. A mass
    // destruction thus stays linear and keeps the order of the rest.
    void AddRoot(SceneObject& o);
    void RemoveRoot(SceneObject& o);
    bool HasRoot(const SceneObject& o) const;
    void CompactRoots() const;

    std::string name_;
    mutable std::vector<SceneObject*> roots_;
    mutable size_t holes_ = 0;
};

}  // namespace platform

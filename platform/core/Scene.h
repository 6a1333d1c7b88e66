#pragma once
// A loaded scene: its name and its root objects in file order.

#include <string>
#include <vector>

namespace platform {

class SceneObject;

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    const std::vector<SceneObject*>& Roots() const { return roots_; }

private:
    friend class Runtime;
    friend class SceneObject;
    std::string name_;
    std::vector<SceneObject*> roots_;
};

}  // namespace platform

#pragma once
// Template objects read from JSON files (assets/templates/, assets/levels/),
// each loaded once per run into an inert object tree that copies are made
// from. A template file holds one object entry, like an entry of a scene.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/SceneObject.h"

namespace platform {

class Runtime;
class SceneObject;

class TemplateLibrary {
public:
    explicit TemplateLibrary(Runtime& runtime) : runtime_(runtime) {}
    ~TemplateLibrary();

    // Root of the template at a path relative to the asset root
    // ("templates/Hub.json"); throws DataFileError for a bad file.
    SceneObject& Get(const std::string& path);
    bool IsLoaded(const std::string& path) const { return roots_.count(path) != 0; }

private:
    Runtime& runtime_;
    std::unordered_map<std::string, SceneObject*> roots_;
    // Owns every object of every template tree.
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<std::string> loading_;
};

}  // namespace platform

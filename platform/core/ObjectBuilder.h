#pragma once
// Builds object trees from JSON object entries and copies existing trees.
// Built objects are not live: no engine moment has run; the runtime adopts
// them into a scene, or a template library keeps them inert.
//
// Object entry:
//   { "id": "hub", "name": "Hub", "tag": "Player", "layer": 8, "active": true,
//     "position": [0,0,0], "rotation": [0,90,0], "scale": [1,1,1],
//     "template": "templates/Hub.json",          // start from a template copy
//     "components": [ {"type": "Codebase.X", "enabled": true, "field": ...} ],
//     "children": [ ...object entries... ] }

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/KeptAllocator.h"

namespace platform {

class LoadContext;
class Runtime;
class SceneObject;

// Its lists are in kept blocks: a copy is made at every press, and one
// taken mid-frame (a pool meeting a new peak) allocates nothing for them.
struct BuiltTree {
    KeptVector<std::unique_ptr<SceneObject>> objects;
    KeptVector<SceneObject*> roots;
};

class ObjectBuilder {
public:
    // entries: a JSON array of object entries (the scene's "objects").
    // References are resolved before returning; on any error nothing is kept.
    static BuiltTree BuildList(Runtime& runtime, const nlohmann::json& entries, LoadContext& ctx, bool asTemplate);
    // One entry (a template file).
    static BuiltTree BuildOne(Runtime& runtime, const nlohmann::json& entry, LoadContext& ctx, bool asTemplate);
    // Copies source and its subtree. References into the subtree are remapped.
    static BuiltTree Clone(Runtime& runtime, const SceneObject& source);
};

}  // namespace platform

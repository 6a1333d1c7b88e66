#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeBuilder.h"

namespace Codebase::Data {

// One visible model of a set: a template object.
struct Skin {
    static void Describe(platform::TypeBuilder<Skin>& t) { t.Field("Model", &Skin::Model); }

    // The model's object name; empty without a model.
    std::string Name() const { return Model ? Model->Name() : std::string(); }

    platform::Ref<platform::SceneObject> Model;
};

}  // namespace Codebase::Data

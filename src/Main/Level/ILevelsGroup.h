#pragma once

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace Main::Level {

// The ordered list of level templates.
class ILevelsGroup {
public:
    virtual ~ILevelsGroup() = default;
    virtual int totalLevels() const = 0;
    // The template root at idLevel (empty for an empty slot); outside
    // 0..totalLevels()-1: argument-out-of-range error.
    virtual platform::Ref<platform::SceneObject> GetLevelTemplate(int idLevel) const = 0;
};

}  // namespace Main::Level

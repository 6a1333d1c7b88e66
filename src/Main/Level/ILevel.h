/*
 * Gives access to a level's info without its concrete class.
 */
#pragma once

#include "platform/core/Ref.h"

namespace Main::Level {

class LevelInfoSO;

class ILevel {
public:
    virtual ~ILevel() = default;
    virtual platform::Ref<LevelInfoSO> levelInfo() const = 0;
};

}  // namespace Main::Level

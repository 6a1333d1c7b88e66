/*
 * Ends a lost level: Start disables pointer input, then notifies the ILevelFailed listeners.
 */
#pragma once

#include "Engine/GameStatue.h"
#include "Engine/ILevelFailed.h"

namespace Main {

class LevelStatueFailed : public Engine::GameStatue<Engine::ILevelFailed> {
public:
    void Start() override;
};

}  // namespace Main

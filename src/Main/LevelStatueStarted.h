/*
 * Begins play: Start enables pointer input before the ILevelStarted listeners are notified.
 */
#pragma once

#include "Engine/GameStatue.h"
#include "Engine/ILevelStarted.h"

namespace Main {

class LevelStatueStarted : public Engine::GameStatue<Engine::ILevelStarted> {
public:
    void Start() override;
};

}  // namespace Main

/*
 * Ends a won level: Start disables pointer input, then notifies the ILevelCompleted listeners.
 */
#pragma once

#include "Engine/GameStatue.h"
#include "Engine/ILevelCompleted.h"

namespace Main {

class LevelStatueCompleted : public Engine::GameStatue<Engine::ILevelCompleted> {
public:
    void Start() override;
};

}  // namespace Main

/*
 * Receives each drag step, while data.lastPosition still holds the previous step's point.
 */
#pragma once

#include "Engine/Input/InputInfo.h"

namespace Engine::Input {

class IDrag {
public:
    virtual ~IDrag() = default;
    virtual void OnDrag(InputInfo data) = 0;
};

}  // namespace Engine::Input

/*
 * Receives one call when a press turns into a drag, before the first OnDrag.
 */
#pragma once

#include "Engine/Input/InputInfo.h"

namespace Engine::Input {

class IBeginDrag {
public:
    virtual ~IBeginDrag() = default;
    virtual void OnBeginDrag(InputInfo data) = 0;
};

}  // namespace Engine::Input

/*
 * Receives the release that ends a drag, over the UI or not.
 */
#pragma once

#include "Engine/Input/InputInfo.h"

namespace Engine::Input {

class IEndDrag {
public:
    virtual ~IEndDrag() = default;
    virtual void OnEndDrag(InputInfo data) = 0;
};

}  // namespace Engine::Input

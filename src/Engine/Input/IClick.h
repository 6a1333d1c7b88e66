/*
 * Receives a press that is released off the UI without having become a drag.
 */
#pragma once

#include "Engine/Input/InputInfo.h"

namespace Engine::Input {

class IClick {
public:
    virtual ~IClick() = default;
    virtual void OnClick(InputInfo data) = 0;
};

}  // namespace Engine::Input

#pragma once

#include "platform/core/Callback.h"

namespace Codebase::Logic::AddForce::ClickController {

// Says when a hub's press starts and ends.
class IClickController {
public:
    virtual ~IClickController() = default;
    virtual platform::Callback<>& StartClick() = 0;
    virtual platform::Callback<>& EndClick() = 0;
};

}  // namespace Codebase::Logic::AddForce::ClickController

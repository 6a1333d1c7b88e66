#pragma once

#include <memory>

#include "platform/core/Callback.h"
#include "platform/core/Object.h"

namespace Codebase::Logic::AddForce::ClickController {

// Says when a hub's press starts and ends.
class IClickController {
public:
    virtual ~IClickController() = default;
    virtual platform::Callback<>& StartClick() = 0;
    virtual platform::Callback<>& EndClick() = 0;
};

// The liveness token of a controller that is an engine object; null for a
// plain one (which its owner keeps alive).
inline std::shared_ptr<platform::LifeToken> LifeOf(IClickController* controller) {
    auto* object = dynamic_cast<platform::Object*>(controller);
    return object ? object->Life() : nullptr;
}

}  // namespace Codebase::Logic::AddForce::ClickController

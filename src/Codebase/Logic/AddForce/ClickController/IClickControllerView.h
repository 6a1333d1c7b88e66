/*
 * Interface for classes that are handed a click controller and follow its press events.
 */
#pragma once

namespace Codebase::Logic::AddForce::ClickController {

class IClickController;

class IClickControllerView {
public:
    virtual ~IClickControllerView() = default;
    virtual void SubscribeToClick(IClickController* clickController) = 0;
};

}  // namespace Codebase::Logic::AddForce::ClickController

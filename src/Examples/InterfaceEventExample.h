#pragma once
// An interface channel: while enabled its own listener is subscribed;
// Execute() (a button) calls Execute() on every listener.

#include <memory>

#include "Engine/Events/InterfaceEvent.h"
#include "Examples/ExecuteExample.h"
#include "Examples/IExecuteExample.h"
#include "platform/core/Behaviour.h"
#include "platform/core/TypeBuilder.h"

namespace Examples {

class InterfaceEventExample : public platform::Behaviour {
public:
    static void Describe(platform::TypeBuilder<InterfaceEventExample>& t) {
        t.Method("Execute", &InterfaceEventExample::Execute);
    }

    void OnEnable() override;
    void OnDisable() override;
    void Execute();

    Engine::Events::InterfaceEvent<IExecuteExample>& executions() { return _executions; }

private:
    Engine::Events::InterfaceEvent<IExecuteExample> _executions;
    // The listener this component subscribed; the channel holds it weakly.
    std::shared_ptr<ExecuteExample> _listener;
};

}  // namespace Examples

#include "Examples/InterfaceEventExample.h"

#include "platform/core/TypeRegistry.h"

namespace Examples {

void InterfaceEventExample::OnEnable() {
    _listener = std::make_shared<ExecuteExample>();
    _executions.Subscribe(_listener);
}

// The same listener leaves, so enabling again does not add a second one.
void InterfaceEventExample::OnDisable() {
    if (_listener) _executions.Unsubscribe(_listener);
    _listener.reset();
}

void InterfaceEventExample::Execute() {
    _executions.Invoke([](IExecuteExample& e) { e.Execute(); });
}

}  // namespace Examples

PLATFORM_REGISTER_COMPONENT(Examples::InterfaceEventExample, "Examples.InterfaceEventExample")

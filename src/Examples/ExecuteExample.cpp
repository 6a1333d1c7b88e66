/*
 * Writes one log line through the current runtime, as this class is no component and has no
 * runtime of its own.
 */
#include "Examples/ExecuteExample.h"

#include "platform/core/Runtime.h"

namespace Examples {

void ExecuteExample::Execute() { platform::Runtime::Current().GetLog().Info("Is Executed..."); }

}  // namespace Examples

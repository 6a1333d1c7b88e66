#pragma once

#include "Examples/IExecuteExample.h"

namespace Examples {

// Logs "Is Executed..." when told to execute.
class ExecuteExample : public IExecuteExample {
public:
    void Execute() override;
};

}  // namespace Examples

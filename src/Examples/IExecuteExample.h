/*
 * Defines the single call that a listener on an interface channel answers.
 */
#pragma once

namespace Examples {

class IExecuteExample {
public:
    virtual ~IExecuteExample() = default;
    virtual void Execute() = 0;
};

}  // namespace Examples

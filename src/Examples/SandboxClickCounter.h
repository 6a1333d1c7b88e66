#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeBuilder.h"

namespace platform {
class UiButton;
class UiText;
}  // namespace platform

namespace Examples {

// Counts the clicks of a button on a label: "Clicks: N".
class SandboxClickCounter : public platform::Behaviour {
public:
    static void Describe(platform::TypeBuilder<SandboxClickCounter>& t);
    void OnStart() override;
    int Count() const { return count_; }

private:
    void Increment();
    platform::Ref<platform::UiButton> button_;
    platform::Ref<platform::UiText> label_;
    int count_ = 0;
};

}  // namespace Examples

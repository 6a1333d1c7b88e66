/*
 * Counts button clicks and shows the total on a label and in the log. OnStart hooks the button,
 * and each click comes back through Increment.
 */
#include "Examples/SandboxClickCounter.h"

#include <string>

#include "platform/core/Runtime.h"
#include "platform/render/ui/UiButton.h"
#include "platform/render/ui/UiText.h"

namespace Examples {

void SandboxClickCounter::Describe(platform::TypeBuilder<SandboxClickCounter>& t) {
    t.Field("button", &SandboxClickCounter::button_).Field("label", &SandboxClickCounter::label_);
}

void SandboxClickCounter::OnStart() {
    // Without a button nothing is hooked and the count stays at zero.
    if (platform::UiButton* b = button_.Get())
        b->OnClick().AddListener([self = platform::Ref<SandboxClickCounter>(this)] {
            // The listener can outlive this component, so it goes through a Ref and does nothing
            // once that is empty.
            if (SandboxClickCounter* c = self.Get()) c->Increment();
        });
}

void SandboxClickCounter::Increment() {
    ++count_;
    const std::string text = "Clicks: " + std::to_string(count_);
    // The label is optional; without it the count and the log line go on.
    if (platform::UiText* l = label_.Get()) l->SetText(text);
    GetRuntime().GetLog().Info(text);
}

}  // namespace Examples

PLATFORM_REGISTER_COMPONENT(Examples::SandboxClickCounter, "Examples.SandboxClickCounter")

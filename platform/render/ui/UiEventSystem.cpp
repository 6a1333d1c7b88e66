/*
 * Enters itself in the runtime's UiSystem while enabled. Current asks that UiSystem for its first
 * entry and answers null when there is no runtime, no UiSystem or no enabled event system.
 */
#include "platform/render/ui/UiEventSystem.h"

#include "platform/core/Runtime.h"
#include "platform/render/ui/UiSystem.h"

namespace platform {

UiEventSystem* UiEventSystem::Current() {
    Runtime* rt = Runtime::CurrentOrNull();
    if (!rt) return nullptr;
    const UiSystem* ui = rt->FindSubsystem<UiSystem>();
    return ui ? ui->FirstEventSystem() : nullptr;
}

void UiEventSystem::OnEnable() { GetRuntime().GetSubsystem<UiSystem>().AddEventSystem(*this); }

void UiEventSystem::OnDisable() {
    if (UiSystem* ui = GetRuntime().FindSubsystem<UiSystem>()) ui->RemoveEventSystem(*this);
}

}  // namespace platform

PLATFORM_REGISTER_COMPONENT(platform::UiEventSystem, "Platform.UiEventSystem")

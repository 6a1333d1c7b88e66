#include "platform/render/ui/UiEventSystem.h"

#include "platform/core/Runtime.h"

namespace platform {

UiEventSystem* UiEventSystem::Current() {
    Runtime* rt = Runtime::CurrentOrNull();
    if (!rt) return nullptr;
    for (UiEventSystem* e : rt->FindAllComponents<UiEventSystem>())
        if (e->IsActiveAndEnabled()) return e;
    return nullptr;
}

}  // namespace platform

PLATFORM_REGISTER_COMPONENT(platform::UiEventSystem, "Platform.UiEventSystem")

/*
 * Carries a click from the pointer handlers to its receivers. OnPointerClick checks the button's
 * state and calls Click, which runs the configured calls by name through InvokeRegisteredMethod
 * and then the UiEvent listeners. Press, interactable and enabled changes all end in a new tint on
 * the graphic.
 */
#include "platform/render/ui/UiButton.h"

#include "platform/core/Runtime.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/ui/UiGraphic.h"

namespace platform {

// Ids count up from 1 and are not reused, so an old id cannot remove a newer listener.
UiEvent::Id UiEvent::AddListener(std::function<void()> fn) {
    const Id id = next_++;
    listeners_.emplace_back(id, std::move(fn));
    return id;
}

void UiEvent::RemoveListener(Id id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void UiEvent::Invoke(const std::string& context) const {
    // A copy: listeners may add or remove listeners.
    const auto listeners = listeners_;
    Runtime* rt = Runtime::CurrentOrNull();
    for (const auto& [id, fn] : listeners) {
        if (!fn) continue;
        if (rt)
            rt->InvokeGuarded(context, fn);
        else
            fn();
    }
}

bool InvokeRegisteredMethod(Component& target, const std::string& method, const std::string& argument) {
    const TypeInfo* info = TypeRegistry::Instance().FindFor(target);
    const MethodInfo* m = info ? info->FindMethod(method) : nullptr;
    if (!m) {
        target.GetRuntime().GetLog().Error("No method '" + method + "' registered on " + target.TypeName() +
                                           " of '" + target.Owner().Name() + "'");
        return false;
    }
    // The call takes an untyped pointer, so m->self, when set, first converts the component's
    // address.
    void* self = m->self ? m->self(&target) : static_cast<void*>(&target);
    if (argument.empty()) {
        m->call(self);
    } else {
        // Unlike an unknown method, this throws; Click's guard around each call catches it.
        if (!m->callWithArgument) throw ArgumentException("The method '" + method + "' takes no argument.");
        m->callWithArgument(self, argument);
    }
    return true;
}

void UiButton::SetInteractable(bool v) {
    interactable_ = v;
    // Dropping the press here keeps the button from looking pressed when it is enabled again.
    if (!v) pressed_ = false;
    ApplyTint();
}

// Does not check interactable_, so code can click a disabled button; only the pointer path is
// gated.
void UiButton::Click() {
    Runtime& rt = GetRuntime();
    const std::string context = "button '" + Owner().Name() + "' click";
    for (const UiCall& call : onClickCalls_) {
        Component* target = call.target.Get();
        if (!target) continue;
        rt.InvokeGuarded(context, [&] { InvokeRegisteredMethod(*target, call.method, call.argument); });
    }
    onClick_.Invoke(context);
}

void UiButton::OnPointerDown(const UiPointerEventData&) {
    if (!interactable_) return;
    pressed_ = true;
    ApplyTint();
}

void UiButton::OnPointerUp(const UiPointerEventData&) {
    pressed_ = false;
    ApplyTint();
}

void UiButton::OnPointerClick(const UiPointerEventData&) {
    if (interactable_ && IsActiveAndEnabled()) Click();
}

void UiButton::OnEnable() { ApplyTint(); }
void UiButton::OnDisable() {
    pressed_ = false;
    // The graphic is a separate component and may go on drawing, so it gets its plain colour back.
    if (UiGraphic* g = FindComponent<UiGraphic>()) g->SetTint(glm::vec4(1.0f));
}

void UiButton::ApplyTint() {
    UiGraphic* g = FindComponent<UiGraphic>();
    if (!g) return;
    // Disabled wins over pressed.
    g->SetTint(!interactable_ ? disabledTint_ : pressed_ ? pressedTint_ : glm::vec4(1.0f));
}

}  // namespace platform

// The string is the type name that files use, so it must stay the same if the class is renamed.
PLATFORM_REGISTER_RECORD(platform::UiCall, "Platform.UiCall")
PLATFORM_REGISTER_COMPONENT(platform::UiButton, "Platform.UiButton")

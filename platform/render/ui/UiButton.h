#pragma once
// A pressable UI element. Clicks (press and release over the button) call
// the calls set in the file, in order, then the listeners added at run time:
//   {"type": "Platform.UiButton",
//    "onClick": [{"target": {"ref": "menu", "component": "Main.UI.PanelMenu"}, "method": "StartGame"}]}
// The method must be registered with TypeBuilder::Method. While pressed,
// the graphic on the button's object is tinted; a button that is not
// interactable ignores the pointer and is drawn faded.

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/ui/UiEvents.h"

namespace platform {

// A named method of a component, called by name.
// With an argument the method must take one (a whole number or a text):
//   {"target": {...}, "method": "LoadScene", "argument": "2"}
struct UiCall {
    Ref<Component> target;
    std::string method;
    std::string argument;  // empty: a method without arguments
    static void Describe(TypeBuilder<UiCall>& t) {
        t.Field("target", &UiCall::target).Field("method", &UiCall::method).Field("argument", &UiCall::argument);
    }
};

// Listeners of a UI event; each listener's error is logged and the rest still run.
class UiEvent {
public:
    using Id = uint64_t;
    Id AddListener(std::function<void()> fn);
    void RemoveListener(Id id);
    void RemoveAllListeners() { listeners_.clear(); }
    size_t ListenerCount() const { return listeners_.size(); }
    void Invoke(const std::string& context) const;

private:
    std::vector<std::pair<Id, std::function<void()>>> listeners_;
    Id next_ = 1;
};

class UiButton : public Behaviour,
                 public IUiPointerDownHandler,
                 public IUiPointerUpHandler,
                 public IUiPointerClickHandler {
public:
    static void Describe(TypeBuilder<UiButton>& t) {
        t.Field("interactable", &UiButton::interactable_)
            .Field("pressedTint", &UiButton::pressedTint_)
            .Field("disabledTint", &UiButton::disabledTint_)
            .Field("onClick", &UiButton::onClickCalls_);
    }

    UiEvent& OnClick() { return onClick_; }
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool v);
    bool IsPressed() const { return pressed_; }
    // Runs the file's calls and the listeners, as a click does.
    void Click();

    void OnPointerDown(const UiPointerEventData& data) override;
    void OnPointerUp(const UiPointerEventData& data) override;
    void OnPointerClick(const UiPointerEventData& data) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ApplyTint();

    bool interactable_ = true;
    glm::vec4 pressedTint_{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledTint_{0.78f, 0.78f, 0.78f, 0.5f};
    std::vector<UiCall> onClickCalls_;
    UiEvent onClick_;
    bool pressed_ = false;
};

// Calls a method registered by name on a component; false (and a log
// line) when the target is gone or has no such method. A non-empty
// argument goes to a method of one argument.
bool InvokeRegisteredMethod(Component& target, const std::string& method, const std::string& argument = {});

}  // namespace platform

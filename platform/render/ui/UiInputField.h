#pragma once
// A single-line text box. A click gives it the focus; typed text goes in
// (up to characterLimit code points, 0: no limit), backspace removes the
// last character, Enter or a press elsewhere ends the edit. The text is
// shown through the UiText named by textLabel; the placeholder label is
// shown while the text is empty.

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Callback.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/ui/UiEvents.h"
#include "platform/render/ui/UiText.h"

namespace platform {

class UiText;

class UiInputField : public Behaviour, public IUiPointerClickHandler {
public:
    static void Describe(TypeBuilder<UiInputField>& t) {
        t.Field("text", &UiInputField::text_)
            .Field("characterLimit", &UiInputField::characterLimit_)
            .Field("textLabel", &UiInputField::textLabel_)
            .Field("placeholder", &UiInputField::placeholder_)
            .Field("interactable", &UiInputField::interactable_);
    }

    const std::string& Text() const { return text_; }
    // Sets the text (cut to the limit) and reports a change.
    void SetText(std::string text);
    bool IsFocused() const { return focused_; }
    Callback<const std::string&>& OnValueChanged() { return onValueChanged_; }
    Callback<const std::string&>& OnEndEdit() { return onEndEdit_; }

    void OnPointerClick(const UiPointerEventData& data) override;
    void OnStart() override { Refresh(); }
    void OnDisable() override;

    // Called by the UI system while focused.
    void Append(const std::string& utf8);
    void Backspace();
    void Focus();
    void EndEdit();

private:
    void Refresh();
    std::string text_;
    int characterLimit_ = 0;
    bool interactable_ = true;
    Ref<UiText> textLabel_;
    Ref<UiText> placeholder_;
    bool focused_ = false;
    Callback<const std::string&> onValueChanged_;
    Callback<const std::string&> onEndEdit_;
};

}  // namespace platform

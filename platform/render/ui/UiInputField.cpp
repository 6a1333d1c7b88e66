/*
 * Edits one line of UTF-8 text in whole code points. Typing and backspace each build a new string
 * and pass it to SetText, which filters, cuts, stores, refreshes the labels and then reports the
 * change. Focus is recorded both here and in the UiSystem, and Focus and EndEdit keep the two in
 * step.
 */
#include "platform/render/ui/UiInputField.h"

#include "platform/core/Runtime.h"
#include "platform/render/Font.h"
#include "platform/render/ui/UiSystem.h"
#include "platform/render/ui/UiText.h"

namespace platform {

namespace {
size_t CodePoints(const std::string& s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size();) {
        NextCodePoint(s, i);
        ++n;
    }
    return n;
}
}  // namespace

void UiInputField::SetText(std::string text) {
    // Control characters would break the single line.
    std::erase_if(text, [](char c) { return static_cast<unsigned char>(c) < 0x20; });
    if (characterLimit_ > 0) {
        std::string cut;
        size_t n = 0;
        for (size_t i = 0; i < text.size() && n < static_cast<size_t>(characterLimit_); ++n) {
            const size_t start = i;
            NextCodePoint(text, i);
            cut.append(text, start, i - start);
        }
        text = std::move(cut);
    }
    // Compared after filtering and cutting, so input that adds nothing in the end invokes no
    // callback.
    if (text == text_) return;
    text_ = std::move(text);
    Refresh();
    onValueChanged_.Invoke(text_);
}

void UiInputField::Append(const std::string& utf8) {
    if (!focused_) return;
    if (characterLimit_ > 0 && CodePoints(text_) >= static_cast<size_t>(characterLimit_)) return;
    SetText(text_ + utf8);
}

void UiInputField::Backspace() {
    if (!focused_ || text_.empty()) return;
    // Steps back over continuation bytes to the lead byte: with "a" followed by C3 A9, i goes from
    // 2 to 1 and "a" remains.
    size_t i = text_.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
    SetText(text_.substr(0, i));
}

void UiInputField::Focus() {
    if (!interactable_ || focused_) return;
    focused_ = true;
    GetRuntime().GetSubsystem<UiSystem>().SetFocus(this);
    Refresh();
}

void UiInputField::EndEdit() {
    if (!focused_) return;
    // Cleared first because SetFocus(nullptr) calls EndEdit on this field again; the guard above
    // stops that call, so onEndEdit_ fires once.
    focused_ = false;
    UiSystem& ui = GetRuntime().GetSubsystem<UiSystem>();
    if (ui.Focused() == this) ui.SetFocus(nullptr);
    Refresh();
    onEndEdit_.Invoke(text_);
}

void UiInputField::OnPointerClick(const UiPointerEventData&) { Focus(); }
void UiInputField::OnDisable() { EndEdit(); }

void UiInputField::Refresh() {
    if (UiText* label = textLabel_.Get()) label->SetText(focused_ ? text_ + "|" : text_);
    if (UiText* ph = placeholder_.Get()) ph->SetEnabled(text_.empty() && !focused_);
}

}  // namespace platform

PLATFORM_REGISTER_COMPONENT(platform::UiInputField, "Platform.UiInputField")

#pragma once
// A text label inside its rectangle: font size in canvas units (line
// height), colour and alignment. Lines break only at '\n'.

#include <string>

#include "platform/render/RenderFields.h"
#include "platform/render/TextAnchor.h"
#include "platform/render/TextElement.h"
#include "platform/render/ui/UiGraphic.h"

namespace platform {

class UiText : public UiGraphic, public TextElement {
public:
    static void Describe(TypeBuilder<UiText>& t) {
        t.Base<UiGraphic>()
            .Field("text", &UiText::text_)
            .Field("fontSize", &UiText::fontSize_)
            .Field("alignment", &UiText::alignment_);
    }

    const std::string& Text() const override { return text_; }
    void SetText(std::string text) override { text_ = std::move(text); }
    // Line height, canvas units.
    float FontSize() const override { return fontSize_; }
    void SetFontSize(float size) override { fontSize_ = size; }
    const glm::vec4& Color() const override { return UiGraphic::Color(); }
    void SetColor(const glm::vec4& c) override { UiGraphic::SetColor(c); }
    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }
    // Width of the text in canvas units.
    float PreferredWidth() const;

    void AppendGeometry(std::vector<SpriteVertex>& out) const override;

private:
    std::string text_;
    float fontSize_ = 40.0f;
    TextAnchor alignment_ = TextAnchor::MiddleCenter;
};

}  // namespace platform
